#pragma once

#include <stdexcept>
#include <string>

namespace fb {

// A failure of the database engine or of this layer, carrying the engine's own error text.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &message);
};

} // namespace fb
