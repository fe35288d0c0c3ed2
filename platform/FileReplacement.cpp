/*
 * Replaces a file by building the new contents under a temporary name in the same folder and
 * renaming it over the target. Permission is checked first, then the text is written, given the
 * old mode, flushed and closed, and only then renamed. A failure after the temporary file is
 * created removes it. After a success, temporary files left by processes that have ended are
 * cleared away, their owner being read from the file name.
 */
#include "platform/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// A file without any write bit is read-only even for the superuser, as a read-only file is on the
// original platform.
bool MayReplace(const std::string &path, const struct stat &target)
{
    return (target.st_mode & kAnyWriteBit) != 0 && ::access(path.c_str(), W_OK) == 0;
}

const char *const kTemporaryMark = ".tmp";

std::string TemporaryPrefix(const std::string &path)
{
    return std::filesystem::path(path).filename().string() + kTemporaryMark;
}

// The process id of one of our temporary names ("<target>.tmp<pid>_<n>"), or 0 for any other name.
pid_t TemporaryOwner(const std::string &name, const std::string &prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string rest = name.substr(prefix.size());
    const size_t underscore = rest.find('_');
    const auto allDigits = [](const std::string &text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (underscore == std::string::npos || underscore > 9 || !allDigits(rest.substr(0, underscore)) ||
        !allDigits(rest.substr(underscore + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, underscore)));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it exists
// but belongs to another user.
bool IsOtherLiveProcess(pid_t owner)
{
    return owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM);
}

// Temporary files an interrupted replacement of the target left beside it; those of another
// running program may still be in use and are left alone.
void RemoveLeftovers(const std::string &path, const std::string &current)
{
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const auto &entry :
         std::filesystem::directory_iterator(folder.empty() ? std::filesystem::path(".") : folder, error)) {
        const std::string name = entry.path().filename().string();
        const pid_t owner = TemporaryOwner(name, prefix);
        if (owner > 0 && entry.path() != current && !IsOtherLiveProcess(owner) &&
            entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}

} // namespace

bool ReplaceFileContents(const std::string &path, const std::string &text)
{
    struct stat target
    {
    };
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !MayReplace(path, target))
        return false;
    static std::atomic<unsigned> counter{0};
    // The process id separates running programs and the counter separates calls within one, so two
    // writers do not share a temporary name.
    const std::string temporary =
        path + kTemporaryMark + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0)
        return false;
    std::size_t written = 0;
    // A write may take only part of the text, so the loop goes on from where the last one stopped;
    // an error leaves the count short, which fails the completeness test below.
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    // The mode given at creation is reduced by the umask, so an existing target's permission bits
    // are set explicitly.
    const bool modeKept = !exists || ::fchmod(descriptor, target.st_mode & 07777) == 0;
    const bool complete = written == text.size() && modeKept && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    RemoveLeftovers(path, temporary);
    return true;
}
