#pragma once

#include <fstream>
#include <string>

// Reads the recorder's session log back line by line. A line longer than the limit is skipped
// whole, so a damaged line never turns into two.
class CSessionLogReader
{
public:
    static constexpr std::size_t kMaxLineLength = 1000;

    explicit CSessionLogReader(const std::string &path);

    bool IsOpen() const { return m_file.is_open(); }
    // The next line without its line end; false at the end of the file.
    bool ReadLine(std::string &line);

    // The message number of a recorder line: the integer value of the text after its last ",".
    static int MessageNumber(const std::string &line);

private:
    std::ifstream m_file;
};
