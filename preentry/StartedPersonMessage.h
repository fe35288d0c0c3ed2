#pragma once

class CBEnnakkoonSyotettyjenSolmu;

namespace pb {
class Person;
}

// The person a card accepted as started sends to the server: card, name, club, course, start
// time, the three flags and the time it was entered.
pb::Person StartedPersonMessage(const CBEnnakkoonSyotettyjenSolmu &node);
