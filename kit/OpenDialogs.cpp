/*
 * Finds a visible dialog by scanning the application's top-level windows, and polls that search
 * with a timer to act on a dialog once it opens.
 */
#include "kit/OpenDialogs.h"

#include "kit/NewDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

CNewDialog *FindOpenDialog(int dialogId)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = dynamic_cast<CNewDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->DialogId() == dialogId)
            return dialog;
    }
    return nullptr;
}

void WhenDialogOpens(int dialogId, std::function<void(CNewDialog &dialog)> action, int timeoutMilliseconds)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        CNewDialog *dialog = FindOpenDialog(dialogId);
        if (!dialog && elapsed->elapsed() < timeoutMilliseconds)
            return;
        // The timer stops before the action, which may run an event loop of its own where another
        // tick would repeat it. After a timeout the timer goes away without running the action.
        poll->stop();
        poll->deleteLater();
        if (dialog)
            action(*dialog);
    });
    poll->start(5);
}
