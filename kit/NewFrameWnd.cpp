/*
 * Gives a main window id-based access to its child controls and status panes, and routes closing
 * and posted messages to virtual handlers. CreateStatusBar enters its labels both in the pane map,
 * which the pane text methods use, and in the control registry, so GetDlgItem can look them up
 * too. The pane methods take cp1252 text and convert it.
 */
#include "kit/NewFrameWnd.h"

#include "platform/TextConversion.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

CNewFrameWnd::CNewFrameWnd(QWidget *parent) : QMainWindow(parent), m_commands(this) {}

void CNewFrameWnd::RegisterControl(int id, QWidget *control)
{
    m_controls.Register(id, control);
}

QWidget *CNewFrameWnd::GetDlgItem(int id) const
{
    return m_controls.Find(id);
}

void CNewFrameWnd::SetWindowText(const std::string &text)
{
    setWindowTitle(ToQString(text));
}

std::string CNewFrameWnd::GetWindowText() const
{
    return ToCp1252(windowTitle());
}

void CNewFrameWnd::CreateStatusBar(const std::vector<Indicator> &indicators)
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    auto *messagePane = new QLabel(bar);
    // Stretch 1 gives the message pane the spare width, while the permanent indicator panes stay
    // at the right end.
    bar->addWidget(messagePane, 1);
    m_panes[ID_MESSAGE_PANE] = messagePane;
    RegisterControl(ID_MESSAGE_PANE, messagePane);
    for (const Indicator &indicator : indicators) {
        auto *pane = new QLabel(ToQString(indicator.sizingText), bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // The label still holds its sizing text here, so its size hint becomes the minimum width
        // and a shorter text later does not shrink the pane. The sizing text stays visible until
        // SetPaneText replaces it.
        pane->setMinimumWidth(pane->sizeHint().width());
        bar->addPermanentWidget(pane);
        m_panes[indicator.id] = pane;
        RegisterControl(indicator.id, pane);
    }
}

void CNewFrameWnd::SetPaneText(int paneId, const std::string &text)
{
    if (QLabel *pane = Pane(paneId))
        pane->setText(ToQString(text));
}

std::string CNewFrameWnd::GetPaneText(int paneId) const
{
    const QLabel *pane = Pane(paneId);
    return pane ? ToCp1252(pane->text()) : std::string();
}

QLabel *CNewFrameWnd::Pane(int paneId) const
{
    const auto found = m_panes.find(paneId);
    // An unknown id gives null, which SetPaneText ignores and GetPaneText reads as an empty text.
    return found == m_panes.end() ? nullptr : found->second;
}

void CNewFrameWnd::OnClose()
{
    m_closeAccepted = true;
}

void CNewFrameWnd::closeEvent(QCloseEvent *event)
{
    // The flag is cleared for each request, so an earlier accepted close cannot let this one
    // through when an OnClose override declines.
    m_closeAccepted = false;
    OnClose();
    if (m_closeAccepted)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void CNewFrameWnd::OnWindowMessage(WindowMessage &) {}

void CNewFrameWnd::customEvent(QEvent *event)
{
    if (WindowMessage *message = WindowMessage::From(event))
        OnWindowMessage(*message);
    else
        QMainWindow::customEvent(event);
}
