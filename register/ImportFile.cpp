/*
 * Reads an import file line by line and cleans each line by its type. NextLine strips the line end
 * and drops overlong lines, then hands the rest to PrepareLine before looking for a comment; blank
 * lines are returned too. CountLines opens the file by itself, so it does not move a reader's
 * position.
 */
#include "register/ImportFile.h"

#include "competition/ImportLineTypes.h"
#include "texts/TextEncodings.h"

#include <algorithm>

namespace {

const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The result 0 marks a byte that cannot start a sequence: a continuation byte, 0xC0 and 0xC1,
// which could only encode ASCII in overlong form, and 0xF5 upwards, beyond U+10FFFF.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsValidUtf8(const std::string &text)
{
    for (std::size_t index = 0; index < text.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[index]));
        // Latin-1 text usually fails here or at the continuation bytes: "\xE4n" starts with 0xE4,
        // which asks for 3 bytes where only 2 are left.
        if (length == 0 || index + length > text.size())
            return false;
        for (std::size_t next = index + 1; next < index + length; ++next) {
            if (!IsContinuationByte(static_cast<unsigned char>(text[next])))
                return false;
        }
        index += length;
    }
    return true;
}

void TrimTrailingWhiteSpace(std::string &line)
{
    const std::size_t last = line.find_last_not_of(" \t\r\n\v\f");
    line.erase(last == std::string::npos ? 0 : last + 1);
}

bool IsLicenceList(int lineType)
{
    return lineType == IMPORT_LINE_LICENCE_ONLINE || lineType == IMPORT_LINE_LICENCE_FILE;
}

} // namespace

CImportFile::CImportFile(const std::string &path, int lineType)
    : m_stream(path, std::ios::binary), m_lineType(lineType)
{
}

bool CImportFile::NextLine(std::string &line)
{
    while (std::getline(m_stream, line)) {
        // The first line is used up even when it is overlong, so the mark is never looked for in a
        // later line.
        const bool first = m_firstLine;
        m_firstLine = false;
        // The CR goes before the length check, so 999 characters followed by CR LF still pass.
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.size() > MAX_LINE_LENGTH) {
            ++m_overlongLines;
            continue;
        }
        if (first && m_lineType == IMPORT_LINE_REGISTER_CSV && line.starts_with(BYTE_ORDER_MARK))
            line.erase(0, BYTE_ORDER_MARK.size());
        PrepareLine(line);
        if (!IsComment(line))
            return true;
    }
    return false;
}

void CImportFile::PrepareLine(std::string &line)
{
    TrimTrailingWhiteSpace(line);
    if (IsLicenceList(m_lineType))
        line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    const bool federation =
        m_lineType == IMPORT_LINE_FEDERATION_PERSONS || m_lineType == IMPORT_LINE_FEDERATION_CLUBS;
    // Each register CSV line is judged by itself and stays as it is when it is not valid UTF-8;
    // federation lines are converted without that check.
    if (federation || (m_lineType == IMPORT_LINE_REGISTER_CSV && IsValidUtf8(line)))
        Utf8ToLatin1(line);
}

bool CImportFile::IsComment(const std::string &line) const
{
    return m_lineType == IMPORT_LINE_REGISTER_CSV && line.starts_with('#');
}

bool CImportFile::CountLines(const std::string &path, int lineType, int &count)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream.is_open())
        return false;
    count = 0;
    std::string line;
    bool firstIsComment = false;
    while (std::getline(stream, line)) {
        if (count == 0)
            firstIsComment = line.starts_with('#') || line.starts_with(BYTE_ORDER_MARK + "#");
        ++count;
    }
    // A licence list of 11 lines counts as 10, and max keeps an empty file at 0. Overlong lines
    // and later comments stay in the count.
    if (IsLicenceList(lineType) || (lineType == IMPORT_LINE_REGISTER_CSV && firstIsComment))
        count = std::max(0, count - 1);
    return true;
}

bool CImportFile::HasClubHeader(int lineType)
{
    return IsLicenceList(lineType);
}

bool CImportFile::HasPersonHeader(int lineType)
{
    return IsLicenceList(lineType) || lineType == IMPORT_LINE_FEDERATION_PERSONS;
}
