/*
 * Keeps name and value pairs in the order they were added and hands out copies of them.
 */
#include "platform/xml/SaxAttributes.h"

void CSaxAttributes::Add(const std::string &name, const std::string &value)
{
    m_attributes.emplace_back(name, value);
}

int CSaxAttributes::getLength() const
{
    return static_cast<int>(m_attributes.size());
}

std::string CSaxAttributes::getQName(int index) const
{
    // The range test comes before the cast, so a negative index gives "" instead of wrapping to a
    // huge position.
    return index >= 0 && index < getLength() ? m_attributes[static_cast<size_t>(index)].first : "";
}

std::string CSaxAttributes::getValue(int index) const
{
    return index >= 0 && index < getLength() ? m_attributes[static_cast<size_t>(index)].second : "";
}

std::string CSaxAttributes::getValue(const std::string &name) const
{
    for (const auto &[attributeName, value] : m_attributes) {
        if (attributeName == name) {
            return value;
        }
    }
    return "";
}
