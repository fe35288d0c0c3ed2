/*
 * Runs through a table of the person's text fields and overwrites line-breaking characters where
 * they stand, changing the caller's message directly.
 */
#include "preentry/ReceivedTexts.h"

#include "preentry/socketmsg.pb.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

using TextField = std::pair<bool (pb::Person::*)() const, std::string *(pb::Person::*)()>;

// Each entry pairs a field's presence test with its writable text. A text field left out of this
// table passes through unchanged, so a new one in the message needs an entry here.
constexpr TextField TextFields[] = {
    {&pb::Person::has_personid, &pb::Person::mutable_personid},
    {&pb::Person::has_cardcode, &pb::Person::mutable_cardcode},
    {&pb::Person::has_personname, &pb::Person::mutable_personname},
    {&pb::Person::has_gendertype, &pb::Person::mutable_gendertype},
    {&pb::Person::has_clubid, &pb::Person::mutable_clubid},
    {&pb::Person::has_clubacronym, &pb::Person::mutable_clubacronym},
    {&pb::Person::has_clubname, &pb::Person::mutable_clubname},
    {&pb::Person::has_clubarea, &pb::Person::mutable_clubarea},
    {&pb::Person::has_clubcountry, &pb::Person::mutable_clubcountry},
    {&pb::Person::has_coursename, &pb::Person::mutable_coursename},
    {&pb::Person::has_starttime, &pb::Person::mutable_starttime},
    {&pb::Person::has_addedtime, &pb::Person::mutable_addedtime},
    {&pb::Person::has_oldcardcode, &pb::Person::mutable_oldcardcode},
};

bool IsControlCharacter(char character)
{
    return character == '\r' || character == '\n' || character == '\0';
}

} // namespace

void BlankControlCharacters(pb::Person &person)
{
    for (const auto &[has, text] : TextFields) {
        // The presence test comes first because the mutable accessor would mark an absent field as
        // present.
        if ((person.*has)()) {
            std::string &value = *(person.*text)();
            // One character becomes one blank, so the length stays the same and a CRLF turns into
            // two blanks. Iterating over the string's own range also reaches text behind a NUL.
            std::replace_if(value.begin(), value.end(), IsControlCharacter, ' ');
        }
    }
}
