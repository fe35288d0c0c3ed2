#pragma once

#include "competition/BPersonNode.h"
#include "competition/BPuu.h"

// Persons by "name,club acronym" in Nordic lower case; homonyms are all kept, side by side in walk order.
class CBPersonTree : public CBPuu
{
public:
    CBSolmu *Insert(CBSolmu *node) override;

    CBPersonNode *FindPerson(const CPerson &person);
    CBPersonNode *FindByKey(const std::string &key);
};
