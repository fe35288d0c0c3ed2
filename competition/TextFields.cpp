/*
 * Reads numbers and cuts fields out of delimited text, giving 0 or an empty string where nothing
 * usable is found. GetField and SplitOff can shorten the caller's text as they read, so repeated
 * calls walk along a record.
 */
#include "competition/TextFields.h"

#include <charconv>
#include <climits>

namespace {

const char *const kWhiteSpace = " \t\r\n\v\f";

// Start of the number: past leading white space.
size_t NumberStart(const std::string &text)
{
    const size_t start = text.find_first_not_of(kWhiteSpace);
    return start == std::string::npos ? text.size() : start;
}

} // namespace

// Stops at the first character that is not a digit: " 12abc" gives 12 and "abc" gives 0. Values
// outside the int range are clamped to its ends.
int TextToInt(const std::string &text)
{
    size_t position = NumberStart(text);
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    long long value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        // From 10000000000 on, further digits are passed over so that value cannot overflow; it is
        // beyond the int range by then, so the clamp below still applies.
        if (value < 10000000000LL) {
            value = value * 10 + (text[position] - '0');
        }
        ++position;
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double TextToDouble(const std::string &text)
{
    size_t position = NumberStart(text);
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    double value = 0.0;
    // from_chars accepts no leading "+", so the sign has been taken off first. It ignores the
    // locale: the decimal mark is a point.
    const char *first = text.data() + position;
    const auto result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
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

// Field n counts from 1 and must be ended by a separator: in "a;b;c", field 2 is "b" but field 3
// gives "" and leaves the text alone. Without keep, taking field 2 leaves "c".
std::string GetField(std::string &text, int n, bool keep, char separator)
{
    if (text.empty()) {
        return "";
    }
    n = n < 1 ? 1 : n;
    if (CountChars(text, std::string(1, separator)) < n) {
        return "";
    }
    size_t position = 0;
    for (int skipped = 1; skipped < n && !text.empty(); ++skipped) {
        if (keep) {
            position = text.find(separator, position) + 1;
        } else {
            text.erase(0, text.find(separator) + 1);
        }
    }
    const size_t end = text.find(separator, position);
    std::string field = text.substr(position, end - position);
    if (!keep) {
        text.erase(0, text.find(separator) + 1);
    }
    return field;
}

int GetFieldInt(std::string &text, int n, bool keep, char separator)
{
    return TextToInt(GetField(text, n, keep, separator));
}

std::string SplitOff(std::string &text, const std::string &separatorSet, bool keepSeparator)
{
    const size_t separatorAt = text.find_first_of(separatorSet);
    // Without a separator the whole text is returned but not removed, so callers cannot wait for
    // it to become empty; CStringTokenizer counts the delimiters instead.
    if (separatorAt == std::string::npos) {
        return text;
    }
    std::string part = text.substr(0, separatorAt);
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
    return text.substr(first, last - first + 1);
}

std::string CollapseSpaces(const std::string &text)
{
    std::string collapsed;
    collapsed.reserve(text.size());
    for (const char character : text) {
        if (character == ' ' && !collapsed.empty() && collapsed.back() == ' ') {
            continue;
        }
        collapsed += character;
    }
    return collapsed;
}
