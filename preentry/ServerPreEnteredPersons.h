#pragma once

class CBPreinputTree;

namespace pb {
class Person;
}

// What the finish computer's pre-entered persons take of a person the start computer sent.

// A new pre-entered person with the person's fields, found in the register when the server gave
// it a register id; false when the card is already pre-entered (the tree keeps its person).
bool AddServerPerson(CBPreinputTree &tree, const pb::Person &person);

// The person pre-entered under the old card takes the change. A new card moves the person (its
// added time and register flag kept) unless another person holds that card, which leaves both as
// they were; the same card changes name, club, course, start time and the card flags in place.
// False when nothing changed.
bool ModifyServerPerson(CBPreinputTree &tree, const pb::Person &person);
