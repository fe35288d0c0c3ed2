#pragma once

#include "kit/NewDialog.h"
#include "platform/Ini.h"
#include "preentry/PreEntryLink.h"
#include "ui/preentry/EnnakkoonSyotetytGrid.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class CBEnnakkoonSyotettyjenSolmu;
class CKordaneHandler;
class CLineLog;
class HostedControl;
class CIpAddressCtrl;
class CLisaaKasinEnnakkoonDlg;
class CPreEntryWindowHost;
class CSuperGridView;
class QLineEdit;
class ReadoutMessage;
class ReadoutRecord;

namespace pb {
class Person;
}

// The pre-entered persons window: persons read, typed in or imported at the start wait in the
// frame's pre-entered tree, shown by course in the grid, until their card is read at the finish.
// Modeless and kept for the frame's life; Cancel only hides it.
class CEnnakkoonSyotetytDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30080;
    static constexpr int kGridFrameId = 30054;
    static constexpr int kHintId = 1139;
    static constexpr int kCreateListId = 4;
    static constexpr int kImportId = 5;
    static constexpr int kAddId = 3;
    static constexpr int kRemoteGroupId = 1182;
    static constexpr int kServerModeId = 1176;
    static constexpr int kClientModeId = 1177;
    static constexpr int kAddressLabelId = 1179;
    static constexpr int kAddressId = 1178;
    static constexpr int kPortLabelId = 1181;
    static constexpr int kPortId = 1180;
    static constexpr int kStartStopId = 1190;
    static constexpr int kShow = 5;
    static constexpr int kHide = 0;
    static constexpr const char *kRemoteSection = "RemoteUsage";

    CEnnakkoonSyotetytDlg(CLineLog *preEntryLog, CPreEntryWindowHost &host);
    ~CEnnakkoonSyotetytDlg() override;

    virtual int ShowWindow(int showCode);
    void UpdateTitle();
    void ReportDuplicateCard(const std::string &card);
    void OnHeaderClick(int column);
    void OnAdd();
    void OnCreateList();
    void OnImport();
    // Writes the printable list of the grid's rows; false when the file cannot be written.
    bool WriteListFile(const std::string &path);
    // Adds the persons of an import file; false when it cannot be read.
    bool ImportFile(const std::string &path);

    // The window's own tag reader, made at every show with device 2; null when it cannot be made.
    using TagControlMaker = std::function<std::unique_ptr<HostedControl>(QWidget *parent)>;
    void SetTagControlMaker(TagControlMaker maker) { m_tagControlMaker = std::move(maker); }
    HostedControl *TagControl() const { return m_tagControl.get(); }
    CKordaneHandler *StationHandler() const { return m_stationHandler; }
    bool IsReaderOpen() const { return m_readerOpen != 0; }
    void OnStartTagReader();
    void OnOpenStationHandler();
    void OnGetNextBadge(const std::string &line);

    CEnnakkoonSyotetytGrid &Grid() { return m_grid; }
    CPreEntryLink &Link() { return m_link; }
    int RemoteMode() const { return m_link.RemoteMode(); }
    bool IsLinkStarted() const { return m_link.IsStarted(); }

    // The two-computer mode's controls (EnnakkoonSyotetytDlgRemote.cpp).
    void OnServerMode();
    void OnClientMode();
    void OnStartStop();
    // 1176, 1177, 1180 and 1190 as the flag says; 1178 only in client mode.
    void EnableRemoteControls(bool enable);
    // The requests to the server at the address and port the controls show, only while armed as
    // the client.
    std::optional<CPreEnteredClient> ClientLink();
    void OnServerAddPerson(const pb::Person &person);
    void OnServerModifyPerson(const pb::Person &person);

    // Set by the frame before every show.
    int m_serialPort = 1;
    int m_device = 2;

protected:
    void OnInitDialog() override;
    void OnCancel() override;
    void OnWindowMessage(WindowMessage &message) override;

private:
    void BuildControls();
    void PlaceControls();
    void ApplyTexts();
    void LoadRemoteSettings();
    void SaveRemoteSettings();
    void ShowHint();
    void OpenReader();
    void CloseReader();
    void CloseTagReader();
    void CloseStation();
    void OnStationReadout(std::unique_ptr<ReadoutRecord> record);
    void OnPreEntryEdit(std::unique_ptr<ReadoutMessage> readout, const std::string *editedCard);
    void TakeReadout(CLisaaKasinEnnakkoonDlg &dialog, ReadoutMessage &readout);
    void TakePerson(CLisaaKasinEnnakkoonDlg &dialog, const CBEnnakkoonSyotettyjenSolmu &person);
    void ApplyDialog(CLisaaKasinEnnakkoonDlg &dialog, const std::string *editedCard);
    void PostToSelf(std::unique_ptr<WindowMessage> message);
    void ConnectRemote();
    void ReadRemoteMembers();
    void LoadRemoteControls();
    void EnableRemoteControlsForState();
    void OnServerMessage(WindowMessage &message);

    CPreEntryWindowHost &m_host;
    CLineLog *m_preEntryLog;
    CIni m_settings;
    CEnnakkoonSyotetytGrid m_grid;
    CSuperGridView *m_gridView = nullptr;
    CIpAddressCtrl *m_address = nullptr;
    QLineEdit *m_port = nullptr;
    TagControlMaker m_tagControlMaker;
    std::unique_ptr<HostedControl> m_tagControl;
    int m_readerOpen = 0;
    CKordaneHandler *m_stationHandler = nullptr;
    CPreEntryLink m_link;
};
