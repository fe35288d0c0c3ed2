#pragma once

#include "competition/BPersonTree.h"

#include <map>
#include <memory>
#include <string>

class CDatabaseHandler;

// Every register person in memory, one person tree per initial letter of the name, so that the
// name boxes offer persons without a query per keystroke. The main frame owns one cache and
// publishes its address; every user reaches it through Published().
class PersonCache
{
public:
    // The 31 letters "abcdefghijklmnopqrstuvwxyzöäåæø" (Windows-1252), in this order.
    static const std::string &Letters();
    // The published cache, or null before the frame has published one.
    static PersonCache *Published();
    static void Publish(PersonCache *cache);

    PersonCache() = default;
    PersonCache(const PersonCache &) = delete;
    PersonCache &operator=(const PersonCache &) = delete;
    // A published cache unpublishes itself.
    ~PersonCache();

    void Free();
    // The tree of the name's initial letter (Nordic lower case); null for an empty name or a
    // letter without a tree.
    CBPersonTree *FindTree(const std::string &name) const;
    // Stores the tree of a letter, replacing the one it had.
    void SetTree(const std::string &letter, std::unique_ptr<CBPersonTree> tree);
    bool IsEmpty() const { return m_trees.empty(); }
    // Replaces every tree with the register's persons of its letter, read in one query.
    void LoadFromRegister(CDatabaseHandler &handler);

    // A saved person: an update takes the node out under the key the person was loaded with, then
    // the saved person goes into the tree of its own name. Names without a tree are skipped.
    void UpdatePerson(const CPerson &loaded, const CPerson &saved);
    void InsertPerson(const CPerson &person);

private:
    std::map<std::string, std::unique_ptr<CBPersonTree>> m_trees;
};
