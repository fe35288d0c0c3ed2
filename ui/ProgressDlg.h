#pragma once

#include "kit/ControlRegistry.h"
#include "platform/Progress.h"

#include <QPointer>

#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The small modeless window with a status text, a progress bar and an optional Cancel button that
// long operations on the user-interface thread show. It disables the window that owns it while it
// exists, and every progress call first handles the thread's pending events.
class CProgressDlg : public CProgress
{
public:
    static constexpr int CANCEL_ID = 2;
    static constexpr int PROGRESS_BAR_ID = 1003;
    static constexpr int STATUS_TEXT_ID = 1005;
    static constexpr int DEFAULT_CAPTION_TEXT_ID = 105;

    explicit CProgressDlg(int captionTextId = 0);
    ~CProgressDlg() override;

    // Created, without Cancel, over the main window when asked (else ownerless), from position 0.
    static std::unique_ptr<CProgress> OpenWithoutCancel(int captionTextId, bool overMainWindow);

    bool Create(QWidget *parent);
    void DestroyWindow();
    QDialog *Window() const;

    void SetStatus(const std::string &text) override;
    void SetCancelButtonText(const std::string &text);
    // Takes effect when the window is created.
    void ShowCancelButton(bool show);
    void SetRange(int lower, int upper) override;
    void SetStep(int step) override;
    void SetPos(int position) override;
    int OffsetPos(int change);
    void StepIt() override;
    bool CheckCancelButton() override;
    void OnCancel();
    void PumpMessages();

private:
    void OnInitDialog();
    void MoveBar(int position);

    ControlRegistry m_controls;
    QPointer<QWidget> m_owner;
    std::unique_ptr<QDialog> m_window;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_statusText = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_showCancel = true;
    int m_captionTextId;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_position = 0;
    int m_cancelFlag = 0;
    int m_ownerDisabled = 0;
};
