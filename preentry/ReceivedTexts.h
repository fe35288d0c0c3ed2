#pragma once

namespace pb {
class Person;
}

// Received texts go into lines of files and grids: CR, LF and NUL in any text of the person
// become blanks.
void BlankControlCharacters(pb::Person &person);
