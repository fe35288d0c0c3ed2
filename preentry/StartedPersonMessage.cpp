/*
 * Copies the node's values one by one into a message returned by value. The person id and the old
 * card are left unset, and AddServerPerson reads an empty id as a person not from the register.
 */
#include "preentry/StartedPersonMessage.h"

#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "preentry/socketmsg.pb.h"

pb::Person StartedPersonMessage(const CBEnnakkoonSyotettyjenSolmu &node)
{
    pb::Person person;
    person.set_cardcode(node.GetKey());
    person.set_personname(node.GetName());
    person.set_clubacronym(node.GetClub());
    person.set_coursename(node.GetCourse());
    person.set_starttime(node.GetStartTime());
    person.set_loancard(node.IsLoanCard());
    person.set_maincarduser(node.IsMainCardUser());
    person.set_notime(node.IsNoTime());
    person.set_addedtime(node.GetAddedTime());
    return person;
}
