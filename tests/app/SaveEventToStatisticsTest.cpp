// Command 30113 stores the competition's register persons as an event of the statistics register.
#include "app/MainFrame.h"
#include "competition/BPersonNode.h"
#include "competition/MainGrid.h"
#include "kit/OpenDialogs.h"
#include "platform/FixedClock.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"
#include "ui/reports/EventDlg.h"

#include <QDateEdit>
#include <QPushButton>

namespace {

constexpr int kSaveEventCommand = 30113;

// Runs the command on a real frame over a register database made for the test. The register is
// created before the frame reads its settings, and one course is added for the competitors to
// join.
class SaveEventToStatisticsTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        frame.InitProgramFolder(folder.path().toStdString() + "/KelvoraLite");
        frame.LoadLanguageStrings();
        frame.InitFromSettings();
        frame.ActivateFrame(false);
        course = frame.GetMainGrid()->AddCourse("H21", "31|", "");
    }

    // The key ties the two places together: the person is stored in the frame under it, and the
    // grid row carries the same key. Distinct cards therefore give distinct entries even for one
    // person.
    void AddCompetitor(const std::string &card, const CPerson &person)
    {
        const std::string key = "key-" + card;
        frame.m_competitorPersons[key] = person;
        frame.GetMainGrid()->AddCompetitor(course, card, "31|", key, {person}, "", "");
    }

    // Must be called before the command, which opens the dialog and waits for it to close.
    void AnswerEventDialog(const std::string &name, const std::string &organizer)
    {
        WhenDialogOpens(CEventDlg::kDialogId, [=](CNewDialog &dialog) {
            dialog.SetDlgItemText(CEventDlg::kNameId, name);
            dialog.SetDlgItemText(CEventDlg::kOrganizerId, organizer);
            // This day differs from the fixed clock's 15 June, so a stored 2024-05-01 can only
            // come from the dialog.
            dialog.Control<QDateEdit>(CEventDlg::kDateId)->setDate(QDate(2024, 5, 1));
            dialog.Control<QPushButton>(IDOK)->click();
        });
    }

    // Declared before the frame, so the fixed time is in force when the frame is built and until
    // it is destroyed.
    FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(12, 0))};
    CMainFrame frame;
    CSuperGridCtrl::CTreeItem *course = nullptr;
};

CPerson Person(const std::string &id, const std::string &name)
{
    return CPerson(id, "", "", name, "", "", "3", 0, 0, CClub("", "KR", "", "", ""));
}

TEST_F(SaveEventToStatisticsTest, StoresEachRegisterPersonOnceWithTheDialogsFields)
{
    CDatabaseHandler database;
    database.AddPendingPerson(Person("", "Virtanen Matti"));
    database.AddPendingPerson(Person("", "Salo Kaisa"));
    ASSERT_EQ(database.InsertPending(), 2);
    // The register assigns the ids on insertion, so they are read back rather than assumed.
    const std::string matti = QueryText("select personid from person where name = 'Virtanen Matti'");
    const std::string kaisa = QueryText("select personid from person where name = 'Salo Kaisa'");
    auto tree = std::make_unique<CBPersonTree>();
    // Kaisa is put in the person cache with her real id, while her competitor below carries -1.
    tree->Insert(new CBPersonNode(Person(kaisa, "Salo Kaisa")));
    frame.m_personCache.SetTree("s", std::move(tree));
    // Four competitors should give two results: 101 and 102 share Matti's id and count once, 103
    // is recognised as Kaisa despite the -1, and 104 matches nobody and is left out.
    AddCompetitor("101", Person(matti, "Virtanen Matti"));
    AddCompetitor("102", Person(matti, "Virtanen Matti"));
    AddCompetitor("103", Person("-1", "Salo Kaisa"));
    AddCompetitor("104", Person("-1", "Outo Olli"));

    AnswerEventDialog("Kev\xe4trastit", "");
    frame.OnCommandRange(kSaveEventCommand);

    // The organizer was left empty in the dialog and is stored as null, not as empty text.
    EXPECT_EQ(QueryRows("select eventdate, name, organizer from event"), std::vector<std::string>{
                                                                            "2024-05-01|Kev\xe4trastit|<null>"});
    EXPECT_EQ(QueryRows("select personid from eventresult order by personid"),
              (std::vector<std::string>{matti, kaisa}));
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(SaveEventToStatisticsTest, NoRegisterPersonStoresNothingAndSaysSo)
{
    // The only competitor has id -1 and no match in the register, so even a fully answered dialog
    // must not create an event.
    AddCompetitor("104", Person("-1", "Outo Olli"));
    AnswerEventDialog("Iltarastit", "OK77");
    frame.OnCommandRange(kSaveEventCommand);
    EXPECT_EQ(QueryInt("select count(*) from event"), 0);
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              "Kukaan kilpailijoista ei ole rekisteriss\xe4: tapahtumaa ei tallennettu.");
}

TEST_F(SaveEventToStatisticsTest, CancelStoresNothing)
{
    AddCompetitor("101", Person("5", "Virtanen Matti"));
    WhenDialogOpens(CEventDlg::kDialogId, [](CNewDialog &dialog) { dialog.Control<QPushButton>(IDCANCEL)->click(); });
    frame.OnCommandRange(kSaveEventCommand);
    EXPECT_EQ(QueryInt("select count(*) from event"), 0);
    // A cancel is silent, unlike the case with no register person, which shows a message.
    EXPECT_EQ(MessageCount(), 0u);
}

} // namespace
