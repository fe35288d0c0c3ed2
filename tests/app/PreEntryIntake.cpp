/*
 * Arms an answer for the manual entry dialog first, then posts the edit message to the window, and
 * keeps the event loop turning until the answer has been given and no modal dialog is left, or
 * until 15 seconds have passed.
 */
#include "tests/app/PreEntryIntake.h"

#include "kit/OpenDialogs.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/WindowMessage.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

bool RunPreEntryIntake(CEnnakkoonSyotetytDlg &window, const std::string &card, const std::string &name,
                       const std::string &club, const std::string &editedCard)
{
    // The flag is shared with the callback, which captures by value and could run after this
    // function has timed out and returned.
    auto answered = std::make_shared<bool>(false);
    WhenDialogOpens(
        CLisaaKasinEnnakkoonDlg::kDialogId,
        [=](CNewDialog &dialog) {
            dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId)
                ->setText(QString::fromStdString(card));
            dialog.Control<QComboBox>(CLisaaKasinEnnakkoonDlg::kNameId)
                ->setEditText(QString::fromStdString(name));
            dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kClubId)
                ->setText(QString::fromStdString(club));
            *answered = true;
            dialog.Control<QPushButton>(IDOK)->click();
        },
        10000);
    if (editedCard.empty())
        PostMessage(&window, WM_PREENTRY_EDIT);
    else
        PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<std::string>(editedCard));
    QElapsedTimer elapsed;
    elapsed.start();
    // The flag is set before OK is clicked, so it alone doesn't prove the dialog closed; a refused
    // OK leaves a modal widget and ends in false.
    while (!(*answered && !QApplication::activeModalWidget()) && elapsed.elapsed() < 15000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return *answered && !QApplication::activeModalWidget();
}
