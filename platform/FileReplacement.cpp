#include "platform/FileReplacement.h"

#include <atomic>
#include <fcntl.h>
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
    const std::string temporary =
        path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0)
        return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    const bool modeKept = !exists || ::fchmod(descriptor, target.st_mode & 07777) == 0;
    const bool complete = written == text.size() && modeKept && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
