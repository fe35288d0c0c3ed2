#pragma once

#include <fstream>
#include <string>

// An import file read line by line as its line type wants it: trailing white space removed, double
// quotes dropped from licence lists, UTF-8 converted for the federation lists and the register CSV
// (which also loses its byte-order mark), and comments of the register CSV passed over. A line of
// more than 999 characters is passed over and counted as malformed.
class CImportFile
{
public:
    static constexpr std::size_t MAX_LINE_LENGTH = 999;

    CImportFile(const std::string &path, int lineType);

    bool IsOpen() const { return m_stream.is_open(); }
    // The next line to read; false at the end of the file.
    bool NextLine(std::string &line);
    int OverlongLines() const { return m_overlongLines; }

    // Every line of the file less its header (the count of a progress range); false when the file
    // cannot be opened.
    static bool CountLines(const std::string &path, int lineType, int &count);
    // Whether the reading passes pass over the first line of the type (clubs or persons pass).
    static bool HasClubHeader(int lineType);
    static bool HasPersonHeader(int lineType);

private:
    void PrepareLine(std::string &line);
    bool IsComment(const std::string &line) const;

    std::ifstream m_stream;
    int m_lineType;
    bool m_firstLine = true;
    int m_overlongLines = 0;
};
