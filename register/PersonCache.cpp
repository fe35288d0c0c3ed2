/*
 * Sorts persons into trees by the lower-cased first letter of the name, and finds the tree for
 * each insert and update through FindTree. The map owns the trees, so a pointer from FindTree ends
 * with Free, with a reload or with SetTree for that letter.
 */
#include "register/PersonCache.h"

#include "competition/NameTexts.h"
#include "register/DatabaseHandler.h"

namespace {

PersonCache *publishedCache = nullptr;

} // namespace

const std::string &PersonCache::Letters()
{
    static const std::string letters = "abcdefghijklmnopqrstuvwxyz\xF6\xE4\xE5\xE6\xF8";
    return letters;
}

PersonCache *PersonCache::Published()
{
    return publishedCache;
}

void PersonCache::Publish(PersonCache *cache)
{
    publishedCache = cache;
}

PersonCache::~PersonCache()
{
    // Another cache may have been published since, and its address has to stay.
    if (publishedCache == this)
        publishedCache = nullptr;
}

void PersonCache::Free()
{
    m_trees.clear();
}

CBPersonTree *PersonCache::FindTree(const std::string &name) const
{
    if (name.empty())
        return nullptr;
    const auto found = m_trees.find(std::string(1, ToLowerNordic(name[0])));
    return found == m_trees.end() ? nullptr : found->second.get();
}

void PersonCache::LoadFromRegister(CDatabaseHandler &handler)
{
    // The empty trees must exist before the search, which reaches them through FindTree.
    for (const char letter : Letters())
        SetTree(std::string(1, letter), std::make_unique<CBPersonTree>());
    handler.SearchPersonsToTrees([this](const std::string &name) { return FindTree(name); });
}

void PersonCache::SetTree(const std::string &letter, std::unique_ptr<CBPersonTree> tree)
{
    m_trees[letter] = std::move(tree);
}

void PersonCache::UpdatePerson(const CPerson &loaded, const CPerson &saved)
{
    // The two names may differ in their initial: when "Berg" becomes "Dahl", the node leaves tree
    // "b" and the saved person enters tree "d".
    if (CBPersonTree *tree = FindTree(loaded.GetName()))
        tree->Remove(CBPersonNode(loaded));
    InsertPerson(saved);
}

void PersonCache::InsertPerson(const CPerson &person)
{
    if (CBPersonTree *tree = FindTree(person.GetName()))
        tree->Insert(new CBPersonNode(person));
}
