/*
 * Reads log lines and extracts their message numbers; the file is opened as binary, so ReadLine
 * removes the "\r" itself.
 */
#include "competition/SessionLogReader.h"

#include "texts/TextFields.h"

CSessionLogReader::CSessionLogReader(const std::string &path) : m_file(path, std::ios::binary) {}

bool CSessionLogReader::ReadLine(std::string &line)
{
    while (std::getline(m_file, line)) {
        // The "\r" goes before the length test, so it does not count towards the limit.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() <= kMaxLineLength)
            return true;
    }
    return false;
}

int CSessionLogReader::MessageNumber(const std::string &line)
{
    const std::size_t comma = line.rfind(',');
    // "12,abc,7" gives 7; without a comma the whole line is read as the number.
    return TextToInt(comma == std::string::npos ? line : line.substr(comma + 1));
}
