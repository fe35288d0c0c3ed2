/*
 * Converts between cp1252 bytes and QString one character at a time, and between native paths and
 * QString through QFile. Bytes outside 0x80-0x9F equal their code points, so just that range needs
 * the table, indexed in one direction and searched in the other.
 */
#include "platform/TextConversion.h"

#include <QFile>

#include <array>

namespace {

// Code points of the bytes 0x80-0x9F. The five bytes cp1252 leaves undefined map to the C1
// control of the same value, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The inverse of the table lookup: 0x20AC is found at index 0 and gives byte 0x80, 0x2026 at index
// 5 gives 0x85.
char ByteOfCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t index = 0; index < kHighControlRange.size(); ++index) {
        if (kHighControlRange[index] == codePoint)
            return static_cast<char>(0x80 + index);
    }
    return '?';
}

} // namespace

QString ToQString(const std::string &cp1252Text)
{
    QString text;
    text.reserve(static_cast<qsizetype>(cp1252Text.size()));
    for (const char character : cp1252Text) {
        // Where char is signed, 0xE9 would be negative and miss the range test; the cast makes it
        // 233.
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x80 && byte <= 0x9F)
            text.append(QChar(kHighControlRange[byte - 0x80]));
        else
            text.append(QChar(byte));
    }
    return text;
}

std::string ToCp1252(const QString &text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // UCS-4 joins surrogate pairs, so a character outside the 16-bit range becomes one "?" rather
    // than two.
    for (const char32_t codePoint : text.toUcs4())
        bytes.push_back(ByteOfCodePoint(codePoint));
    return bytes;
}

QString PathToQString(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string QStringToPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}
