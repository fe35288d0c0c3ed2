#pragma once

#include "register/fb/Date.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}

namespace fb {

// The values bound to a statement's numbered parameters (1-based) and the input message made of
// them; a parameter never set is NULL. Each value keeps its own type and the engine converts it
// to the parameter's.
class Parameters
{
public:
    using Value = std::variant<std::monostate, std::int64_t, std::string, Date>;

    Parameters() = default;
    ~Parameters();
    Parameters(const Parameters &) = delete;
    Parameters &operator=(const Parameters &) = delete;

    void Reset(Firebird::IMessageMetadata *described);
    void Set(int position, Value value);
    int Count() const;
    const Value &At(int position) const;

    // Builds the input message of the current values; null metadata when there is no parameter.
    void Build();
    Firebird::IMessageMetadata *Metadata() const;
    unsigned char *Buffer();

private:
    void ReleaseMessage();
    void Write(unsigned index, const Value &value);

    Firebird::IMessageMetadata *described_ = nullptr;
    Firebird::IMessageMetadata *message_ = nullptr;
    std::vector<Value> values_;
    std::vector<unsigned char> buffer_;
};

} // namespace fb
