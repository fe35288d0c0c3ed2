#pragma once

#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

enum class ReportFormat
{
    Text,
    Html,
    Csv
};

// Writes one result file: lines end with CR LF, texts go out as the bytes they are, outside text is
// escaped for HTML or quoted as a CSV field, and column padding counts the unescaped text.
class CReportStream
{
public:
    CReportStream(std::ostream &out, ReportFormat format, std::string delimiter = ";");

    ReportFormat GetFormat() const { return m_format; }
    bool IsHtml() const { return m_format == ReportFormat::Html; }
    const std::string &GetDelimiter() const { return m_delimiter; }

    // Our own markup or a field made by the writer, as it stands.
    CReportStream &Markup(const std::string &markup);
    // Outside text: escaped in HTML, one quoted field in CSV when it needs quotes.
    CReportStream &Text(const std::string &text);
    // Outside text inside a double-quoted HTML attribute.
    CReportStream &Attribute(const std::string &text);
    // Outside text padded with blanks to the width (a longer text is written whole).
    CReportStream &Left(const std::string &text, std::size_t width);
    CReportStream &Right(const std::string &text, std::size_t width);
    CReportStream &Blanks(std::size_t count);
    CReportStream &EndLine(int count = 1);

    static std::string EscapeHtml(const std::string &text, bool attribute);
    static std::string QuoteCsvField(const std::string &text, const std::string &delimiter);
    // The field, quoted when it needs quotes, after what fields holds.
    static void AppendCsvField(std::string &fields, std::string_view text, const std::string &delimiter);

private:
    bool NeedsEscaping(const std::string &text) const;
    std::string Escaped(const std::string &text) const;

    std::ostream &m_out;
    ReportFormat m_format;
    std::string m_delimiter;
};

// Opens a result file for writing, truncating an existing one; false when it cannot be opened.
bool OpenReportFile(std::ofstream &file, const std::string &path);
