/*
 * Walks the grid's courses and their competitor rows and hands the event one person for each row
 * that can be resolved. A row is tried by its key first and by its name and club second; when both
 * fail it is passed over.
 */
#include "reports/EventParticipants.h"

namespace {

const char *const kUnregisteredId = "-1";

const CPerson *CachedPerson(const CItemInfo &row, const PersonCache &cache)
{
    // The name alone selects the tree, and name and club together select the person in it.
    const std::string name = row.GetSubItemText(0);
    CBPersonTree *tree = cache.FindTree(name);
    if (tree == nullptr)
        return nullptr;
    // The key has a comma and no blank between the parts, as in "Name,Club"; another spelling
    // would not be found.
    CBPersonNode *node = tree->FindByKey(name + "," + row.GetSubItemText(1));
    return node != nullptr ? &node->GetPersonRef() : nullptr;
}

const CPerson *RowParticipant(const CSuperGridCtrl::CTreeItem &row, const CompetitorPersonLookup &findPerson,
                              const PersonCache &cache)
{
    const CPerson *person = findPerson(row.GetKey());
    // A person with this id counts as not found, so the cache gets its turn.
    if (person != nullptr && person->GetId() != kUnregisteredId)
        return person;
    return CachedPerson(*row.GetData(), cache);
}

} // namespace

void CollectEventParticipants(const CSuperGridCtrl &grid, const CompetitorPersonLookup &findPerson,
                              const PersonCache &cache, CEvent &event)
{
    for (int root = 0; root < grid.GetRootCount(); ++root) {
        const CSuperGridCtrl::CTreeItem *course = grid.GetRootItem(root);
        for (int child = 0; child < course->GetChildCount(); ++child)
            if (const CPerson *person = RowParticipant(*course->GetChild(child), findPerson, cache))
                event.AddParticipant(*person);
    }
}
