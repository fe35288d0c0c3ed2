/*
 * Keeps homonyms by overriding Insert, which Rebalance also uses; lookups return the first match
 * met from the root.
 */
#include "competition/BPersonTree.h"

CBSolmu *CBPersonTree::Insert(CBSolmu *node)
{
    return InsertAllowingEqual(node);
}

CBPersonNode *CBPersonTree::FindPerson(const CPerson &person)
{
    return FindByKey(CBPersonNode::MakeKey(person));
}

CBPersonNode *CBPersonTree::FindByKey(const std::string &key)
{
    return dynamic_cast<CBPersonNode *>(FindByText(key));
}
