#include "platform/FileReplacement.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

bool ReplaceFileContents(const std::string &path, const std::string &text)
{
    static std::atomic<unsigned> counter{0};
    const std::string temporary = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    const bool complete = written == text.size() && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
