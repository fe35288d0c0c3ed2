#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Access to one INI file with the private-profile behaviour of the original platform: section and
// key names ignore case, texts are read as they stand (trimmed, one pair of enclosing quotes
// dropped), a missing file reads as a file with no keys and the first write creates it. All
// objects on the same path in this process share one copy of the file, so every read sees the
// latest write, from any thread. Each write replaces the file at once through a temporary file.
class CIni
{
public:
    static constexpr int BASE_DECIMAL = 10;

    CIni() = default;
    explicit CIni(const std::string &pathName);

    void SetPathName(const std::string &pathName);
    std::string GetPathName() const;

    // The stored text, or the default when the key is absent.
    std::string GetString(const std::string &section, const std::string &key,
                          const std::string &defaultText = {}) const;
    // The first 64 characters of the value read as an unsigned number of the base (a sign is
    // allowed, leading blanks are skipped, the rest ignored, no digits give 0); an absent or
    // empty value gives the default.
    int GetInt(const std::string &section, const std::string &key, int defaultValue,
               int base = BASE_DECIMAL) const;

    // The key names of the section in file order.
    std::vector<std::string> GetKeyNames(const std::string &section) const;

    // False when the file could not be written; the stored file and every read stay as before.
    bool WriteString(const std::string &section, const std::string &key, const std::string &text);
    bool WriteInt(const std::string &section, const std::string &key, int value, int base = BASE_DECIMAL);
    bool DeleteSection(const std::string &section);

    // A number that changes whenever the file's contents change: at once for a write through any
    // CIni of this process, within CHANGE_CHECK_MILLISECONDS for a change from outside (the file is
    // looked at no more often than that). No two files ever share a number.
    static constexpr int CHANGE_CHECK_MILLISECONDS = 100;
    std::uint64_t ChangeGeneration() const;

    class SharedFile;

private:
    std::string m_pathName;
    std::shared_ptr<SharedFile> m_file;
};
