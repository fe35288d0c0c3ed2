/*
 * Turns a received person into a node of the pre-entered tree, where the card code is the key. An
 * add inserts a fresh node; a change either edits the held node or replaces it with a new one when
 * the card differs.
 */
#include "preentry/ServerPreEnteredPersons.h"

#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "preentry/socketmsg.pb.h"

#include <memory>

namespace {

// The added time is a parameter of its own because a new person brings it in the message, while a
// moved person keeps the one already held.
std::unique_ptr<CBEnnakkoonSyotettyjenSolmu> NodeOf(const pb::Person &person, const std::string &addedTime)
{
    return std::make_unique<CBEnnakkoonSyotettyjenSolmu>(
        person.cardcode(), person.personname(), person.clubacronym(), person.coursename(), person.starttime(),
        person.loancard() ? 1 : 0, person.maincarduser() ? 1 : 0, person.notime() ? 1 : 0, addedTime);
}

} // namespace

bool AddServerPerson(CBPreinputTree &tree, const pb::Person &person)
{
    auto node = NodeOf(person, person.addedtime());
    node->SetRegisterPerson(!person.personid().empty());
    return tree.Insert(node.release()) != nullptr;
}

bool ModifyServerPerson(CBPreinputTree &tree, const pb::Person &person)
{
    auto *held = static_cast<CBEnnakkoonSyotettyjenSolmu *>(tree.FindByText(person.oldcardcode()));
    if (!held)
        return false;
    // The key is unchanged, so the node can keep its place in the tree and be edited directly.
    if (person.cardcode() == held->GetKey()) {
        held->SetName(person.personname());
        held->SetClub(person.clubacronym());
        held->SetCourse(person.coursename());
        held->SetStartTime(person.starttime());
        held->SetFirstFlag(person.loancard() ? 1 : 0);
        held->SetMainCardUser(person.maincarduser() ? 1 : 0);
        return true;
    }
    // This test comes before anything is removed, so a refused move from card 100 to an occupied
    // 200 leaves the person under 100.
    const CBSolmu *holderOfNewCard = tree.FindByText(person.cardcode());
    if (holderOfNewCard && holderOfNewCard != held)
        return false;
    // The replacement reads the held node's added time and register flag, so it is finished before
    // that node is removed.
    auto moved = NodeOf(person, held->GetAddedTime());
    moved->SetRegisterPerson(held->IsRegisterPerson());
    tree.Remove(*held);
    return tree.Insert(moved.release()) != nullptr;
}
