/*
 * Shows progress during work that occupies the user-interface thread, by handling pending events
 * inside several of the progress calls. Create disables the owner and builds the window, which
 * first appears when the message posted by OnInitDialog is handled; DestroyWindow undoes both. The
 * bounds and the step are kept in members, so they can be set before there is a window. Cancelling
 * only raises a flag, which the working code has to poll with CheckCancelButton.
 */
#include "ui/ProgressDlg.h"

#include "platform/Messages.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"
#include "texts/LanguageString.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Bounds keep their low 16 bits only: 70000 becomes 4464.
constexpr int BAR_BOUND_MASK = 0xFFFF;
constexpr int CANCEL_TEXT_ID = 63130;

// The dialog window: Esc and the close button only raise the cancel request.
class ProgressWindow : public QDialog
{
public:
    explicit ProgressWindow(std::function<void()> onCancel)
        : m_onCancel(std::move(onCancel))
    {
    }

    // QDialog's own reject would hide the window; without that call it stays up while the work
    // goes on.
    void reject() override { m_onCancel(); }

protected:
    bool event(QEvent *event) override
    {
        WindowMessage *message = WindowMessage::From(event);
        if (message && message->Message() == WM_PROGRESS_TOPMOST) {
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
            // Changing a window flag hides the window, so it has to be shown after it; this is
            // also its first showing.
            show();
            message->SetResult(1);
            return true;
        }
        return QDialog::event(event);
    }

private:
    std::function<void()> m_onCancel;
};

QWidget *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window) != nullptr)
            return window;
    return nullptr;
}

// Every program that links the progress window shows the core's progress in it.
[[maybe_unused]] const bool kRegisteredAsOpener = (CProgress::SetOpener(&CProgressDlg::OpenWithoutCancel), true);

} // namespace

std::unique_ptr<CProgress> CProgressDlg::OpenWithoutCancel(int captionTextId, bool overMainWindow)
{
    // Widgets need an application object, so a program without one gets no window.
    if (QApplication::instance() == nullptr)
        return nullptr;
    auto dialog = std::make_unique<CProgressDlg>(captionTextId);
    dialog->ShowCancelButton(false);
    dialog->Create(overMainWindow ? MainWindow() : nullptr);
    return dialog;
}

CProgressDlg::CProgressDlg(int captionTextId)
    : m_captionTextId(captionTextId == 0 ? DEFAULT_CAPTION_TEXT_ID : captionTextId)
{
}

CProgressDlg::~CProgressDlg()
{
    if (m_window)
        DestroyWindow();
}

bool CProgressDlg::Create(QWidget *parent)
{
    m_owner = parent ? parent->window() : nullptr;
    // An owner that was already disabled is left alone, so that DestroyWindow does not enable a
    // window that was not disabled here.
    if (m_owner && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_ownerDisabled = 1;
    }
    // No Qt parent: a disabled owner would disable its child windows as well.
    auto window = std::make_unique<ProgressWindow>([this] { OnCancel(); });
    window->setWindowModality(Qt::NonModal);
    m_statusText = new QLabel(window.get());
    m_controls.Register(STATUS_TEXT_ID, m_statusText);
    m_statusText->setMinimumWidth(280);
    m_progressBar = new QProgressBar(window.get());
    m_controls.Register(PROGRESS_BAR_ID, m_progressBar);
    m_progressBar->setTextVisible(false);
    m_cancelButton = new QPushButton(window.get());
    m_controls.Register(CANCEL_ID, m_cancelButton);
    m_cancelButton->setText(ToQString(LoadLanguageString(CANCEL_TEXT_ID)));
    QObject::connect(m_cancelButton, &QPushButton::clicked, [this] { OnCancel(); });
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(m_statusText);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    m_window = std::move(window);
    OnInitDialog();
    return true;
}

void CProgressDlg::OnInitDialog()
{
    m_progressBar->setRange(m_lower, m_upper);
    m_position = m_lower;
    m_progressBar->setValue(m_position);
    m_window->setWindowTitle(ToQString(LoadLanguageString(m_captionTextId)));
    m_cancelButton->setVisible(m_showCancel);
    PostMessage(m_window.get(), WM_PROGRESS_TOPMOST);
}

void CProgressDlg::DestroyWindow()
{
    if (m_ownerDisabled && m_owner)
        m_owner->setEnabled(true);
    m_ownerDisabled = 0;
    // The controls are children of the window and go with it, so the pointers are cleared first;
    // later calls then skip them.
    m_progressBar = nullptr;
    m_statusText = nullptr;
    m_cancelButton = nullptr;
    m_window.reset();
}

QDialog *CProgressDlg::Window() const
{
    return m_window.get();
}

void CProgressDlg::SetStatus(const std::string &text)
{
    if (m_statusText)
        m_statusText->setText(ToQString(text));
}

void CProgressDlg::SetCancelButtonText(const std::string &text)
{
    if (m_cancelButton)
        m_cancelButton->setText(ToQString(text));
}

void CProgressDlg::ShowCancelButton(bool show)
{
    m_showCancel = show;
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_lower = lower & BAR_BOUND_MASK;
    m_upper = upper & BAR_BOUND_MASK;
    if (m_progressBar) {
        m_progressBar->setRange(m_lower, m_upper);
        MoveBar(m_position);
    }
}

void CProgressDlg::SetStep(int step)
{
    m_step = step;
}

void CProgressDlg::SetPos(int position)
{
    PumpMessages();
    MoveBar(position);
}

int CProgressDlg::OffsetPos(int change)
{
    PumpMessages();
    // Read after the pump, since a handled event may have moved the bar.
    const int previous = m_position;
    MoveBar(m_position + change);
    return previous;
}

void CProgressDlg::StepIt()
{
    PumpMessages();
    // With a range of 0 to 100 and a step of 10, 95 goes to 105 and wraps to 5, while exactly 100
    // is still shown.
    int next = m_position + m_step;
    // Past the upper bound the bar starts over from the lower one.
    if (next > m_upper && m_upper > m_lower)
        next = m_lower + (next - m_lower) % (m_upper - m_lower);
    MoveBar(next);
}

void CProgressDlg::MoveBar(int position)
{
    // clamp needs its low bound not above its high one; with reversed bounds the position stays at
    // the lower.
    m_position = std::clamp(position, m_lower, std::max(m_lower, m_upper));
    if (m_progressBar)
        m_progressBar->setValue(m_position);
}

bool CProgressDlg::CheckCancelButton()
{
    PumpMessages();
    const bool cancelled = m_cancelFlag != 0;
    // Clearing the flag means a request is reported once, so the caller has to remember the
    // answer.
    m_cancelFlag = 0;
    return cancelled;
}

void CProgressDlg::OnCancel()
{
    m_cancelFlag = 1;
}

void CProgressDlg::PumpMessages()
{
    // Handlers run here in the middle of the caller's work; disabling the owner keeps the user
    // from starting something else in it meanwhile.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
