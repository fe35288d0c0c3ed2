/*
 * Turns one line of a register import file into the fields of a person or of a club. The line type
 * given to ParseLine picks the layout: one format is cut at fixed columns, the others are split at
 * semicolons into fields counted from 1. Fields that a layout does not carry keep what the object
 * held before, so an object used for several lines can hold values of an earlier one.
 */
#include "competition/Club.h"
#include "competition/ImportLineTypes.h"
#include "competition/NameTexts.h"
#include "competition/Person.h"
#include "competition/StringTokenizer.h"
#include "texts/TextFields.h"

#include <string>

namespace {

// The cut of a fixed-width line without its trailing white space; "" past the line's end.
std::string FixedWidthCut(const std::string &line, std::size_t offset, std::size_t length)
{
    // substr throws when the offset lies beyond the end, so a short line is caught here. A length
    // that runs past the end needs no check, as substr shortens it.
    if (offset >= line.size()) {
        return "";
    }
    std::string cut = line.substr(offset, length);
    const std::size_t last = cut.find_last_not_of(" \t\r\n\v\f");
    return last == std::string::npos ? "" : cut.substr(0, last + 1);
}

// The trip through int gives plain decimal digits without padding; what text that is no number
// becomes is up to TextToInt.
std::string IntegerCode(const std::string &text)
{
    return std::to_string(TextToInt(text));
}

// The trim drops the joining space when one of the names is empty.
std::string JoinedName(const std::string &surname, const std::string &firstName)
{
    return TrimText(surname + " " + firstName);
}

class CFields
{
public:
    explicit CFields(const std::string &line) : m_tokens(line, ";") {}
    // Field n counted from 1; "" when the line holds fewer fields.
    std::string operator[](int n) const { return m_tokens.GetToken(n - 1); }

private:
    CStringTokenizer m_tokens;
};

} // namespace

void CPerson::ParseLine(const std::string &line, int lineType)
{
    switch (lineType) {
    case IMPORT_LINE_FIXED_WIDTH:
        ParseFixedWidthLine(line);
        break;
    case IMPORT_LINE_REGISTER_CSV:
        ParseRegisterCsvLine(line);
        break;
    case IMPORT_LINE_LICENCE_ONLINE:
    case IMPORT_LINE_LICENCE_FILE:
        ParseLicenceCsvLine(line);
        break;
    case IMPORT_LINE_FEDERATION_PERSONS:
        ParseFederationLine(line);
        break;
    // An unknown type, or the clubs' own type 21, leaves the person unchanged.
    default:
        break;
    }
}

void CPerson::SetSexAndBirthYear(int sex, int birthYear)
{
    m_sex = std::to_string(sex);
    m_birthYear = std::to_string(birthYear);
    m_personType = std::to_string(ComputeGenderType(sex, birthYear));
}

void CPerson::ParseFixedWidthLine(const std::string &line)
{
    if (line.empty()) {
        return;
    }
    // Offsets count from 0: the name fills 5-34, the licence number 35-40, the club 41-50 and the
    // card 103-108.
    m_name = FixedWidthCut(line, 5, 30);
    m_licenceNumber = IntegerCode(FixedWidthCut(line, 35, 6));
    m_club.SetAcronym(FixedWidthCut(line, 41, 10));
    m_cardNumber = IntegerCode(FixedWidthCut(line, 103, 6));
}

void CPerson::ParseRegisterCsvLine(const std::string &line)
{
    const CFields fields(line);
    m_licenceNumber = fields[1];
    m_cardNumber = fields[2];
    m_name = JoinedName(fields[3], fields[4]);
    m_club.SetAcronym(fields[5]);
    const int birthYear = TextToInt(fields[6]);
    const int sex = GenderFromLetter(fields[7]);
    const std::string personType = fields[8];
    m_birthYear = std::to_string(birthYear);
    m_sex = std::to_string(sex);
    // "-1" marks a missing person type and leads to the computed one below. A type given in the
    // line is kept.
    m_personType = personType.empty() ? "-1" : IntegerCode(personType);
    m_loanCard = fields[9] == "1" ? 1 : 0;
    m_mainCardUser = fields[10] == "1" ? 1 : 0;
    // Computed only from a known sex and a real year: sex 1 with year 1980 gives a type, year 0
    // leaves "-1".
    if (m_personType == "-1" && sex != -1 && birthYear > 0) {
        m_personType = std::to_string(ComputeGenderType(sex, birthYear));
    }
}

void CPerson::ParseLicenceCsvLine(const std::string &line)
{
    const CFields fields(line);
    m_licenceNumber = fields[1];
    m_cardNumber = fields[2];
    m_name = JoinedName(fields[3], fields[4]);
    SetSexAndBirthYear(GenderFromLetter(fields[6]), TextToInt(fields[5]));
    // Only the id of the old club survives. Field 8 serves as both acronym and name, as in
    // CClub::ParseLine.
    m_club = CClub(m_club.GetId(), fields[8], fields[8], fields[10], fields[9]);
}

void CPerson::ParseFederationLine(const std::string &line)
{
    const CFields fields(line);
    m_licenceNumber = fields[1];
    // This layout has the first name in field 2, before the surname, hence the swapped indexes.
    m_name = JoinedName(fields[3], fields[2]);
    SetSexAndBirthYear(GenderFromLetter(fields[4]), TextToInt(fields[5]));
    m_club.SetAcronym(fields[6]);
    m_cardNumber = fields[9];
}

void CClub::ParseLine(const std::string &line, int lineType)
{
    switch (lineType) {
    case IMPORT_LINE_FIXED_WIDTH:
        if (!line.empty()) {
            m_acronym = FixedWidthCut(line, 41, 11);
        }
        break;
    case IMPORT_LINE_REGISTER_CSV:
        m_acronym = CFields(line)[5];
        break;
    case IMPORT_LINE_LICENCE_ONLINE:
    case IMPORT_LINE_LICENCE_FILE: {
        const CFields fields(line);
        m_acronym = fields[8];
        m_name = fields[8];
        m_country = fields[10];
        m_area = fields[9];
        break;
    }
    case IMPORT_LINE_FEDERATION_CLUBS:
        ParseFederationClubLine(line);
        break;
    default:
        break;
    }
}

void CClub::ParseFederationClubLine(const std::string &line)
{
    const CFields fields(line);
    // Clubs filed under "Ulkomaat" (abroad) are skipped, since the country below is fixed to
    // Finland; the club then keeps its earlier values.
    if (fields[3] == "Ulkomaat") {
        return;
    }
    m_acronym = fields[2];
    m_name = fields[1];
    m_country = "Suomi";
    m_area = fields[3];
}
