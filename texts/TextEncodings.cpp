/*
 * Decodes UTF-8 into single bytes and encodes UTF-16 as UTF-8. The first direction puts a question
 * mark for what it cannot represent and carries on, while the second gives up the whole text at
 * the first unpaired surrogate.
 */
#include "texts/TextEncodings.h"

namespace {

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // Leads above 0xF4 would stand for values past U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

void AppendUtf8(std::string &out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits go into the lead byte and 6 bits into each
        // following byte.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

int Utf8ToLatin1(std::string &text)
{
    std::string latin1;
    latin1.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        const auto lead = static_cast<unsigned char>(text[position]);
        const int length = SequenceLength(lead);
        // The length test comes first so that the loop below never reads past the end of a
        // sequence cut off by the end of the text.
        bool wellFormed = length > 0 && position + static_cast<size_t>(length) <= text.size();
        for (int index = 1; wellFormed && index < length; ++index) {
            wellFormed =
                IsContinuation(static_cast<unsigned char>(text[position + static_cast<size_t>(index)]));
        }
        if (!wellFormed) {
            latin1 += '?';
            // Skipping a single byte keeps a good character behind a broken lead: C3 41 gives
            // "?A".
            ++position;
            continue;
        }
        if (length == 1) {
            latin1 += static_cast<char>(lead);
        } else if (length == 2) {
            const auto trail = static_cast<unsigned char>(text[position + 1]);
            // C3 A4 gives (3 << 6) | 0x24 = 0xE4, which fits one byte; C4 80 gives 0x100 and
            // becomes "?".
            const unsigned codePoint = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
            latin1 += codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
        } else {
            latin1 += '?';
        }
        position += static_cast<size_t>(length);
    }
    text = latin1;
    return 0;
}

std::string WideToUtf8(const std::u16string &wideText)
{
    std::string utf8;
    for (size_t position = 0; position < wideText.size(); ++position) {
        const char16_t unit = wideText[position];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (position + 1 >= wideText.size() || wideText[position + 1] < 0xDC00 ||
                wideText[position + 1] > 0xDFFF) {
                return "";
            }
            const char32_t high = unit - 0xD800u;
            const char32_t low = wideText[++position] - 0xDC00u;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The increment above consumes the
            // low half, which the loop would otherwise meet alone and reject.
            AppendUtf8(utf8, 0x10000 + (high << 10) + low);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return "";
        } else {
            AppendUtf8(utf8, unit);
        }
    }
    return utf8;
}
