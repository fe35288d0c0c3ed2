/*
 * Puts text on an output stream in the form the chosen format needs. Text asks NeedsEscaping first
 * and writes unchanged text straight out; only otherwise does Escaped build a copy, so the two
 * switches must agree on each format. Left and Right go through Text, while Markup bypasses the
 * escaping. The std::ostream is only referenced and must outlive the object.
 */
#include "reports/ReportStream.h"

#include <algorithm>
#include <utility>

namespace {

// One pass over the text; find_first_of searches its set once per character.
template <class Special> bool ContainsAny(std::string_view text, Special special)
{
    return std::any_of(text.begin(), text.end(), special);
}

// An empty delimiter is left out of the search, since it would be found in every text and quote
// each field.
bool NeedsCsvQuotes(std::string_view text, const std::string &delimiter)
{
    return ContainsAny(text, [](char c) { return c == '"' || c == '\r' || c == '\n'; }) ||
           (!delimiter.empty() && text.find(delimiter) != std::string::npos);
}

} // namespace

CReportStream::CReportStream(std::ostream &out, ReportFormat format, std::string delimiter)
    : m_out(out), m_format(format), m_delimiter(std::move(delimiter))
{
}

CReportStream &CReportStream::Markup(const std::string &markup)
{
    m_out.write(markup.data(), static_cast<std::streamsize>(markup.size()));
    return *this;
}

CReportStream &CReportStream::Text(const std::string &text)
{
    if (NeedsEscaping(text)) {
        m_out << Escaped(text);
    } else {
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return *this;
}

// Unlike Text this also escapes the double quote in HTML, as it would end the attribute value;
// other formats get the text unchanged, without CSV quoting.
CReportStream &CReportStream::Attribute(const std::string &text)
{
    m_out << (IsHtml() ? EscapeHtml(text, true) : text);
    return *this;
}

// The padding is worked out from the bytes of the raw text: "A&B" in width 5 gets two blanks,
// although "A&amp;B" goes out in HTML.
CReportStream &CReportStream::Left(const std::string &text, std::size_t width)
{
    Text(text);
    return text.size() < width ? Blanks(width - text.size()) : *this;
}

CReportStream &CReportStream::Right(const std::string &text, std::size_t width)
{
    if (text.size() < width) {
        Blanks(width - text.size());
    }
    return Text(text);
}

CReportStream &CReportStream::Blanks(std::size_t count)
{
    static const std::string kBlanks(64, ' ');
    // Long runs go out in blocks of 64, so 150 blanks are written as 64, 64 and 22.
    for (; count > kBlanks.size(); count -= kBlanks.size()) {
        m_out.write(kBlanks.data(), static_cast<std::streamsize>(kBlanks.size()));
    }
    m_out.write(kBlanks.data(), static_cast<std::streamsize>(count));
    return *this;
}

CReportStream &CReportStream::EndLine(int count)
{
    for (int line = 0; line < count; ++line) {
        m_out.write("\r\n", 2);
    }
    return *this;
}

std::string CReportStream::EscapeHtml(const std::string &text, bool attribute)
{
    std::string escaped;
    escaped.reserve(text.size());
    // Each character of the source is looked at once, so the ampersand of an inserted entity is
    // not escaped again.
    for (char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += attribute ? "&quot;" : "\"";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::string CReportStream::QuoteCsvField(const std::string &text, const std::string &delimiter)
{
    std::string quoted;
    AppendCsvField(quoted, text, delimiter);
    return quoted;
}

void CReportStream::AppendCsvField(std::string &fields, std::string_view text, const std::string &delimiter)
{
    if (!NeedsCsvQuotes(text, delimiter)) {
        fields += text;
        return;
    }
    fields += '"';
    // A quote inside the field is doubled, so a"b comes out as "a""b".
    for (char character : text) {
        fields += character;
        if (character == '"') {
            fields += '"';
        }
    }
    fields += '"';
}

bool CReportStream::NeedsEscaping(const std::string &text) const
{
    switch (m_format) {
    case ReportFormat::Html:
        // The double quote is missing from this set because EscapeHtml leaves it alone outside
        // attributes.
        return ContainsAny(text, [](char c) { return c == '&' || c == '<' || c == '>'; });
    case ReportFormat::Csv:
        return NeedsCsvQuotes(text, m_delimiter);
    case ReportFormat::Text:
        break;
    }
    return false;
}

std::string CReportStream::Escaped(const std::string &text) const
{
    switch (m_format) {
    case ReportFormat::Html:
        return EscapeHtml(text, false);
    case ReportFormat::Csv:
        return QuoteCsvField(text, m_delimiter);
    case ReportFormat::Text:
        break;
    }
    return text;
}

bool OpenReportFile(std::ofstream &file, const std::string &path)
{
    // Binary mode keeps the CR LF of EndLine as written; a text-mode stream that translates line
    // ends would add a second CR.
    file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    return file.is_open();
}
