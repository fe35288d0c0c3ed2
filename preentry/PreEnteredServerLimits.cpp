#include "preentry/PreEnteredServerLimits.h"

#include <sys/resource.h>

#include <algorithm>

namespace {

// Descriptors kept for the register, the logs, the windows and the client side of this program.
constexpr rlim_t ReservedDescriptors = 128;
constexpr rlim_t SmallestCap = 8;
constexpr rlim_t DescriptorsWhenUnlimited = 65536;

} // namespace

PreEnteredServerLimits PreEnteredServerLimits::ForThisProcess()
{
    rlimit limit{};
    rlim_t descriptors = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
        descriptors = limit.rlim_cur == RLIM_INFINITY ? DescriptorsWhenUnlimited : limit.rlim_cur;
    PreEnteredServerLimits limits;
    limits.connectionCap = static_cast<std::size_t>(
        std::max(SmallestCap, descriptors > ReservedDescriptors ? descriptors - ReservedDescriptors : 0));
    return limits;
}
