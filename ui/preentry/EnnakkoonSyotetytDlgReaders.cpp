/*
 * Opens and closes the window's card reader and turns what it reads into edit messages. OpenReader
 * chooses the reader by m_device and leaves the start to a posted message; OnStartTagReader and
 * OnOpenStationHandler hold the starting steps. Badge lines and station records both end as a
 * ReadoutMessage posted with WM_PREENTRY_EDIT. Closing returns m_tagControl and m_stationHandler
 * to null, which the start methods check.
 */
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include "competition/KordaneHandler.h"
#include "competition/ReadoutMessage.h"
#include "competition/ReadoutRecord.h"
#include "components/lomexvqt/VqtIds.h"
#include "platform/Messages.h"
#include "platform/Sleep.h"
#include "platform/WindowMessage.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/HostedControl.h"

#include <QDateTime>
#include <QThread>

#include <iostream>

// The window reads with its own reader while shown: the tag control of device 2 or the punch
// station of device 10; another device has none.

namespace {

constexpr unsigned kReaderWaitMs = 300;
constexpr int kTagReaderDevice = 2;
constexpr int kStationDevice = 10;

// Retries until the post succeeds, giving up the time slice between tries, so it does not return
// before then.
void PostUntilPosted(QObject *receiver, int message)
{
    while (!PostMessage(receiver, message))
        QThread::yieldCurrentThread();
}

} // namespace

void CEnnakkoonSyotetytDlg::OpenReader()
{
    if (m_device == kTagReaderDevice) {
        m_tagControl = m_tagControlMaker ? m_tagControlMaker(this) : nullptr;
        if (!m_tagControl)
            return;
        // The handler captures this, which holds as long as the window owns the control. An event
        // without arguments has no badge line and is ignored.
        m_tagControl->SetEventHandler([this](DispId id, Arguments &arguments) {
            if (id == VqtId::GetNextBadge && !arguments.empty())
                OnGetNextBadge(arguments[0].ToString());
        });
        PostUntilPosted(this, WM_START_TAG_READER);
    } else if (m_device == kStationDevice) {
        PostUntilPosted(this, WM_OPEN_STATION_HANDLER);
    }
}

void CEnnakkoonSyotetytDlg::CloseReader()
{
    if (m_device == kTagReaderDevice)
        CloseTagReader();
    else if (m_device == kStationDevice)
        CloseStation();
}

void CEnnakkoonSyotetytDlg::CloseTagReader()
{
    if (!m_tagControl)
        return;
    // StopComm is sent only after a successful start; if it fails, the error is logged and the
    // control is still released.
    if (m_readerOpen != 0) {
        try {
            m_tagControl->InvokeHelper(VqtId::StopComm, InvokeKind::Method);
        } catch (const AutomationError &error) {
            std::cerr << "Tag reader: " << error.what() << '\n';
        }
        // The wait must stay between StopComm and the reset below, which destroys the control.
        Sleep(kReaderWaitMs);
        m_readerOpen = 0;
    }
    m_tagControl.reset();
}

void CEnnakkoonSyotetytDlg::CloseStation()
{
    if (!m_stationHandler)
        return;
    if (m_stationHandler->IsConnected())
        m_stationHandler->SetPortOpen(false);
    delete m_stationHandler;
    m_stationHandler = nullptr;
}

void CEnnakkoonSyotetytDlg::OnStartTagReader()
{
    // The control can be gone by the time a posted start is handled.
    if (!m_tagControl)
        return;
    try {
        m_tagControl->SetProperty(VqtId::Unit, Variant(static_cast<std::int16_t>(m_device)));
        m_tagControl->SetProperty(VqtId::ComPrt, Variant(static_cast<std::int16_t>(m_serialPort)));
        if (m_readerOpen != 0)
            return;
        // Zero from StartComm means not open, so a later start tries again.
        m_readerOpen = m_tagControl->InvokeHelper(VqtId::StartComm, InvokeKind::Method).ToInteger();
    } catch (const AutomationError &error) {
        std::cerr << "Tag reader: " << error.what() << '\n';
        m_readerOpen = 0;
    }
    Sleep(kReaderWaitMs);
}

void CEnnakkoonSyotetytDlg::OnOpenStationHandler()
{
    if (m_stationHandler)
        return;
    m_stationHandler = new CKordaneHandler(this);
    // Without an owner the handler is dropped and the pointer cleared, which lets a later message
    // try afresh.
    if (!m_stationHandler->SetOwner(this)) {
        delete m_stationHandler;
        m_stationHandler = nullptr;
        return;
    }
    // The port number must be in place before the open message is posted.
    m_stationHandler->SetPort(m_serialPort);
    PostUntilPosted(m_stationHandler, WM_STATION_OPEN);
}

void CEnnakkoonSyotetytDlg::OnGetNextBadge(const std::string &line)
{
    PostMessage(this, WM_PREENTRY_EDIT, std::make_unique<ReadoutMessage>(nullptr, line));
}

void CEnnakkoonSyotetytDlg::OnStationReadout(std::unique_ptr<ReadoutRecord> record)
{
    if (!record)
        return;
    // Format the line before release() empties the pointer; inside the call below, the order of
    // the two arguments would not be guaranteed.
    const std::string line = record->FormatLine(QDateTime::currentDateTime());
    PostMessage(this, WM_PREENTRY_EDIT, std::make_unique<ReadoutMessage>(record.release(), line));
}
