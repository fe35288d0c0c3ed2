/*
 * Passes the message to std::runtime_error, which keeps it for what().
 */
#include "register/fb/Error.h"

namespace fb {

Error::Error(const std::string &message)
    : std::runtime_error(message)
{
}

} // namespace fb
