#pragma once

#include <string>
#include <utility>
#include <vector>

// The attributes of one element in document order, as the SAX parse reports them (UTF-8 texts).
class CSaxAttributes
{
public:
    void Add(const std::string &name, const std::string &value);

    int getLength() const;
    // Name and value by position; "" when the position is out of range.
    std::string getQName(int index) const;
    std::string getValue(int index) const;
    // Value by name; "" when the element has no such attribute.
    std::string getValue(const std::string &name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_attributes;
};
