/*
 * Keeps an INI file as a list of raw lines and interprets them anew on each lookup, so comments,
 * blank lines and unknown text survive an edit. Parse splits the text into lines and Text joins
 * them again. Lookups find a section's line range first and then a key inside it, and edits change
 * the lines in place. Where a section or key occurs twice, the first one is used. The class has no
 * locking of its own.
 */
#include "platform/IniDocument.h"

#include <algorithm>

namespace {

constexpr const char *kBlanks = " \t\r\n\v\f";

std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only the letters A to Z are folded; all other bytes must match exactly, whatever the locale.
bool SameName(const std::string &left, const std::string &right)
{
    auto lower = [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    };
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

// Text after the first "]" is ignored and blanks inside the brackets are trimmed: "[ Main ] x"
// gives "Main". A line with no "]" is not a header and so does not end the section before it.
std::optional<std::string> SectionName(const std::string &line)
{
    const std::string text = Trimmed(line);
    if (text.size() < 2 || text.front() != '[')
        return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return Trimmed(text.substr(1, close - 1));
}

struct KeyLine
{
    std::string key;
    std::string value;
};

std::optional<KeyLine> ParseKeyLine(const std::string &line)
{
    const std::string text = Trimmed(line);
    if (text.empty() || text.front() == ';' || text.front() == '[')
        return std::nullopt;
    // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    KeyLine keyLine{Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1))};
    if (keyLine.key.empty())
        return std::nullopt;
    const std::string &value = keyLine.value;
    // Quotes are removed after trimming, so blanks inside them are kept. The two ends must be the
    // same quote character, and a lone quote stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        keyLine.value = value.substr(1, value.size() - 2);
    return keyLine;
}

// A line break inside a name or value would split the line; it becomes a blank.
std::string OneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

} // namespace

IniDocument IniDocument::Parse(const std::string &fileText)
{
    IniDocument document;
    // A UTF-8 byte order mark is skipped, as it would otherwise hide a header on the first line.
    // It is not kept, so Text does not write it back.
    std::size_t start = fileText.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string::npos)
            end = fileText.size();
        std::string line = fileText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        document.m_lines.push_back(std::move(line));
        // Text that ends in a line break gives no extra empty line, because the start then equals
        // the size and the loop ends.
        start = end + 1;
    }
    return document;
}

// The range runs from the header up to, but not including, the next header of any name or the end
// of the file.
std::optional<IniDocument::Range> IniDocument::FindSection(const std::string &section) const
{
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const auto name = SectionName(m_lines[index]);
        if (!name || !SameName(*name, section))
            continue;
        std::size_t end = index + 1;
        while (end < m_lines.size() && !SectionName(m_lines[end]))
            ++end;
        return Range{index, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(const Range &range, const std::string &key) const
{
    for (std::size_t index = range.header + 1; index < range.end; ++index) {
        const auto keyLine = ParseKeyLine(m_lines[index]);
        if (keyLine && SameName(keyLine->key, key))
            return index;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Value(const std::string &section, const std::string &key) const
{
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index)
        return std::nullopt;
    // FindKey returns only lines that parse as key lines, so the result is present here.
    return ParseKeyLine(m_lines[*index])->value;
}

std::vector<std::string> IniDocument::Keys(const std::string &section) const
{
    std::vector<std::string> keys;
    const auto range = FindSection(section);
    if (!range)
        return keys;
    for (std::size_t index = range->header + 1; index < range->end; ++index) {
        const auto keyLine = ParseKeyLine(m_lines[index]);
        // A repeated key is listed once, in its first spelling, which is also the line FindKey
        // finds.
        const bool known = keyLine && std::any_of(keys.begin(), keys.end(), [&](const std::string &key) {
                               return SameName(key, keyLine->key);
                           });
        if (keyLine && !known)
            keys.push_back(keyLine->key);
    }
    return keys;
}

void IniDocument::SetValue(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string cleanKey = OneLine(Trimmed(key));
    const std::string cleanValue = OneLine(value);
    auto range = FindSection(section);
    if (!range) {
        // A blank line separates the new section from earlier text, unless there is none or it
        // already ends with one.
        if (!m_lines.empty() && !Trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back("[" + OneLine(Trimmed(section)) + "]");
        m_lines.push_back(cleanKey + "=" + cleanValue);
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        // The key keeps the spelling it has in the file, while blanks around "=" and quotes around
        // the old value go: "Name = x" set through "name" to "y" becomes "Name=y".
        m_lines[*index] = ParseKeyLine(m_lines[*index])->key + "=" + cleanValue;
        return;
    }
    // The new key goes before the section's trailing blank lines, so they still separate it from
    // the next section. With the header at 0, a key at 1 and a blank at 2, the end is 3 and the
    // key is inserted at 2.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && Trimmed(m_lines[insertAt - 1]).empty())
        --insertAt;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), cleanKey + "=" + cleanValue);
}

void IniDocument::DeleteSection(const std::string &section)
{
    // Repeats because a section may occur several times; removing just the first would bring the
    // next one into view. Each pass erases at least the header, so the loop ends.
    while (const auto range = FindSection(section)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    }
}

// Every line ends in CR LF whatever the file used before, the last one included; a document
// without lines gives an empty text.
std::string IniDocument::Text() const
{
    std::string text;
    for (const std::string &line : m_lines)
        text += line + "\r\n";
    return text;
}
