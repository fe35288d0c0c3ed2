#pragma once

#include <optional>
#include <string>
#include <vector>

// The text of one private-profile file held as its lines. Section and key names compare without
// regard to ASCII case; the first section and the first key of a name count. Lines the reader does
// not understand (comments, text before the first section) are kept as they are.
class IniDocument
{
public:
    static IniDocument Parse(const std::string &fileText);

    std::optional<std::string> Value(const std::string &section, const std::string &key) const;
    // The key names of the section in file order, each name once.
    std::vector<std::string> Keys(const std::string &section) const;
    void SetValue(const std::string &section, const std::string &key, const std::string &value);
    void DeleteSection(const std::string &section);

    // The file text: every line ends with CR LF.
    std::string Text() const;

private:
    struct Range
    {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };

    std::optional<Range> FindSection(const std::string &section) const;
    std::optional<std::size_t> FindKey(const Range &range, const std::string &key) const;

    std::vector<std::string> m_lines;
};
