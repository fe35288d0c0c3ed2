// The statistics dialog and its report grid on a small stored fixture in a real register.
#include "kit/LanguageTexts.h"
#include "kit/OpenDialogs.h"
#include "platform/FixedClock.h"
#include "platform/RecordingShell.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"
#include "texts/LanguageString.h"
#include "ui/reports/EventDlg.h"
#include "ui/reports/StatisticsDlg.h"
#include "ui/reports/StatisticsGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <fstream>
#include <iterator>

namespace {

// Reads the row across the grid's full column count, so a comparison also fails when a column is
// missing or extra.
std::vector<std::string> RowTexts(const CGridCtrl &grid, int row)
{
    std::vector<std::string> texts;
    for (int column = 0; column < grid.GetColumnCount(); ++column)
        texts.push_back(grid.GetItemText(row, column));
    return texts;
}

using Texts = std::vector<std::string>;

// Dialog captions and control texts from the built-in language texts, as the program has them.
class BuiltinTexts
{
public:
    // The text source is shared by the whole program, so it is set for the lifetime of this object
    // and cleared again by the destructor.
    BuiltinTexts() { LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); }); }
    ~BuiltinTexts() { LanguageTexts::SetSource({}); }
};

// Stores two clubs, five persons and four events, then opens the dialog on the year 2024. Two of
// the events are meant to show up in that range. The other two test what is left out: one took
// place in 2023, and the other loses its single participant when that person is deleted.
class StatisticsDlgTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        CDatabaseHandler database;
        database.AddPendingClub(CClub("", "KR", "Kalevan Rasti", "FIN", "HS"));
        database.AddPendingClub(CClub("", "HS", "Helsingin Suunnistajat", "FIN", "HS"));
        // The 2 is not a count of the queued items: AddPerson and AddEvent queue one item each and
        // expect 2 as well.
        ASSERT_EQ(database.InsertPending(), 2);
        const std::string kr = ClubId("KR"), hs = ClubId("HS");
        // The summary counts type 3 as a man, 1 as a woman, 4 as a boy and 2 as a girl, so each of
        // its four groups has one person here.
        matti = AddPerson("Virtanen Matti", "3", kr);
        kaisa = AddPerson("Salo Kaisa", "1", kr);
        pekka = AddPerson("Poika Pekka", "4", hs);
        tiina = AddPerson("Tytt\xf6 Tiina", "2", hs);
        const CPerson gone = AddPerson("Lahti Lauri", "3", hs);
        spring = AddEvent("20240501", "Kev\xe4trastit", "KR", {matti, kaisa, pekka});
        AddEvent("20240303", "Poistetut", "HS", {gone});
        autumn = AddEvent("20240910", "Syysrastit", "", {matti, tiina});
        AddEvent("20230910", "Viime vuosi", "", {matti});
        // Deleted after the events are stored. The event "Poistetut" stays in the event table
        // without a participant, which is why the delete tests still count four events.
        ASSERT_EQ(database.DeletePerson({std::stoi(gone.GetId())}), 4);
        dialog.show();
        // The date fields start on the day of the fixed clock, so the range has to be widened
        // before a search can find the events.
        dialog.Control<QDateEdit>(CStatisticsDlg::kFromDateId)->setDate(QDate(2024, 1, 1));
        dialog.Control<QDateEdit>(CStatisticsDlg::kToDateId)->setDate(QDate(2024, 12, 31));
    }

    std::string ClubId(const std::string &acronym)
    {
        return QueryText("select clubid from club where acronym = '" + acronym + "'");
    }

    // Stores one person and returns it with the id given by the register, because an event needs
    // that id to link its participants.
    CPerson AddPerson(const std::string &name, const std::string &type, const std::string &clubId)
    {
        CDatabaseHandler database;
        database.AddPendingPerson(CPerson("", "", "", name, "1990", "", type, 0, 0, CClub(clubId, "", "", "", "")));
        EXPECT_EQ(database.InsertPending(), 2);
        int id = 0;
        // Must follow directly after the insert, as it asks for the newest person.
        database.GetLastPersonId(id);
        return CPerson(std::to_string(id), "", "", name, "1990", "", type, 0, 0, CClub(clubId, "", "", "", ""));
    }

    // Stores the event with its participants and returns the new id, which the tests use to find
    // the event's rows.
    int AddEvent(const std::string &date, const std::string &name, const std::string &organizer,
                 const std::vector<CPerson> &participants)
    {
        CEvent event(0, date, name, organizer);
        for (const CPerson &participant : participants)
            event.AddParticipant(participant);
        CDatabaseHandler database;
        database.AddPendingEvent(event);
        EXPECT_EQ(database.InsertPending(), 2);
        int id = 0;
        database.GetLastEventId(id);
        return id;
    }

    // Looks for the common button base class, so it works for push buttons and radio buttons
    // alike.
    void Click(int id) { dialog.Control<QAbstractButton>(id)->click(); }
    CStatisticsGrid &Grid() { return *dialog.GetGrid(); }
    // Selects the full width of the row. The first column matters, since its cell holds the event
    // id.
    void SelectRow(int row) { Grid().SetSelectedRange(row, 0, row, Grid().GetColumnCount() - 1); }
    std::vector<std::string> MessageTexts()
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    // Members are built in this order and destroyed in reverse, so the texts and the clock are in
    // place before the dialog is built and outlive it.
    BuiltinTexts texts;
    FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(12, 0))};
    CStatisticsDlg dialog;
    CPerson matti, kaisa, pekka, tiina;
    int spring = 0, autumn = 0;
};

// Uses a dialog of its own, because SetUp has already changed the dates of the shared one.
TEST_F(StatisticsDlgTest, OpensWithTodayEveryCategoryAndTheSummary)
{
    CStatisticsDlg fresh;
    fresh.show();
    EXPECT_EQ(fresh.GetWindowText(), "Tilastot");
    EXPECT_EQ(fresh.Control<QDateEdit>(CStatisticsDlg::kFromDateId)->date(), QDate(2024, 6, 15));
    EXPECT_TRUE(fresh.IsDlgButtonChecked(CStatisticsDlg::kSummaryRadioId));
    // The six check boxes of the summary categories. Each one adds a column to the summary.
    for (int id : {1106, 1107, 1108, 1109, 1110, 1114})
        EXPECT_TRUE(fresh.IsDlgButtonChecked(id)) << id;
    EXPECT_EQ(fresh.GetDlgItemText(1106), "Eri henkil\xf6it\xe4");
    EXPECT_EQ(fresh.GetDlgItemText(CStatisticsDlg::kPersonRadioId), "Henkil\xf6tilasto");
    EXPECT_EQ(fresh.GetDlgItemText(IDOK), "Poistu");
    EXPECT_EQ(fresh.Control<QSpinBox>(CStatisticsDlg::kMinimumSpinId)->maximum(), 999);
    EXPECT_NE(fresh.GetDlgItem(CStatisticsDlg::kMinimumEditId), nullptr);
}

// The totals row adds up the groups but counts persons and clubs once each. The events have 3 and
// 2 persons, yet the total is 4 because Matti was at both; the clubs are 2 and 2, and their total
// is 2.
TEST_F(StatisticsDlgTest, SummaryCountsEachEventAndTotalsDistinctPersons)
{
    Click(CStatisticsDlg::kSearchId);
    ASSERT_EQ(Grid().GetRowCount(), 4) << "headings, two events, totals; the event of deleted persons is gone";
    EXPECT_EQ(RowTexts(Grid(), 0), (Texts{"P\xe4iv\xe4m\xe4\xe4r\xe4", "Tapahtuma", "J\xe4rjest\xe4j\xe4", "Miehi\xe4",
                                          "Naisia", "Poikia", "Tytt\xf6j\xe4", "Eri henkil\xf6it\xe4", "Eri seuroja"}));
    // Matti and Kaisa belong to KR and Pekka to HS, which makes three persons from two clubs.
    EXPECT_EQ(RowTexts(Grid(), 1), (Texts{"01.05.2024", "Kev\xe4trastit", "KR", "1", "1", "1", "0", "3", "2"}));
    EXPECT_EQ(RowTexts(Grid(), 2), (Texts{"10.09.2024", "Syysrastit", "", "1", "0", "0", "1", "2", "2"}));
    EXPECT_EQ(RowTexts(Grid(), 3), (Texts{"", "", "Yhteens\xe4", "2", "1", "1", "1", "4", "2"}))
        << "Matti counts twice among the men, once among the persons";
    // The first cell of an event row carries the event id.
    EXPECT_EQ(Grid().GetItemData(1, 0), spring);
    EXPECT_EQ(Grid().GetItemData(2, 0), autumn);
    for (int column = 0; column < Grid().GetColumnCount(); ++column)
        EXPECT_EQ(Grid().GetItemBkColour(3, column), CStatisticsGrid::kTotalsColour);
}

// Nine columns less the six categories leave the date, name and organizer. The totals row then has
// its label and no numbers.
TEST_F(StatisticsDlgTest, SummaryWithoutCategoriesKeepsTheEventColumns)
{
    for (int id : {1106, 1107, 1108, 1109, 1110, 1114})
        dialog.CheckDlgButton(id, false);
    Click(CStatisticsDlg::kSearchId);
    ASSERT_EQ(Grid().GetColumnCount(), 3);
    EXPECT_EQ(RowTexts(Grid(), 3), (Texts{"", "", "Yhteens\xe4"}));
}

TEST_F(StatisticsDlgTest, EmptyRangeTellsSoInTheSummaryOnly)
{
    // The end stays at 31 December 2024, so with this start no date can lie in the range.
    dialog.Control<QDateEdit>(CStatisticsDlg::kFromDateId)->setDate(QDate(2025, 1, 1));
    Click(CStatisticsDlg::kSearchId);
    EXPECT_EQ(MessageTexts(), Texts{"Ei tapahtumia valitulla aikav\xe4lill\xe4."});
    // An empty result leaves no rows at all, not even the headings.
    EXPECT_EQ(Grid().GetRowCount(), 0);

    Click(CStatisticsDlg::kPersonRadioId);
    Click(CStatisticsDlg::kSearchId);
    // The one message is still that of the summary search above.
    EXPECT_EQ(prompts.Messages().size(), 1u) << "the per-person view says nothing";
    EXPECT_EQ(Grid().GetRowCount(), 0);
}

// The minimum counts the events within the range. Matti has two in 2024 and one in 2023, so a
// minimum of 3 lists nobody. Minimum 0 gives the same list as 1.
TEST_F(StatisticsDlgTest, PersonViewListsPersonsWithAtLeastTheMinimum)
{
    struct Case
    {
        int minimum;
        Texts names;
    };
    const Case cases[] = {
        {0, {"Poika Pekka", "Salo Kaisa", "Tytt\xf6 Tiina", "Virtanen Matti"}},
        {1, {"Poika Pekka", "Salo Kaisa", "Tytt\xf6 Tiina", "Virtanen Matti"}},
        {2, {"Virtanen Matti"}},
        {3, {}},
    };
    Click(CStatisticsDlg::kPersonRadioId);
    // The category check boxes belong to the summary and are hidden in this view.
    EXPECT_FALSE(dialog.GetDlgItem(1107)->isVisible());
    for (const Case &test : cases) {
        dialog.Control<QSpinBox>(CStatisticsDlg::kMinimumSpinId)->setValue(test.minimum);
        Click(CStatisticsDlg::kSearchId);
        Texts names;
        for (int row = 1; row < Grid().GetRowCount(); ++row)
            names.push_back(Grid().GetItemText(row, 0));
        EXPECT_EQ(names, test.names) << "minimum " << test.minimum;
    }
    // Read after the search with minimum 3, so the headings stay even when no person qualifies.
    EXPECT_EQ(RowTexts(Grid(), 0), (Texts{"Nimi", "M\xe4\xe4r\xe4"}));
}

// The spin box and the remembered minimum swap values at each click, also when the radio is
// already chosen. Traced: 5 is shown and 0 remembered, the click makes it 0 and 5; after 2 is
// entered, the next click makes it 5 and 2.
TEST_F(StatisticsDlgTest, PersonRadioExchangesTheMinimumAtEachClick)
{
    QSpinBox &spin = *dialog.Control<QSpinBox>(CStatisticsDlg::kMinimumSpinId);
    spin.setValue(5);
    Click(CStatisticsDlg::kPersonRadioId);
    EXPECT_EQ(spin.value(), 0);
    EXPECT_EQ(dialog.GetRememberedMinimum(), 5);
    spin.setValue(2);
    Click(CStatisticsDlg::kPersonRadioId);
    EXPECT_EQ(spin.value(), 5);
    EXPECT_EQ(dialog.GetRememberedMinimum(), 2);
    Click(CStatisticsDlg::kSummaryRadioId);
    EXPECT_EQ(spin.value(), 5) << "the summary radio exchanges nothing";
    EXPECT_TRUE(dialog.GetDlgItem(1107)->isVisible());
}

TEST_F(StatisticsDlgTest, HeadingClicksSortOnlyThePersonView)
{
    Click(CStatisticsDlg::kSearchId);
    // In the summary the click must leave the rows in date order.
    Grid().OnHeaderClicked(1);
    EXPECT_EQ(Grid().GetItemText(1, 1), "Kev\xe4trastit") << "the summary keeps its order";

    Click(CStatisticsDlg::kPersonRadioId);
    Click(CStatisticsDlg::kSearchId);
    // The search has already sorted by name in ascending order, so this click turns the order
    // round and Virtanen comes first.
    Grid().OnHeaderClicked(0);
    EXPECT_EQ(Grid().GetItemText(1, 0), "Virtanen Matti") << "a second click on the sorted name column reverses";
    Grid().OnHeaderClicked(1);
    // The counts are 1, 1, 1 and 2, which puts Matti in the last row, and one more click brings
    // him to the top.
    EXPECT_EQ(Grid().GetItemText(4, 0), "Virtanen Matti") << "by count, ascending";
    Grid().OnHeaderClicked(1);
    EXPECT_EQ(Grid().GetItemText(1, 0), "Virtanen Matti");
}

TEST_F(StatisticsDlgTest, DeleteNeedsAnEventRowAndAYes)
{
    Click(CStatisticsDlg::kSearchId);
    // For -1 nothing is selected, as the grid has just been filled.
    for (int row : {-1, 0, 3}) {
        if (row >= 0)
            SelectRow(row);
        Click(CStatisticsDlg::kDeleteId);
    }
    // Built with parentheses, so the vector holds the same text three times. A confirmation
    // question would add a further entry and break the comparison.
    EXPECT_EQ(MessageTexts(), Texts(3, "Valitse tapahtuma.")) << "nothing, the headings and the totals row";

    SelectRow(2);
    prompts.QueueAnswer(IDNO);
    Click(CStatisticsDlg::kDeleteId);
    // All four stored events count here, including the one from 2023 and the one without
    // participants.
    EXPECT_EQ(QueryInt("select count(*) from event"), 4);

    SelectRow(2);
    prompts.QueueAnswer(IDYES);
    Click(CStatisticsDlg::kDeleteId);
    EXPECT_EQ(QueryInt("select count(*) from event where eventid = " + std::to_string(autumn)), 0);
    // The participations must go together with the event.
    EXPECT_EQ(QueryInt("select count(*) from eventresult where eventid = " + std::to_string(autumn)), 0);
    // The headings, the spring event and the totals remain.
    EXPECT_EQ(Grid().GetRowCount(), 3) << "searched again";
    // The type combines button and icon flags, so the icon bit is masked out before the
    // comparison.
    EXPECT_EQ(prompts.Messages().back().type & MB_ICONQUESTION, MB_ICONQUESTION);
}

TEST_F(StatisticsDlgTest, DeleteInThePersonViewRemovesNothing)
{
    Click(CStatisticsDlg::kPersonRadioId);
    Click(CStatisticsDlg::kSearchId);
    SelectRow(1);
    // A yes is ready, so a question asked here by mistake would be answered and the delete would
    // go on. The single message shows that it is not asked.
    prompts.QueueAnswer(IDYES);
    Click(CStatisticsDlg::kDeleteId);
    EXPECT_EQ(MessageTexts(), Texts{"Valitse tapahtuma."});
    EXPECT_EQ(QueryInt("select count(*) from event"), 4);
}

// Saving an edit must leave the participants linked to the event, so the test counts the event's
// two result rows afterwards.
TEST_F(StatisticsDlgTest, EditChangesOnlyDateNameAndOrganizer)
{
    Click(CStatisticsDlg::kSearchId);
    SelectRow(2);
    // Has to be armed before the edit button is clicked, because the event dialog opens and closes
    // within that click.
    WhenDialogOpens(CEventDlg::kDialogId, [](CNewDialog &eventDialog) {
        EXPECT_EQ(eventDialog.GetWindowText(), "Tapahtuman muokkaus");
        EXPECT_EQ(eventDialog.GetDlgItemText(CEventDlg::kNameId), "Syysrastit");
        EXPECT_EQ(eventDialog.Control<QDateEdit>(CEventDlg::kDateId)->date(), QDate(2024, 9, 10));
        eventDialog.SetDlgItemText(CEventDlg::kNameId, "Syysrastit II");
        eventDialog.SetDlgItemText(CEventDlg::kOrganizerId, "HS");
        eventDialog.Control<QDateEdit>(CEventDlg::kDateId)->setDate(QDate(2024, 9, 11));
        eventDialog.Control<QPushButton>(IDOK)->click();
    });
    Click(CStatisticsDlg::kEditId);
    EXPECT_EQ(QueryRows("select eventdate, name, organizer from event where eventid = " + std::to_string(autumn)),
              Texts{"2024-09-11|Syysrastit II|HS"});
    EXPECT_EQ(QueryInt("select count(*) from eventresult where eventid = " + std::to_string(autumn)), 2);
    // The new date, 11 September, is still later than the spring event, so the row keeps its
    // place.
    EXPECT_EQ(RowTexts(Grid(), 2)[1], "Syysrastit II") << "searched again";
}

TEST_F(StatisticsDlgTest, EditOfTheTotalsRowOrADamagedDateAsksForAnEvent)
{
    Click(CStatisticsDlg::kSearchId);
    SelectRow(3);
    Click(CStatisticsDlg::kEditId);
    // The grid shows dates with leading zeros, as in 01.05.2024. This text lacks them and is not
    // accepted as a date, so the row no longer counts as an event.
    Grid().SetItemText(1, 0, "1.5.2024");
    SelectRow(1);
    Click(CStatisticsDlg::kEditId);
    EXPECT_EQ(MessageTexts(), Texts(2, "Valitse tapahtuma."));
    EXPECT_EQ(FindOpenDialog(CEventDlg::kDialogId), nullptr);
}

TEST_F(StatisticsDlgTest, SavedReportHasEveryCellFollowedByAComma)
{
    // Nothing has been searched yet, so the grid is empty and no file dialog opens.
    Click(CStatisticsDlg::kSaveToFileId);
    EXPECT_EQ(MessageTexts(), Texts{"Ei tulostettavaa."});

    Click(CStatisticsDlg::kSearchId);
    // A comma and quotes in one cell force the report to put the cell in quotes and to double the
    // quotes inside it.
    Grid().SetItemText(1, 1, "Rastit, \"kev\xe4t\"");
    // The folder name contains .txt but the file name has no extension. The ending has to be
    // judged by the file name alone, so .txt is added.
    const std::string path = folder.filePath("a.txt.d/report").toStdString();
    QDir().mkpath(folder.filePath("a.txt.d"));
    prompts.QueueFile(path);
    Click(CStatisticsDlg::kSaveToFileId);
    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    EXPECT_TRUE(prompts.FileDialogs()[0].overwritePrompt);
    EXPECT_EQ(prompts.FileDialogs()[0].filter, "Tekstitiedostot (*.txt) |*.txt||");
    std::ifstream file(path + ".txt", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The last cell of a line gets its comma too, an empty cell leaves just the comma, and lines
    // end with \r\n. The totals line begins with two commas for its empty date and name.
    EXPECT_EQ(written, "P\xe4iv\xe4m\xe4\xe4r\xe4,Tapahtuma,J\xe4rjest\xe4j\xe4,Miehi\xe4,Naisia,Poikia,Tytt\xf6j\xe4,"
                       "Eri henkil\xf6it\xe4,Eri seuroja,\r\n"
                       "01.05.2024,\"Rastit, \"\"kev\xe4t\"\"\",KR,1,1,1,0,3,2,\r\n"
                       "10.09.2024,Syysrastit,,1,0,0,1,2,2,\r\n"
                       ",,Yhteens\xe4,2,1,1,1,4,2,\r\n");

    // The folder "missing" is not created, so the file can't be opened and the message names the
    // path on its second line.
    prompts.QueueFile(folder.filePath("missing/report.txt").toStdString());
    Click(CStatisticsDlg::kSaveToFileId);
    EXPECT_EQ(MessageTexts().back(), "Tiedostoon tallennus ep\xe4onnistui.\n" +
                                         folder.filePath("missing/report.txt").toStdString());
}

TEST_F(StatisticsDlgTest, PrintsTheGridAsATextPage)
{
    // Must exist before the print button is clicked, so that it receives the page instead of a
    // real printer.
    RecordingShell shell;
    Click(CStatisticsDlg::kPrintId);
    EXPECT_EQ(MessageTexts(), Texts{"Ei tulostettavaa."});
    EXPECT_TRUE(shell.Printed().empty());

    Click(CStatisticsDlg::kPersonRadioId);
    Click(CStatisticsDlg::kSearchId);
    Click(CStatisticsDlg::kPrintId);
    ASSERT_EQ(shell.Printed().size(), 1u);
    std::ifstream file(shell.Printed()[0], std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The first column is as wide as its longest text plus two spaces: "Virtanen Matti" has 14
    // characters, so the counts start after 16.
    EXPECT_EQ(page, "Nimi            M\xe4\xe4r\xe4\r\n"
                    "Poika Pekka     1\r\n"
                    "Salo Kaisa      1\r\n"
                    "Tytt\xf6 Tiina     1\r\n"
                    "Virtanen Matti  2\r\n");
}

// Has no dialog member: the test builds its own after the texts and the clock are in place.
class EventDlgTest : public RegisterFixture
{
protected:
    BuiltinTexts texts;
    FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(18, 30))};
};

TEST_F(EventDlgTest, NewEventStartsTodayAndNeedsAName)
{
    CEventDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetWindowText(), "Tapahtuman lis\xe4ys");
    EXPECT_EQ(dialog.GetDlgItemText(CEventDlg::kGroupId), "Tapahtuman tiedot");
    EXPECT_EQ(dialog.Control<QDateEdit>(CEventDlg::kDateId)->date(), QDate(2024, 6, 15));
    EXPECT_EQ(dialog.Control<QLineEdit>(CEventDlg::kNameId)->maxLength(), 50);
    EXPECT_EQ(dialog.Control<QLineEdit>(CEventDlg::kOrganizerId)->maxLength(), 30);
    // With an empty name OK must show the message and keep the dialog open, so that the input can
    // be completed.
    dialog.Control<QPushButton>(IDOK)->click();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Sy\xf6t\xe4 tapahtumalle nimi.");
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetDlgItemText(CEventDlg::kNameId, "Iltarastit");
    dialog.Control<QPushButton>(IDOK)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetName(), "Iltarastit");
    // The organizer may stay empty; the name alone is required.
    EXPECT_EQ(dialog.GetOrganizer(), "");
}

} // namespace
