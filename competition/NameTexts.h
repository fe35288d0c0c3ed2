#pragma once

#include <string>

// Name order, Nordic case folding (Windows Latin-1 bytes) and person codes.

// Reorders the words of a name: toFirstLast turns "Virtanen Matti" into "Matti Virtanen" (and
// "van Dijk Jan" into "Jan van Dijk"); clear, the other way round.
void SwapNameOrder(std::string &name, bool toFirstLast);

// a-z and the Nordic letters Ä Å Æ Ö Ø / ä å æ ö ø; every other character unchanged.
char ToLowerNordic(char character);
char ToUpperNordic(char character);
std::string ToLowerNordicText(const std::string &text);
std::string ToUpperNordicText(const std::string &text);

// 1 for exactly "H", 0 for exactly "D", -1 otherwise.
int GenderFromLetter(const std::string &letter);

// Person type: 1 woman, 2 girl, 3 man, 4 boy, -1 unknown sex. Junior means born after
// currentYear - 19; the first form takes the current year from the computer clock.
int ComputeGenderType(int sex, int birthYear);
int ComputeGenderType(int sex, int birthYear, int currentYear);
