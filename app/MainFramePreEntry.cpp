#include "app/MainFrame.h"

#include "app/VqtReading.h"
#include "competition/KordaneHandler.h"
#include "platform/Sleep.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include <iostream>

namespace {

constexpr unsigned kReaderWaitMs = 300;
constexpr int kTagReaderDevice = 2;
constexpr int kStationDevice = 10;

} // namespace

// The frame's reader pauses while the window reads; the note that it ran stays for the resume.
void CMainFrame::OnPreEnteredWindow()
{
    if (m_device == kTagReaderDevice && m_tagControl) {
        CallStopComm();
        Sleep(kReaderWaitMs);
    } else if (m_device == kStationDevice) {
        CloseStationPort();
    }
    if (!m_preEntryWindow)
        m_preEntryWindow = new CEnnakkoonSyotetytDlg(&m_preEntryLog, *this);
    m_preEntryWindow->m_serialPort = m_comport;
    m_preEntryWindow->m_device = m_device;
    m_preEntryWindow->ShowWindow(CEnnakkoonSyotetytDlg::kShow);
}

// Before the tree goes: no posted edit or server add may reach a deleted tree.
void CMainFrame::DestroyPreEntryWindow()
{
    delete m_preEntryWindow;
    m_preEntryWindow = nullptr;
}

std::unique_ptr<HostedControl> CMainFrame::CreateTagControl(QWidget *parent)
{
    auto control = std::make_unique<CVqtReading>();
    if (!control->Create(parent)) {
        std::cerr << "The tag-reader component cannot be created: " << control->LastError() << '\n';
        return nullptr;
    }
    return control;
}
