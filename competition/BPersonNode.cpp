#include "competition/BPersonNode.h"

#include "competition/NameTexts.h"

#include <algorithm>

CBPersonNode::CBPersonNode(const CPerson &person)
    : m_key(MakeKey(person)), m_lowerKey(ToLowerNordicText(m_key)), m_person(person)
{
}

std::string CBPersonNode::MakeKey(const CPerson &person)
{
    return person.GetName() + "," + person.GetClubAcronym();
}

// The lowered key against the key lowered character by character, as bytes: the order of
// comparing with the key's lowered copy, without making one per node on the way down a tree.
int CBPersonNode::Compare(const SearchKey &key) const
{
    const size_t common = std::min(m_lowerKey.size(), key.text.size());
    for (size_t index = 0; index < common; ++index) {
        const auto mine = static_cast<unsigned char>(m_lowerKey[index]);
        const auto theirs = static_cast<unsigned char>(ToLowerNordic(key.text[index]));
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    return (m_lowerKey.size() > common) - (key.text.size() > common);
}
