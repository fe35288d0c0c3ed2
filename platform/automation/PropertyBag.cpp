/*
 * Keeps named values in a map in which an absent name stands for its default.
 */
#include "platform/automation/PropertyBag.h"

Variant PropertyBag::ReadProperty(const std::string &name, const Variant &defaultValue) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? defaultValue : found->second;
}

void PropertyBag::WriteProperty(const std::string &name, const Variant &value, const Variant &defaultValue)
{
    // Erasing matters when another value was saved before: skipping the write would leave the old
    // one to be read back.
    if (value == defaultValue)
        m_values.erase(name);
    else
        m_values[name] = value;
}

bool PropertyBag::Contains(const std::string &name) const
{
    return m_values.count(name) != 0;
}
