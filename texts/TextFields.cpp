/*
 * Splits separator-terminated texts and reads numbers from them without reporting errors: a text
 * with no number gives 0. Both number readers leave blanks and the sign to SkipToDigits. GetField
 * and SplitOff take the text by reference and can shorten it, so repeated calls can consume a line
 * from the front.
 */
#include "texts/TextFields.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

const char *const kWhiteSpace = " \t\r\n\v\f";

// Skips leading white space and an optional sign; true for a minus sign.
bool SkipToDigits(const std::string &text, size_t &position)
{
    position = text.find_first_not_of(kWhiteSpace);
    if (position == std::string::npos) {
        // The size, not npos, so that the callers' bounds tests see the end of the text.
        position = text.size();
        return false;
    }
    const bool negative = text[position] == '-';
    if (negative || text[position] == '+') {
        ++position;
    }
    return negative;
}

} // namespace

int TextToInt(const std::string &text)
{
    size_t position = 0;
    const bool negative = SkipToDigits(text, position);
    long long value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        // Once the value has passed INT_MAX, further digits are skipped but not added, so a long
        // run of digits cannot overflow long long. 99999999999 stops at 9999999999 and is then
        // clamped to INT_MAX.
        if (value <= INT_MAX) {
            value = value * 10 + (text[position] - '0');
        }
        ++position;
    }
    // Out-of-range numbers stop at the nearest int.
    return static_cast<int>(std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

double TextToDouble(const std::string &text)
{
    size_t position = 0;
    const bool negative = SkipToDigits(text, position);
    double value = 0.0;
    // Only digits start a number: "inf" and "nan" are no digits.
    if (position == text.size() ||
        (text[position] != '.' && (text[position] < '0' || text[position] > '9'))) {
        return 0.0;
    }
    const char *first = text.data() + position;
    // from_chars would accept a minus sign of its own; the digit test above makes "--5" give 0
    // instead.
    const auto result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    // Reached by a lone "." and by values out of range, such as "1e999".
    if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

int CountChars(const std::string &text, const std::string &characterSet)
{
    int count = 0;
    for (const char character : text) {
        if (characterSet.find(character) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

std::string GetField(std::string &text, int n, bool keep, char separator)
{
    if (text.empty()) {
        return "";
    }
    n = n < 1 ? 1 : n;
    // With at least n separators present, every find below hits one, so npos never enters the
    // position arithmetic.
    if (CountChars(text, std::string(1, separator)) < n) {
        return "";
    }
    size_t position = 0;
    for (int skipped = 1; skipped < n && !text.empty(); ++skipped) {
        if (keep) {
            // For field 2 of "a,b,c," the position moves to 2 and the end is found at 3, giving
            // "b".
            position = text.find(separator, position) + 1;
        } else {
            text.erase(0, text.find(separator) + 1);
        }
    }
    const size_t end = text.find(separator, position);
    std::string field = text.substr(position, end - position);
    if (!keep) {
        // The earlier fields are already gone, so this removes the found one: taking field 2 of
        // "a,b,c," leaves "c,".
        text.erase(0, text.find(separator) + 1);
    }
    return field;
}

int GetFieldInt(std::string &text, int n, bool keep, char separator)
{
    // A missing field arrives as "" and so gives 0, just like a field without digits.
    return TextToInt(GetField(text, n, keep, separator));
}

std::string SplitOff(std::string &text, const std::string &separatorSet, bool keepSeparator)
{
    const size_t separatorAt = text.find_first_of(separatorSet);
    if (separatorAt == std::string::npos) {
        return text;
    }
    std::string part = text.substr(0, separatorAt);
    // With keepSeparator the text now begins with the separator, so a second call with the same
    // set returns "" and removes nothing.
    text.erase(0, keepSeparator ? separatorAt : separatorAt + 1);
    return part;
}

std::string TrimText(const std::string &text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(kWhiteSpace);
    // A non-blank character is known to exist here, so the search for the last one cannot fail.
    return text.substr(first, last - first + 1);
}

std::string CollapseSpaces(const std::string &text)
{
    std::string collapsed;
    collapsed.reserve(text.size());
    for (const char character : text) {
        // Comparing with the last character written, not the last one read, reduces a run of any
        // length to its first blank.
        if (character == ' ' && !collapsed.empty() && collapsed.back() == ' ') {
            continue;
        }
        collapsed += character;
    }
    return collapsed;
}
