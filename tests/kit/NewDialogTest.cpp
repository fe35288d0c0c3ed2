/*
 * Runs small dialogs built on CNewDialog and checks their controls, their texts and the ways they
 * end. The sample dialog makes its controls by id in the constructor and fills in the texts in
 * OnInitDialog, which waits for the first show. DoModal blocks until the dialog ends, so the tests
 * queue their clicks and keys before calling it and look at the returned id afterwards. The last
 * test reaches its dialog by id through WhenDialogOpens instead.
 */
#include "kit/LanguageTexts.h"
#include "kit/NewDialog.h"
#include "kit/OpenDialogs.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A dialog like the program's: controls by id, texts applied in OnInitDialog, an OK that can refuse.
class SampleDialog : public CNewDialog
{
public:
    SampleDialog() : CNewDialog(139)
    {
        AddControl<QGroupBox>(1031);
        AddControl<QLabel>(1035);
        AddControl<QLineEdit>(1018);
        AddControl<QCheckBox>(1024);
        AddControl<QPushButton>(IDOK);
        AddControl<QPushButton>(IDCANCEL);
    }

    int initialisations = 0;
    bool refuseOk = false;
    std::string typedInterval;

protected:
    void OnInitDialog() override
    {
        ++initialisations;
        SetCaptionFromText(63342);
        SetDlgItemTextFromText(1031, 63178);
        SetDlgItemTextFromText(1035, 63179);
        SetDlgItemTextFromText(IDOK, 63182);
    }
    void OnOK() override
    {
        // The text is read before the refusal is decided, so a refused OK records it too.
        typedInterval = GetDlgItemText(1018);
        // The base call is what ends the dialog; leaving it out keeps the dialog open.
        if (!refuseOk)
            CNewDialog::OnOK();
    }
};

class NewDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LanguageTexts::SetSource([](int textId) -> std::string {
            switch (textId) {
            case 63342: return "Asetukset";
            case 63178: return "K\xE4ytett\xE4v\xE4 laite";
            case 63179: return "Sarjaportti:";
            case 63182: return "&Hyv\xE4ksy";
            default: return "";
            }
        });
    }
    // The text source is shared by the whole process, so it is cleared for the tests that follow.
    void TearDown() override { LanguageTexts::SetSource({}); }
};

TEST_F(NewDialogTest, ControlsAreFoundByTheirIds)
{
    SampleDialog dialog;
    EXPECT_NE(dialog.Control<QLineEdit>(1018), nullptr);
    // 1024 is a check box, so asking for it as a line edit gives null and not a pointer of the
    // wrong type.
    EXPECT_EQ(dialog.Control<QLineEdit>(1024), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
    EXPECT_EQ(FindControl(&dialog, 1024), dialog.GetDlgItem(1024));
    EXPECT_EQ(ControlId(dialog.GetDlgItem(1035)), 1035);

    dialog.SetDlgItemText(1018, "V\xE4li 5");
    // The dialog's calls use single-byte text while the widget holds Unicode: the byte 0xE4 goes
    // in, the widget shows ä, and the same byte comes back.
    EXPECT_EQ(dialog.Control<QLineEdit>(1018)->text(), QString::fromUtf8("Väli 5"));
    EXPECT_EQ(dialog.GetDlgItemText(1018), "V\xE4li 5");
    dialog.CheckDlgButton(1024, true);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1024));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(4242));
}

TEST_F(NewDialogTest, TextsComeFromLanguageTextsOnceBeforeTheFirstShow)
{
    SampleDialog dialog;
    EXPECT_EQ(dialog.initialisations, 0);
    dialog.show();
    dialog.hide();
    // The second show must not initialise again, which would put the first texts back over
    // anything changed since.
    dialog.show();
    EXPECT_EQ(dialog.initialisations, 1);
    EXPECT_EQ(dialog.GetWindowText(), "Asetukset");
    EXPECT_EQ(dialog.Control<QGroupBox>(1031)->title(), QString::fromUtf8("Käytettävä laite"));
    EXPECT_EQ(dialog.GetDlgItemText(1035), "Sarjaportti:");
    EXPECT_EQ(dialog.Control<QPushButton>(IDOK)->text(), QString::fromUtf8("&Hyväksy"));
}

TEST_F(NewDialogTest, OkAndCancelButtonsEndTheModalRun)
{
    SampleDialog accepted;
    // The timer fires only once DoModal runs its event loop, so the keys and the click reach a
    // dialog that is already open.
    QTimer::singleShot(0, &accepted, [&] {
        QTest::keyClicks(accepted.Control<QLineEdit>(1018), "5");
        accepted.Control<QPushButton>(IDOK)->click();
    });
    EXPECT_EQ(accepted.DoModal(), IDOK);
    EXPECT_EQ(accepted.typedInterval, "5");

    SampleDialog cancelled;
    QTimer::singleShot(0, &cancelled, [&] { cancelled.Control<QPushButton>(IDCANCEL)->click(); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

    SampleDialog escaped;
    QTimer::singleShot(0, &escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); });
    // Escape ends the run with the same id as the cancel button.
    EXPECT_EQ(escaped.DoModal(), IDCANCEL);
}

TEST_F(NewDialogTest, OnOkThatRefusesKeepsTheDialogOpen)
{
    SampleDialog dialog;
    dialog.refuseOk = true;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Control<QPushButton>(IDOK)->click();
        EXPECT_TRUE(dialog.isVisible());
        // OK was refused, so without this call DoModal would not return.
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace

namespace {

class MessageDialog : public CNewDialog
{
public:
    MessageDialog() : CNewDialog(1113) {}
    std::vector<int> messages;

protected:
    // Keeps the message numbers in the order of arrival and does not pass the messages on.
    void OnWindowMessage(WindowMessage &message) override { messages.push_back(message.Message()); }
};

TEST(OpenDialogs, TestAnswersADialogTheProgramRunsModally)
{
    MessageDialog dialog;
    // Registered before DoModal, since no line after that call runs until the dialog has ended.
    WhenDialogOpens(1113, [](CNewDialog &open) {
        PostMessage(&open, WM_USER + 6, 1, 20);
        // The posted message waits in the event queue, so the ending is put off as well to let the
        // message arrive first.
        QTimer::singleShot(0, &open, [&open] { open.EndDialog(IDOK); });
    });
    // The dialog object exists already, but it is not found by its id until it is open.
    EXPECT_EQ(FindOpenDialog(1113), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.messages, std::vector<int>{WM_USER + 6});
}

} // namespace
