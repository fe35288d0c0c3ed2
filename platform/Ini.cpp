/*
 * Reads and writes INI files through one shared in-memory copy per file. A CIni holds only its
 * path and a pointer to the shared copy, which a registry finds by normalised path. Every read or
 * write locks that copy and first compares the file's stamp with the one last seen, parsing again
 * only when it differs. Writes edit a copy of the document, replace the file, and only then make
 * the copy current. With an empty path, reads give defaults and writes return false.
 */
#include "platform/Ini.h"

#include "platform/FileReplacement.h"
#include "platform/IniDocument.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

// The identity and state of the file when last looked at. Size and time alone could miss a
// same-length edit within one timestamp step; device and inode help to notice a file swapped in by
// a rename.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp StampOf(const std::string &path)
{
    struct stat status{};
    // Any failure of stat, not just absence, gives the stamp of a missing file.
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

std::string ReadWholeFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int ValidBase(int base)
{
    return base >= 2 && base <= 36 ? base : 10;
}

// The 32-bit unsigned reading of the original: overflow gives the largest value, a minus sign
// negates modulo 2^32.
int ReadUnsigned(const std::string &text, int base)
{
    base = ValidBase(base);
    std::size_t position = text.find_first_not_of(" \t\r\n\v\f");
    if (position == std::string::npos)
        return 0;
    bool negative = false;
    if (text[position] == '+' || text[position] == '-') {
        negative = text[position] == '-';
        ++position;
    }
    if (base == 16 && text.compare(position, 2, "0x") == 0)
        position += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        // 36 is above every digit of every valid base, so a character that is neither digit nor
        // letter ends the number.
        int digit = 36;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        if (digit >= base)
            break;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // The flag stays set once raised, because with enough further digits the 64-bit value
        // itself could wrap back into range.
        overflow = overflow || value > 0xFFFFFFFFu;
    }
    std::uint32_t result = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
    if (negative && !overflow)
        result = 0u - result;
    return static_cast<int>(result);
}

// Base 10 keeps the sign; other bases write the 32-bit pattern, so -1 in base 16 becomes
// "ffffffff", which ReadUnsigned turns back into -1. The longest result is 32 binary digits, which
// fits the buffer.
std::string WriteNumber(int value, int base)
{
    base = ValidBase(base);
    char buffer[40];
    const auto outcome = base == 10 ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                    : std::to_chars(buffer, buffer + sizeof buffer,
                                                    static_cast<std::uint32_t>(value), base);
    return std::string(buffer, outcome.ptr);
}

// Generations are numbered across every file, so that a change of path is also a change.
std::uint64_t NextGeneration()
{
    static std::atomic<std::uint64_t> last{0};
    // Counting starts at 1, which leaves 0 for a CIni without a file.
    return ++last;
}

// Gives different spellings of a path, and links to it, the same registry key. Parts that do not
// exist yet are allowed, since the file may be created later by the first write.
std::string NormalisedPath(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path normal = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path).lexically_normal().string() : normal.string();
}

} // namespace

// The process-wide copy of one INI file, reloaded when another process changed the file.
class CIni::SharedFile
{
public:
    explicit SharedFile(std::string path) : m_path(std::move(path)) {}

    static std::shared_ptr<SharedFile> ForPath(const std::string &path)
    {
        static std::mutex registryMutex;
        // Weak pointers let a copy go when its last CIni does; a later request for that path then
        // builds a new one.
        static std::map<std::string, std::weak_ptr<SharedFile>> registry;
        const std::string key = NormalisedPath(path);
        // One lock covers both lookup and creation; otherwise two threads could each create a copy
        // of the same file and miss each other's writes.
        std::lock_guard lock(registryMutex);
        std::shared_ptr<SharedFile> file = registry[key].lock();
        if (!file) {
            file = std::make_shared<SharedFile>(key);
            registry[key] = file;
        }
        return file;
    }

    std::optional<std::string> Value(const std::string &section, const std::string &key)
    {
        std::lock_guard lock(m_mutex);
        Refresh();
        return m_document.Value(section, key);
    }

    std::vector<std::string> Keys(const std::string &section)
    {
        std::lock_guard lock(m_mutex);
        Refresh();
        return m_document.Keys(section);
    }

    bool Change(const std::function<void(IniDocument &)> &change)
    {
        std::lock_guard lock(m_mutex);
        // Loading the latest contents first keeps keys that another process has written since the
        // last read.
        Refresh();
        IniDocument changed = m_document;
        change(changed);
        const std::string text = changed.Text();
        // A change that alters nothing leaves the disk and the generation alone; deleting a
        // section from a missing file, for example, succeeds without creating it.
        if (text == m_document.Text() && (m_stamp.exists || text.empty()))
            return true;
        if (!ReplaceFileContents(m_path, text))
            return false;
        m_document = std::move(changed);
        // Recording the stamp of our own write keeps the next Refresh from parsing the file again.
        m_stamp = StampOf(m_path);
        m_generation = NextGeneration();
        return true;
    }

    // Meant for frequent polling: within the interval it returns the known number without a stat
    // call. Reads and writes also restart the interval, as they go through Refresh.
    std::uint64_t Generation()
    {
        std::lock_guard lock(m_mutex);
        const auto interval = std::chrono::milliseconds(CIni::CHANGE_CHECK_MILLISECONDS);
        if (!m_loaded || std::chrono::steady_clock::now() - m_lastCheck >= interval)
            Refresh();
        return m_generation;
    }

private:
    // The caller must hold m_mutex.
    void Refresh()
    {
        // The stamp is taken before reading: if the file changes during the read, the next stamp
        // differs and the file is loaded again. The other order could keep old text under a new
        // stamp.
        const FileStamp stamp = StampOf(m_path);
        m_lastCheck = std::chrono::steady_clock::now();
        if (m_loaded && stamp == m_stamp)
            return;
        m_document = stamp.exists ? IniDocument::Parse(ReadWholeFile(m_path)) : IniDocument{};
        m_stamp = stamp;
        m_loaded = true;
        m_generation = NextGeneration();
    }

    const std::string m_path;
    std::mutex m_mutex;
    IniDocument m_document;
    FileStamp m_stamp;
    bool m_loaded = false;
    std::uint64_t m_generation = 0;
    std::chrono::steady_clock::time_point m_lastCheck;
};

CIni::CIni(const std::string &pathName)
{
    SetPathName(pathName);
}

void CIni::SetPathName(const std::string &pathName)
{
    m_pathName = pathName;
    m_file = pathName.empty() ? nullptr : SharedFile::ForPath(pathName);
}

std::string CIni::GetPathName() const
{
    return m_pathName;
}

std::string CIni::GetString(const std::string &section, const std::string &key,
                            const std::string &defaultText) const
{
    if (!m_file)
        return defaultText;
    return m_file->Value(section, key).value_or(defaultText);
}

int CIni::GetInt(const std::string &section, const std::string &key, int defaultValue, int base) const
{
    // The default text is empty, so an absent key and an empty value look the same here and both
    // give the default number.
    const std::string text = GetString(section, key).substr(0, 64);
    if (text.empty())
        return defaultValue;
    return ReadUnsigned(text, base);
}

std::vector<std::string> CIni::GetKeyNames(const std::string &section) const
{
    return m_file ? m_file->Keys(section) : std::vector<std::string>{};
}

bool CIni::WriteString(const std::string &section, const std::string &key, const std::string &text)
{
    return m_file && m_file->Change([&](IniDocument &document) { document.SetValue(section, key, text); });
}

bool CIni::WriteInt(const std::string &section, const std::string &key, int value, int base)
{
    return WriteString(section, key, WriteNumber(value, base));
}

std::uint64_t CIni::ChangeGeneration() const
{
    return m_file ? m_file->Generation() : 0;
}

bool CIni::DeleteSection(const std::string &section)
{
    return m_file && m_file->Change([&](IniDocument &document) { document.DeleteSection(section); });
}
