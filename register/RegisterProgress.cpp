#include "register/RegisterProgress.h"

#include "app/LanguageString.h"
#include "register/RegisterTextIds.h"
#include "ui/ProgressDlg.h"

#include <QApplication>
#include <QMainWindow>

namespace {

QWidget *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window) != nullptr)
            return window;
    return nullptr;
}

} // namespace

CRegisterProgress::CRegisterProgress(bool shown, int statusTextId, int upper, std::optional<int> step)
{
    if (!shown || QApplication::instance() == nullptr)
        return;
    m_dialog = std::make_unique<CProgressDlg>(TEXT_WAIT);
    m_dialog->ShowCancelButton(false);
    m_dialog->Create(MainWindow());
    m_dialog->SetStatus(LoadLanguageString(statusTextId));
    m_dialog->SetRange(0, upper);
    if (step)
        m_dialog->SetStep(*step);
    m_dialog->SetPos(0);
}

CRegisterProgress::~CRegisterProgress() = default;

void CRegisterProgress::Step()
{
    if (m_dialog)
        m_dialog->StepIt();
}
