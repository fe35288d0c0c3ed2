/*
 * Builds a small competition in memory and turns it into the input of a result list. The
 * constructor adds each course first and hangs its competitors under the grid row it gets back. A
 * generated key ties a competitor's row to a person in the map, and MakeInput looks persons up by
 * that key while the grid is read. Names, clubs and results are written here as UTF-8 and pass
 * through Cp1252 before they are stored.
 */
#include "tests/reports/ResultsCompetition.h"

#include "competition/BClubTree.h"
#include "platform/TextConversion.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

using Punches = std::vector<CPunchInfo>;

CResultsCompetition::Competitor Timed(const std::string &name, const std::string &club, const std::string &result,
                                      Punches punches)
{
    return {name, club, result, std::move(punches)};
}

} // namespace

CResultsCompetition::CResultsCompetition()
    : clock(QDateTime(QDate(2026, 12, 6), QTime(1, 3, 59), QTimeZone::utc()))
{
    // The first two rows tie on 25.00, which is the 1500 seconds at control 33, and the second
    // card has that control as "033". The third row lacks 32 but still has a time. The last three
    // carry a text in place of a time, two of them with every control punched.
    CSuperGridCtrl::CTreeItem *h21 = AddCourse("H21", "31|32|33|", "");
    AddCompetitor(h21, Timed("Virtanen Matti", "HS", "25.00", {{"31", 300}, {"32", 720}, {"33", 1500}}));
    AddCompetitor(h21, Timed("Järvi<&>nen Päivi", "OK", "25.00", {{"31", 310}, {"32", 700}, {"033", 1500}}));
    AddCompetitor(h21, Timed("Öhman Åke", "Tampereen Pyrk", "1.02.03", {{"31", 400}, {"33", 3723}}));
    AddCompetitor(h21, Timed("van Dijk Jan", "HS", "Hylätty", {{"31", 350}, {"32", 800}, {"33", 1400}}));
    AddCompetitor(h21, Timed("Korhonen Liisa", "OK", "Keskeytti", {{"31", 500}}));
    AddCompetitor(h21, Timed("Lahti Pekka", "", "Ei aikaa", {{"31", 320}, {"32", 710}, {"33", 1450}}));

    // Results on this course are the sum of the two counted legs, not the last punch: the first
    // row has (500 - 200) + (1000 - 900) = 400 seconds, so 06.40.
    CSuperGridCtrl::CTreeItem *d21 = AddCourse("D21", "31|34|35|36|", "31-34|35-36|");
    AddCompetitor(d21, Timed("Mäkelä Anna", "HS", "06.40", {{"31", 200}, {"34", 500}, {"35", 900}, {"36", 1000}}));
    AddCompetitor(d21, Timed("Nieminen Eeva", "OK", "07.10", {{"31", 250}, {"34", 550}, {"35", 1000}, {"36", 1130}}));
    AddCompetitor(d21, Timed("Salo Kaisa", "", "08.55", {{"31", 210}, {"34", 600}, {"35", 905}, {"36", 1050}}));

    AddCourse("Tyhjä", "40|", "");

    CSuperGridCtrl::CTreeItem *open = AddCourse("Lyhyt & <Open>", "40|41|", "");
    AddCompetitor(open, Timed("Nordström Örjan", "HS", "03.20", {{"40", 100}, {"41", 200}}));
    Competitor unknown = Timed("Tuntematon Taavi", "OK", "05.00", {});
    // The row still gets a key, but no person is stored under it, so the lookup in MakeInput gives
    // null for it.
    unknown.inPersonTable = false;
    AddCompetitor(open, unknown);
    AddCompetitor(open, Timed("Aalto Sami", "", "00.00", {{"40", 0}, {"41", 0}}));

    AddPreEntered("901", "H21");
    AddPreEntered("902", "D21");
    AddPreEntered("903", "D21");
    // Differs from "D21" in letter case only and equals no course name added above.
    AddPreEntered("904", "d21");
}

CSuperGridCtrl::CTreeItem *CResultsCompetition::AddCourse(const std::string &name, const std::string &codes,
                                                          const std::string &countedLegs)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(Cp1252(name));
    data->SetCourseCodes(codes);
    data->SetCountedLegs(countedLegs);
    return grid.InsertRootItem(std::move(data));
}

void CResultsCompetition::AddCompetitor(CSuperGridCtrl::CTreeItem *course, const Competitor &competitor)
{
    std::string key = "key-" + std::to_string(m_nextKey++);
    auto data = std::make_unique<CItemInfo>();
    // The counter has already moved on, so the first competitor gets "key-1" and the text "102".
    data->SetItemText(std::to_string(100 + m_nextKey));
    // Sub-items are appended without an index, so the order of these four calls decides the
    // columns.
    data->AddSubItemText(Cp1252(competitor.name));
    data->AddSubItemText(Cp1252(competitor.club));
    data->AddSubItemText(Cp1252(competitor.result));
    data->AddSubItemText("OK");
    data->SetKey(key);
    grid.InsertItem(course, std::move(data));
    if (competitor.inPersonTable) {
        CPerson person;
        person.SetName(Cp1252(competitor.name));
        person.SetPunches(competitor.punches);
        persons.emplace(key, person);
    }
}

void CResultsCompetition::AddPreEntered(const std::string &card, const std::string &course)
{
    preEntered.Insert(new CBEnnakkoonSyotettyjenSolmu(card, "Ennakko Erkki", "HS", course, "", 0, 0, 0, ""));
}

CResultsInput CResultsCompetition::MakeInput(bool clubInResults, bool longClubNames, bool courseLinks)
{
    CResultsInput input;
    input.programVersion = "1.2.3.4";
    // The order here differs from the parameter list: courseLinks comes first.
    input.options = {courseLinks, clubInResults, longClubNames};
    input.clubs = std::make_unique<CBClubTree>();
    input.clubs->Insert(new CBClubNode(CClub("12", "HS", Cp1252("Hämeenlinnan Suunnistajat"), "FIN", "HS")));
    input.clubs->Insert(new CBClubNode(CClub("13", "OK", Cp1252("OK Älgå; Ry"), "FIN", "KS")));
    input.ReadGrid(
        grid,
        [this](const std::string &key) -> const CPerson * {
            // Points into the map, whose elements stay in place when others are added, so the
            // pointer holds until that person is removed.
            auto found = persons.find(key);
            return found != persons.end() ? &found->second : nullptr;
        },
        &preEntered);
    return input;
}

std::string CResultsCompetition::Cp1252(const std::string &utf8)
{
    return ToCp1252(QString::fromUtf8(utf8.c_str()));
}
