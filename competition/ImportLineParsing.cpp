#include "competition/Club.h"
#include "competition/Person.h"

// The import line formats are read with the register imports; until they are, no line type is known
// and a line leaves the record as its constructor made it.
void CPerson::ParseLine(const std::string &, int) {}

void CClub::ParseLine(const std::string &, int) {}
