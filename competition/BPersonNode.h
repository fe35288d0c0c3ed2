#pragma once

#include "competition/BSolmu.h"
#include "competition/Person.h"

// A person in a person tree, keyed by "name,club acronym" compared in Nordic lower case.
class CBPersonNode : public CBSolmu
{
public:
    explicit CBPersonNode(const CPerson &person);

    std::string GetKey() const override { return m_key; }
    int Compare(const SearchKey &key) const override;

    CPerson GetPersonCopy() const { return m_person; }
    CPerson &GetPersonRef() { return m_person; }

    static std::string MakeKey(const CPerson &person);

private:
    std::string m_key;
    std::string m_lowerKey;
    CPerson m_person;
};
