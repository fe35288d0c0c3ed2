#include "competition/BPersonNode.h"

#include "competition/NameTexts.h"

CBPersonNode::CBPersonNode(const CPerson &person)
    : m_key(MakeKey(person)), m_lowerKey(ToLowerNordicText(m_key)), m_person(person)
{
}

std::string CBPersonNode::MakeKey(const CPerson &person)
{
    return person.GetName() + "," + person.GetClubAcronym();
}

int CBPersonNode::Compare(const SearchKey &key) const
{
    int order = m_lowerKey.compare(ToLowerNordicText(key.text));
    return (order > 0) - (order < 0);
}
