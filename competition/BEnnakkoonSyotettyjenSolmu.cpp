/*
 * Holds a pre-entered person's data and gives it its place in the card tree and its workspace
 * record. The constructor derives a normalised card once, and each comparison normalises only the
 * searched key. The card as entered is kept beside it for GetKey and for the record.
 */
#include "competition/BEnnakkoonSyotettyjenSolmu.h"

#include "competition/CardParser.h"
#include "competition/NameTexts.h"
#include "competition/WorkspaceFields.h"

#include <algorithm>
#include <utility>

namespace {

// The record separates its fields with "|", so a field never carries one.
std::string RecordField(std::string text)
{
    std::replace(text.begin(), text.end(), '|', ' ');
    return text;
}

} // namespace

CBEnnakkoonSyotettyjenSolmu::CBEnnakkoonSyotettyjenSolmu(std::string card, std::string name, std::string club,
                                                         std::string course, std::string startTime,
                                                         int32_t loanCard, int32_t mainCardUser,
                                                         int32_t noTime, std::string addedTime)
    : m_card(std::move(card)), m_name(std::move(name)), m_club(std::move(club)), m_course(std::move(course)),
      m_startTime(std::move(startTime)), m_loanCard(loanCard), m_mainCardUser(mainCardUser), m_noTime(noTime),
      m_addedTime(std::move(addedTime)), m_comparableCard(ComparableCard(m_card))
{
}

std::string CBEnnakkoonSyotettyjenSolmu::ComparableCard(const std::string &card)
{
    return ToLowerNordicText(ZeroFilled(card, 7));
}

int CBEnnakkoonSyotettyjenSolmu::Compare(const SearchKey &key) const
{
    // A node with 0000200 gives 1 for key 123, as "0000200" is greater than "0000123". Smaller
    // cards therefore go to the second side and the walk runs from high to low.
    int order = m_comparableCard.compare(ComparableCard(key.text));
    return (order > 0) - (order < 0);
}

void CBEnnakkoonSyotettyjenSolmu::Write(std::ostream &stream)
{
    // The field order differs from the constructor's: main card user comes last. The
    // register-person flag is not written.
    stream << "\"E\"," << RecordField(ZeroFilled(m_card, 7)) << '|' << WorkspaceCourseName(m_course) << '|'
           << RecordField(m_name) << '|' << RecordField(m_club) << '|' << RecordField(m_startTime) << '|'
           << m_loanCard << '|' << m_noTime << '|' << RecordField(m_addedTime) << '|' << m_mainCardUser
           << "|\r\n";
}
