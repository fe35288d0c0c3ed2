/*
 * Reorders the words of personal names, changes the case of single-byte Latin-1 text and works out
 * gender codes. The text versions of the case functions go byte by byte through the character
 * versions. GenderFromLetter gives the sex code that ComputeGenderType combines with the birth
 * year.
 */
#include "competition/NameTexts.h"

#include "texts/TextFields.h"

#include "platform/Clock.h"

namespace {

// Latin-1 capitals and their small letters: Ä Å Æ Ö Ø.
const unsigned char kNordicUpper[] = {196, 197, 198, 214, 216};
// Must keep the order of kNordicUpper, since the case functions pair the two tables by index: 196
// goes with 228.
const unsigned char kNordicLower[] = {228, 229, 230, 246, 248};

// Only a to z count; a word starting with a Nordic small letter is not taken as a prefix.
bool IsLowerCasePrefix(const std::string &word)
{
    return !word.empty() && word[0] >= 'a' && word[0] <= 'z';
}

} // namespace

// With two words both directions just swap them: "Berg Anna" becomes "Anna Berg". With three, a
// lower-case word is kept with the surname: "von Berg Anna" becomes "Anna von Berg", and back when
// toFirstLast is false. Otherwise "Berg Anna Maria" becomes "Anna Maria Berg". With more words,
// the first one moves to the end.
void SwapNameOrder(std::string &name, bool toFirstLast)
{
    const std::string trimmed = TrimText(name);
    const size_t firstBlank = trimmed.find(' ');
    const std::string w1 = firstBlank == std::string::npos ? "" : trimmed.substr(0, firstBlank);
    std::string w2;
    std::string w3;
    if (CountChars(trimmed, " ") == 2) {
        const size_t lastBlank = trimmed.rfind(' ');
        w2 = trimmed.substr(firstBlank + 1, lastBlank - firstBlank - 1);
        w3 = trimmed.substr(lastBlank + 1);
    } else {
        w2 = firstBlank == std::string::npos ? trimmed : trimmed.substr(firstBlank + 1);
    }
    if (w3.empty()) {
        name = w2 + " " + w1;
    } else if (toFirstLast) {
        name = IsLowerCasePrefix(w1) ? w3 + " " + w1 + " " + w2 : w2 + " " + w3 + " " + w1;
    } else {
        name = IsLowerCasePrefix(w2) ? w2 + " " + w3 + " " + w1 : w3 + " " + w1 + " " + w2;
    }
}

char ToLowerNordic(char character)
{
    // Plain char may be signed, so codes above 127 could be negative and would miss the table
    // without this cast.
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 'A' && byte <= 'Z') {
        return static_cast<char>(byte + ('a' - 'A'));
    }
    for (size_t index = 0; index < sizeof kNordicUpper; ++index) {
        if (byte == kNordicUpper[index]) {
            return static_cast<char>(kNordicLower[index]);
        }
    }
    return character;
}

char ToUpperNordic(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 'a' && byte <= 'z') {
        return static_cast<char>(byte - ('a' - 'A'));
    }
    for (size_t index = 0; index < sizeof kNordicLower; ++index) {
        if (byte == kNordicLower[index]) {
            return static_cast<char>(kNordicUpper[index]);
        }
    }
    return character;
}

std::string ToLowerNordicText(const std::string &text)
{
    std::string lowered = text;
    for (char &character : lowered) {
        character = ToLowerNordic(character);
    }
    return lowered;
}

std::string ToUpperNordicText(const std::string &text)
{
    std::string raised = text;
    for (char &character : raised) {
        character = ToUpperNordic(character);
    }
    return raised;
}

// Only the capitals H and D are known; anything else gives -1, for which ComputeGenderType also
// returns -1.
int GenderFromLetter(const std::string &letter)
{
    if (letter == "H") {
        return 1;
    }
    if (letter == "D") {
        return 0;
    }
    return -1;
}

int ComputeGenderType(int sex, int birthYear)
{
    return ComputeGenderType(sex, birthYear, LocalNow().date().year());
}

int ComputeGenderType(int sex, int birthYear, int currentYear)
{
    // Only the year counts: in 2024 the limit is 2005, so someone born in 2006 is a junior and
    // someone born in 2005 is not.
    const bool junior = birthYear > currentYear - 19;
    if (sex == 0) {
        return junior ? 2 : 1;
    }
    if (sex == 1) {
        return junior ? 4 : 3;
    }
    return -1;
}
