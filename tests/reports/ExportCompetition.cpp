/*
 * Fills a grid, a table of persons and a tree of pre-entered persons with fixed data for the
 * export tests. The constructor makes a course before its rows, since a row is inserted under its
 * course item; pre-entered persons refer to a course by name alone. A row and its person are tied
 * by a generated key, which the row carries and FindPerson looks up. Names, clubs and results are
 * UTF-8 in the source and pass through Cp1252 on the way in.
 */
#include "tests/reports/ExportCompetition.h"

#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "platform/TextConversion.h"

CExportCompetition::CExportCompetition()
{
    CSuperGridCtrl::CTreeItem *men = AddCourse("H21", "31|32|33|", "", "5.2");
    AddCompetitor(men, {"1001",
                        "Virtanen Matti",
                        "A&B <Seura>",
                        "1.02.03",
                        "10:30",
                        {{"31", 300}, {"32", 620}, {"33", 1800}}});
    // Control 32 is missing, so the splits have to go from 300 s at 31 straight to 900 s at 33.
    AddCompetitor(men, {"1002", "Salo", "OK", "25.00", "9.05", {{"31", 300}, {"33", 900}}});
    AddCompetitor(men, {"1003", "Järvi  Anna", "\"Lainaus\"", "Hylätty", "", {{"31", 350}, {"32", 800}}});
    // A start at 23:10:00 plus one hour ends at 24:10:00, past midnight.
    AddCompetitor(
        men, {"1004", "Myöhä Yö", "HS", "1.00.00", "23:10:00", {{"31", 600}, {"32", 1200}, {"33", 3000}}});
    AddCompetitor(men, {"1005", "Keskeyttäjä Kalle", "HS", "Keskeytti", "10", {{"31", 500}}});
    AddCompetitor(men, {"1006", "Aikaton Aino", "HS", "Ei aikaa", "11.00.00", {{"31", 320}, {"32", 710}}});
    AddCompetitor(men, {"1007", "Ohjaus\x01Merkki \x80uro", "OK\x1f", "10.00", "", {{"31", 100}, {"32", 0}}});

    // The leg from 31 to 34 is not among the counted ones, so the row below has 200 s and 900 -
    // 500 = 400 s, together 600 s of counted time.
    CSuperGridCtrl::CTreeItem *women = AddCourse("D21", "31|34|35|", "0-31|34-35|", "4,5");
    AddCompetitor(women,
                  {"2001", "Mäkelä Anna", "HS", "15.00", "12:00", {{"31", 200}, {"34", 500}, {"35", 900}}});

    AddCourse("Tyhjä", "", "", "");
    AddCourse("Ei tiedossa", "40|", "", "");

    AddPreEntered("901", "Ennakko Erkki", "HS", "H21", "10:30");
    AddPreEntered("905", "Toinen Tuuli", "OK", "H21", "11:00");
    AddPreEntered("902", "Yksinimi", "OK", "Tyhjä", "9.05");
    AddPreEntered("903", "Tuntematon Taavi", "", "Ei tiedossa", "");
    // The lower-case h keeps this course name from being equal to H21.
    AddPreEntered("904", "Pieni Kirjain", "HS", "h21", "10.00.00");
}

CSuperGridCtrl::CTreeItem *CExportCompetition::AddCourse(const std::string &name, const std::string &codes,
                                                         const std::string &countedLegs,
                                                         const std::string &length)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(Cp1252(name));
    data->SetCourseCodes(codes);
    data->SetCountedLegs(countedLegs);
    data->SetCourseLength(length);
    return grid.InsertRootItem(std::move(data));
}

void CExportCompetition::AddCompetitor(CSuperGridCtrl::CTreeItem *course, const Competitor &competitor)
{
    // The counter keeps the keys apart; emplace below would leave an existing entry as it was, and
    // two rows would share one person.
    const std::string key = "key-" + std::to_string(m_nextKey++);
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(competitor.card);
    data->AddSubItemText(Cp1252(competitor.name));
    data->AddSubItemText(Cp1252(competitor.club));
    data->AddSubItemText(Cp1252(competitor.result));
    data->SetKey(key);
    data->SetStartTime(competitor.start);
    grid.InsertItem(course, std::move(data));
    CPerson person;
    person.SetName(Cp1252(competitor.name));
    person.SetPunches(competitor.punches);
    persons.emplace(key, person);
}

void CExportCompetition::AddPreEntered(const std::string &card, const std::string &name,
                                       const std::string &club, const std::string &course,
                                       const std::string &start)
{
    preEntered.Insert(new CBEnnakkoonSyotettyjenSolmu(card, Cp1252(name), Cp1252(club), Cp1252(course), start,
                                                      0, 1, 0, ""));
}

const CPerson *CExportCompetition::FindPerson(const std::string &key) const
{
    const auto found = persons.find(key);
    return found != persons.end() ? &found->second : nullptr;
}

std::string CExportCompetition::Cp1252(const std::string &utf8)
{
    // Bytes below 0x20 and 0x80 pass as they are, so that the tests can hold them.
    std::string text;
    std::size_t plainStart = 0;
    // Runs one step past the last byte so that the final plain piece is converted too. "Merkki
    // \x80uro" gives the piece "Merkki ", the raw byte and the piece "uro".
    for (std::size_t index = 0; index <= utf8.size(); ++index) {
        const bool raw = index < utf8.size() && (static_cast<unsigned char>(utf8[index]) < 0x20 ||
                                                 static_cast<unsigned char>(utf8[index]) == 0x80);
        if (!raw && index < utf8.size())
            continue;
        // Plain pieces are converted whole, so the bytes of a letter such as ä stay together. A
        // lone 0x80 is not valid UTF-8 and would not survive fromUtf8, hence the separate path for
        // it.
        text += ToCp1252(QString::fromUtf8(utf8.substr(plainStart, index - plainStart).c_str()));
        if (raw)
            text += utf8[index];
        plainStart = index + 1;
    }
    return text;
}
