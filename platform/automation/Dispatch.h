#pragma once

#include "platform/automation/Variant.h"

#include <cstdint>
#include <vector>

using DispId = std::int32_t;
using Arguments = std::vector<Variant>;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// The dispatch interface of an automation object: every member is reached by its dispatch id.
// Arguments come in the order of the member's parameter list; a property put passes the index
// arguments first and the new value last. Arguments are passed by reference, so a member may
// change them. Failures are thrown as AutomationError (an unknown id: MemberNotFound).
class Dispatch
{
public:
    virtual ~Dispatch() = default;
    virtual Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments) = 0;
};
