/*
 * Runs the controls of the two-computer mode and keeps them in step with m_link, which holds the
 * mode, the address, the port and the started state. A click first copies the controls into the
 * link with ReadRemoteMembers, then acts, and ends in LoadRemoteControls, which sets the buttons
 * from the link. Persons arriving from the other computer come in through OnServerMessage and are
 * passed on to the link.
 */
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include "kit/IpAddressCtrl.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"
#include "preentry/PreEntryTextIds.h"
#include "preentry/socketmsg.pb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void CEnnakkoonSyotetytDlg::ConnectRemote()
{
    m_link.SetPersonWindow(this);
    // Qt emits clicked for a press but not for setChecked, so a state set from code does not run
    // these handlers.
    connect(Control<QRadioButton>(kServerModeId), &QRadioButton::clicked, this, [this] { OnServerMode(); });
    connect(Control<QRadioButton>(kClientModeId), &QRadioButton::clicked, this, [this] { OnClientMode(); });
    connect(Control<QPushButton>(kStartStopId), &QPushButton::clicked, this, [this] { OnStartStop(); });
}

void CEnnakkoonSyotetytDlg::ReadRemoteMembers()
{
    // Any state other than client checked counts as server mode.
    m_link.SetRemoteMode(IsDlgButtonChecked(kClientModeId) ? CPreEntryLink::ClientMode
                                                           : CPreEntryLink::ServerMode);
    m_link.SetAddress(m_address->GetText(), ToCp1252(m_port->text()));
}

void CEnnakkoonSyotetytDlg::LoadRemoteControls()
{
    const bool client = m_link.RemoteMode() == CPreEntryLink::ClientMode;
    CheckDlgButton(kClientModeId, client);
    CheckDlgButton(kServerModeId, !client);
    CheckDlgButton(kStartStopId, m_link.IsStarted());
    SetDlgItemTextFromText(kStartStopId,
                           m_link.IsStarted() ? PreEntryText::StopFunction : PreEntryText::StartFunction);
}

void CEnnakkoonSyotetytDlg::OnServerMode()
{
    // Read before the field is cleared: the link keeps the typed address until the next read.
    ReadRemoteMembers();
    m_address->ClearAddress();
    m_address->setEnabled(false);
    LoadRemoteControls();
}

void CEnnakkoonSyotetytDlg::OnClientMode()
{
    ReadRemoteMembers();
    m_address->setEnabled(true);
    LoadRemoteControls();
}

void CEnnakkoonSyotetytDlg::EnableRemoteControls(bool enable)
{
    for (const int id : {kServerModeId, kClientModeId, kPortId, kStartStopId})
        GetDlgItem(id)->setEnabled(enable);
    // The address needs both the flag and client mode, so the link's mode must be up to date
    // before this call.
    m_address->setEnabled(enable && m_link.RemoteMode() == CPreEntryLink::ClientMode);
}

// While armed nothing but the toggle can change; the toggle can always be switched back.
void CEnnakkoonSyotetytDlg::EnableRemoteControlsForState()
{
    EnableRemoteControls(!m_link.IsStarted());
    GetDlgItem(kStartStopId)->setEnabled(true);
}

void CEnnakkoonSyotetytDlg::OnStartStop()
{
    // The link must have the current mode, address and port before StartStop uses them.
    ReadRemoteMembers();
    const bool started = IsDlgButtonChecked(kStartStopId);
    EnableRemoteControls(!started);
    // The line above also disabled the toggle when starting; without this the function could not
    // be stopped.
    GetDlgItem(kStartStopId)->setEnabled(true);
    SetDlgItemTextFromText(kStartStopId, started ? PreEntryText::StopFunction : PreEntryText::StartFunction);
    const std::string failure = m_link.StartStop(started);
    // The controls were set for the wanted state; after a failure they are set again from the
    // state the link really has.
    if (!failure.empty()) {
        ShowMessageBox(failure, MB_OK, {}, this);
        EnableRemoteControlsForState();
    }
    LoadRemoteControls();
}

std::optional<CPreEnteredClient> CEnnakkoonSyotetytDlg::ClientLink()
{
    // Refreshes the address and port first, so the client is made from what the controls show now.
    m_link.SetAddress(m_address->GetText(), ToCp1252(m_port->text()));
    return m_link.ClientLink();
}

void CEnnakkoonSyotetytDlg::OnServerMessage(WindowMessage &message)
{
    // A message without a person changes nothing but is still answered with 1. Any message other
    // than the add is taken as a modification.
    if (const pb::Person *person = message.Payload<pb::Person>()) {
        if (message.Message() == WM_PREENTRY_SERVER_ADD)
            OnServerAddPerson(*person);
        else
            OnServerModifyPerson(*person);
    }
    message.SetResult(1);
}

// The grid and the title show the server's persons at their next rebuild.
void CEnnakkoonSyotetytDlg::OnServerAddPerson(const pb::Person &person)
{
    m_link.AddClientPerson(person);
}

void CEnnakkoonSyotetytDlg::OnServerModifyPerson(const pb::Person &person)
{
    m_link.ModifyClientPerson(person);
}
