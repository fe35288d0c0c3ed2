#pragma once

#include "kit/CommandRouter.h"
#include "kit/ControlRegistry.h"
#include "platform/WindowMessage.h"

#include <QMainWindow>

#include <map>
#include <string>
#include <vector>

class QLabel;

// The base of the main window: child windows registered under their control ids, a status bar of
// panes named by their indicator ids, the window's command router, and closing through OnClose.
class CNewFrameWnd : public QMainWindow
{
public:
    // The message pane of the status bar.
    static constexpr int ID_MESSAGE_PANE = 0;

    explicit CNewFrameWnd(QWidget *parent = nullptr);

    CommandRouter &Commands() { return m_commands; }

    void RegisterControl(int id, QWidget *control);
    QWidget *GetDlgItem(int id) const;

    void SetWindowText(const std::string &text);
    std::string GetWindowText() const;

    // The status bar: the message pane, then one pane per indicator id, each wide enough for its
    // sizing text.
    struct Indicator
    {
        int id;
        std::string sizingText;
    };
    void CreateStatusBar(const std::vector<Indicator> &indicators);
    void SetPaneText(int paneId, const std::string &text);
    std::string GetPaneText(int paneId) const;

protected:
    // A window message posted or sent to this window (platform/WindowMessage.h); the default
    // ignores it.
    virtual void OnWindowMessage(WindowMessage &message);
    void customEvent(QEvent *event) override;
    // Called when the window is asked to close (close(), the window manager); the default lets it
    // close. An override that does not call it keeps the window open.
    virtual void OnClose();
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *Pane(int paneId) const;

    CommandRouter m_commands;
    ControlRegistry m_controls;
    std::map<int, QLabel *> m_panes;
    bool m_closeAccepted = false;
};
