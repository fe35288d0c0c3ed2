#pragma once

#include "platform/automation/Variant.h"

#include <map>
#include <string>

// The container's store for a control's saved properties: read with a default, write with a
// default, and a value equal to its default is not written.
class PropertyBag
{
public:
    Variant ReadProperty(const std::string &name, const Variant &defaultValue) const;
    void WriteProperty(const std::string &name, const Variant &value, const Variant &defaultValue);

    bool Contains(const std::string &name) const;
    std::size_t Size() const { return m_values.size(); }

private:
    std::map<std::string, Variant> m_values;
};
