/*
 * Runs the window where persons are entered before a competition, over a tree owned by the host.
 * Card readouts, the add button and edit messages meet in OnPreEntryEdit, which opens the entry
 * form; ApplyDialog then changes the tree, tells a remote server when this end is a client, and
 * rebuilds the grid. List files are written from the grid's rows, while imports go straight into
 * the tree. Closing the window just hides it, and the reader is opened and closed as it is shown
 * and hidden.
 */
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include "competition/BPreinputTree.h"
#include "competition/MainGridImages.h"
#include "competition/ReadoutMessage.h"
#include "competition/ReadoutRecord.h"
#include "competition/TimeTexts.h"
#include "kit/DialogUnits.h"
#include "kit/IpAddressCtrl.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/LineLog.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"
#include "platform/automation/HostedControl.h"
#include "preentry/EnteredPersonMessage.h"
#include "preentry/ImportRegisterCheck.h"
#include "preentry/PreEntryList.h"
#include "preentry/socketmsg.pb.h"
#include "register/DatabaseHandler.h"
#include "register/OneRegisterMessage.h"
#include "texts/LanguageString.h"
#include "ui/competition/GridMenuImages.h"
#include "ui/competition/SetMassStartTimeDlg.h"
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"
#include "ui/preentry/PreEntryWindowHost.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <cstdlib>
#include <fstream>

namespace {

namespace text {
// These are numbers of language strings, loaded when they are shown.
constexpr int Caption = 63123;
constexpr int Pieces = 63132;
constexpr int TagReaderHint = 63384;
constexpr int StationHint = 63439;
constexpr int DuplicateCard = 63502;
constexpr int ListFilter = 63124;
constexpr int Wait = 63364;
} // namespace text

constexpr int kTagReaderDevice = 2;
constexpr int kStationDevice = 10;

// The fourth field of a card line, quotes removed; empty with fewer than four fields.
std::string CardOfLine(const std::string &line)
{
    std::size_t start = 0;
    for (int field = 0; field < 3; ++field) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos)
            return "";
        start = comma + 1;
    }
    const std::size_t end = line.find(',', start);
    if (end == std::string::npos)
        return "";
    std::string card = line.substr(start, end - start);
    std::erase(card, '"');
    return card;
}

std::string LocalTimeNow()
{
    return FormatDateTime(QDateTime::currentDateTime());
}

// Leaves oldCard unset; ApplyDialog fills it in when an existing person was edited.
EnteredPerson EnteredOf(const CLisaaKasinEnnakkoonDlg &dialog)
{
    EnteredPerson entered;
    entered.card = dialog.card;
    entered.name = dialog.name;
    entered.club = dialog.club;
    entered.course = dialog.course;
    entered.startTime = dialog.startTime;
    entered.loanCard = dialog.loanCard != 0;
    entered.mainCardUser = dialog.mainUser != 0;
    entered.noTime = dialog.noTime != 0;
    entered.registerPersonId = dialog.personId;
    return entered;
}

} // namespace

CEnnakkoonSyotetytDlg::CEnnakkoonSyotetytDlg(CLineLog *preEntryLog, CPreEntryWindowHost &host)
    : CNewDialog(kDialogId, nullptr), m_host(host), m_preEntryLog(preEntryLog), m_link(host.LinkHost())
{
    // The controls must exist before the grid is initialized and the texts are set, since both of
    // these work on them.
    BuildControls();
    m_settings.SetPathName(m_host.ProgramFolder() + "/KELVORALITE.INI");
    m_tagControlMaker = [this](QWidget *parent) { return m_host.CreateTagControl(parent); };
    CEnnakkoonSyotetytGrid::Sources sources;
    sources.tree = &m_host.PreEnteredPersons();
    sources.mainGrid = m_host.CourseGrid();
    sources.window = this;
    sources.frame = m_host.FrameWindow();
    // Keeps the count in the title current whenever the grid reports that its rows were rebuilt.
    sources.rowsRebuilt = [this] { UpdateTitle(); };
    // An empty optional means that the user cancelled, which differs from an empty start time.
    sources.askMassStart = [this](const std::string &preset) -> std::optional<std::string> {
        CSetMassStartTimeDlg dialog(this);
        dialog.startTime = preset;
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        return dialog.startTime;
    };
    m_grid.SetSources(std::move(sources));
    m_grid.InitializeGrid();
    ApplyTexts();
    UpdateTitle();
}

CEnnakkoonSyotetytDlg::~CEnnakkoonSyotetytDlg()
{
    // The server and the reader are stopped while the members they may use still exist.
    m_link.StopServer();
    CloseTagReader();
}

void CEnnakkoonSyotetytDlg::BuildControls()
{
    m_gridView = new CSuperGridView(m_grid, this);
    m_gridView->setObjectName(QStringLiteral("grid4097"));
    m_gridView->SetImages(MainGridImages());
    m_gridView->SetMenuImages(GridMenuImages());
    // The grid is created by hand, so it is registered under its id for PlaceControls to find.
    RegisterControl(CEnnakkoonSyotetytGrid::kGridId, m_gridView);
    connect(m_gridView->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeaderClick(column); });
    AddControl<QLabel>(kHintId)->setWordWrap(true);
    auto *createList = AddControl<QPushButton>(kCreateListId);
    connect(createList, &QPushButton::clicked, this, [this] { OnCreateList(); });
    auto *import = AddControl<QPushButton>(kImportId);
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    auto *add = AddControl<QPushButton>(kAddId);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });

    AddControl<QGroupBox>(kRemoteGroupId);
    AddControl<QRadioButton>(kServerModeId);
    AddControl<QRadioButton>(kClientModeId);
    AddControl<QLabel>(kAddressLabelId);
    m_address = AddControl<CIpAddressCtrl>(kAddressId);
    AddControl<QLabel>(kPortLabelId)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_port = AddControl<QLineEdit>(kPortId);
    m_port->setValidator(new QIntValidator(0, 99999, m_port));
    auto *startStop = AddControl<QPushButton>(kStartStopId);
    startStop->setCheckable(true);
    // Enter must not start or stop the link by accident; the close button below is the default
    // one.
    startStop->setAutoDefault(false);
    auto *close = AddControl<QPushButton>(IDCANCEL);
    close->setDefault(true);
    // Placement goes by control id, so it comes after all controls have been added.
    PlaceControls();
    ConnectRemote();
}

// The grid takes the rectangle of the template's frame 30054.
void CEnnakkoonSyotetytDlg::PlaceControls()
{
    // The rectangles below are in dialog units, which the font converts to pixels.
    const CDialogUnits units(font());
    units.SetClientSize(*this, 534, 250);
    units.PlaceControls(*this, {{CEnnakkoonSyotetytGrid::kGridId, {7, 7, 381, 212}},
                                {kHintId, {7, 224, 177, 19}},
                                {kCreateListId, {195, 225, 60, 18}},
                                {kImportId, {262, 225, 60, 18}},
                                {kAddId, {328, 225, 60, 18}},
                                {IDCANCEL, {467, 225, 60, 18}},
                                {kRemoteGroupId, {394, 7, 133, 213}},
                                {kServerModeId, {403, 93, 112, 10}},
                                {kClientModeId, {403, 109, 112, 10}},
                                {kAddressLabelId, {404, 128, 108, 8}},
                                {kAddressId, {402, 140, 111, 15}},
                                {kPortLabelId, {403, 164, 53, 8}},
                                {kPortId, {465, 161, 47, 14}},
                                {kStartStopId, {402, 191, 110, 18}}});
}

void CEnnakkoonSyotetytDlg::ApplyTexts()
{
    // The hint starts with the tag reader's text; ShowHint replaces it by device when the window
    // is shown.
    SetDlgItemTextsFromTexts({{kHintId, text::TagReaderHint},
                              {kCreateListId, 63120},
                              {kImportId, 63302},
                              {kAddId, 63121},
                              {IDCANCEL, 63122},
                              {kRemoteGroupId, 63470},
                              {kServerModeId, 63473},
                              {kClientModeId, 63474},
                              {kAddressLabelId, 63475},
                              {kPortLabelId, 63476},
                              {kStartStopId, 63477}});
}

void CEnnakkoonSyotetytDlg::OnInitDialog() {}

// An empty list shows the bare caption; with 12 persons, "(12 ...)" follows it, with the
// language's word for pieces.
void CEnnakkoonSyotetytDlg::UpdateTitle()
{
    std::string title = LoadLanguageString(text::Caption);
    const int count = m_host.PreEnteredPersons().GetCount();
    if (count > 0)
        title += " (" + std::to_string(count) + " " + LoadLanguageString(text::Pieces) + ")";
    SetWindowText(title);
}

// Showing and hiding carry the work of opening and closing, because the dialog object lives on
// between uses. Other codes just set the visibility.
int CEnnakkoonSyotetytDlg::ShowWindow(int showCode)
{
    if (showCode == kShow) {
        setVisible(true);
        OpenReader();
        LoadRemoteSettings();
        // The tree may have changed while the window was hidden.
        m_grid.Rebuild();
        ShowHint();
    } else if (showCode == kHide) {
        setVisible(false);
        CloseReader();
        SaveRemoteSettings();
        // The frame must learn that it may use the reader again, so the post is repeated until it
        // is accepted, yielding the processor between tries. It comes after CloseReader so that
        // this window has let go of the reader first.
        while (!PostMessage(m_host.FrameWindow(), WM_RESUME_READER))
            QThread::yieldCurrentThread();
    } else {
        setVisible(showCode != 0);
    }
    return 1;
}

// For another device the present text stays.
void CEnnakkoonSyotetytDlg::ShowHint()
{
    if (m_device == kTagReaderDevice)
        SetDlgItemTextFromText(kHintId, text::TagReaderHint);
    else if (m_device == kStationDevice)
        SetDlgItemTextFromText(kHintId, text::StationHint);
}

void CEnnakkoonSyotetytDlg::LoadRemoteSettings()
{
    // Mode 0, the default, is the server and 1 the client.
    m_link.SetRemoteMode(m_settings.GetInt(kRemoteSection, "RemoteMode", 0));
    CheckDlgButton(m_link.RemoteMode() == 1 ? kClientModeId : kServerModeId, true);
    const std::string address = m_settings.GetString(kRemoteSection, "HostAddress", "");
    std::vector<int> parts;
    std::size_t start = 0;
    // Splits the address at its dots. On the last part, dot is npos, so substr takes the rest and
    // the loop ends; an empty setting gives no parts at all.
    while (!address.empty()) {
        const std::size_t dot = address.find('.', start);
        parts.push_back(std::atoi(address.substr(start, dot - start).c_str()));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // With another number of parts the address control keeps what it shows.
    if (parts.size() == 4)
        m_address->SetAddress(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                              static_cast<std::uint8_t>(parts[2]), static_cast<std::uint8_t>(parts[3]));
    m_port->setText(ToQString(m_settings.GetString(kRemoteSection, "Port", "")));
    EnableRemoteControlsForState();
}

void CEnnakkoonSyotetytDlg::SaveRemoteSettings()
{
    const int remoteMode = IsDlgButtonChecked(kClientModeId) ? 1 : 0;
    m_link.SetRemoteMode(remoteMode);
    const std::string address = m_address->GetText();
    m_settings.WriteInt(kRemoteSection, "RemoteMode", remoteMode);
    // An all-zero address stands for an unfilled control and is stored as empty, so that the next
    // load sets no address.
    m_settings.WriteString(kRemoteSection, "HostAddress", address == "0.0.0.0" ? "" : address);
    m_settings.WriteString(kRemoteSection, "Port", ToCp1252(m_port->text()));
}

void CEnnakkoonSyotetytDlg::OnCancel()
{
    // Hiding instead of ending the dialog keeps the object for the next ShowWindow and runs its
    // closing steps.
    ShowWindow(kHide);
}

void CEnnakkoonSyotetytDlg::PostToSelf(std::unique_ptr<WindowMessage> message)
{
    PostWindowMessage(this, std::move(message));
}

// Most messages are handled inside the switch. WM_PREENTRY_EDIT leaves it to choose by payload: a
// readout fills the form for a new person, a card text opens that person for editing, and no
// payload gives an empty form.
void CEnnakkoonSyotetytDlg::OnWindowMessage(WindowMessage &message)
{
    switch (message.Message()) {
    case WM_START_TAG_READER:
        OnStartTagReader();
        return;
    case WM_OPEN_STATION_HANDLER:
        OnOpenStationHandler();
        return;
    case WM_STATION_READOUT:
        OnStationReadout(message.TakePayload<ReadoutRecord>());
        message.SetResult(1);
        return;
    case WM_STATION_ERROR:
        // Without a text there is no box, but the message still counts as handled.
        if (const auto text = message.TakePayload<std::string>())
            ShowMessageBox(*text, MB_OK, {}, this);
        message.SetResult(1);
        return;
    case WM_PREENTRY_SERVER_ADD:
    case WM_PREENTRY_SERVER_MODIFY:
        OnServerMessage(message);
        return;
    case WM_PREENTRY_EDIT:
        break;
    default:
        return;
    }
    if (auto readout = message.TakePayload<ReadoutMessage>())
        OnPreEntryEdit(std::move(readout), nullptr);
    else if (const std::string *card = message.Payload<std::string>())
        OnPreEntryEdit(nullptr, card);
    else
        OnPreEntryEdit(nullptr, nullptr);
}

void CEnnakkoonSyotetytDlg::OnAdd()
{
    OnPreEntryEdit(nullptr, nullptr);
}

// Tells the user and then queues a made-up readout with just this card, so that the form opens
// again with the card filled in once the present call is over. The name, club and course typed
// before are not carried along.
void CEnnakkoonSyotetytDlg::ReportDuplicateCard(const std::string &card)
{
    ShowMessageBox(LoadLanguageString(text::DuplicateCard), MB_OK, {}, this);
    ReadoutRecord record;
    record.card = card;
    auto readout = std::make_unique<ReadoutMessage>(nullptr, record.FormatLine(QDateTime::currentDateTime()));
    PostMessage(this, WM_PREENTRY_EDIT, std::move(readout));
}

void CEnnakkoonSyotetytDlg::TakeReadout(CLisaaKasinEnnakkoonDlg &dialog, ReadoutMessage &readout)
{
    // Logged and flushed before the form opens, so that the readout is written even if the user
    // cancels.
    if (m_preEntryLog) {
        m_preEntryLog->Append(readout.Line());
        m_preEntryLog->Flush();
    }
    dialog.card = CardOfLine(readout.Line());
    if (const ReadoutRecord *record = readout.Record()) {
        dialog.name = record->GetFullName();
        dialog.club = record->club;
    }
    // The form searches by itself just when the readout brought neither a name nor a club.
    dialog.searchAtOpen = dialog.name.empty() && dialog.club.empty();
    readout.ReleaseRecord();
}

void CEnnakkoonSyotetytDlg::TakePerson(CLisaaKasinEnnakkoonDlg &dialog,
                                       const CBEnnakkoonSyotettyjenSolmu &person)
{
    dialog.card = person.GetKey();
    dialog.name = person.GetName();
    dialog.club = person.GetClub();
    dialog.course = person.GetCourse();
    dialog.startTime = person.GetStartTime();
    // ApplyDialog clears the start time when this is 0, so it must be 1 for a person who has one.
    dialog.timeFromComputer = person.GetStartTime().empty() ? 0 : 1;
    dialog.loanCard = person.IsLoanCard() ? 1 : 0;
    dialog.mainUser = person.IsMainCardUser() ? 1 : 0;
    dialog.editing = true;
}

// Opens the entry form for a readout, for an existing card or for a new person, and has
// ApplyDialog store the result on OK.
void CEnnakkoonSyotetytDlg::OnPreEntryEdit(std::unique_ptr<ReadoutMessage> readout,
                                           const std::string *editedCard)
{
    CLisaaKasinEnnakkoonDlg::Sources sources;
    // Without a course grid the form gets an empty course list.
    if (const CMainGrid *courses = m_host.CourseGrid())
        for (int i = 0; i < courses->GetRootCount(); ++i)
            sources.courses.push_back(courses->GetRootItem(i)->GetData()->GetItemText());
    sources.takeFreeNumber = [this] { return m_host.TakeFreeNumber(); };
    CLisaaKasinEnnakkoonDlg dialog(std::move(sources), this);
    if (readout)
        TakeReadout(dialog, *readout);
    // All that is needed has been copied into the form, so the readout is not kept while the form
    // is open.
    readout.reset();
    std::string card = editedCard ? *editedCard : "";
    auto *edited = static_cast<CBEnnakkoonSyotettyjenSolmu *>(m_host.PreEnteredPersons().FindByText(card));
    if (edited)
        TakePerson(dialog, *edited);
    // The card is passed on, not the node, because the person may be removed while the form is
    // open and the pointer would then dangle.
    if (dialog.DoModal() == IDOK)
        ApplyDialog(dialog, edited ? &card : nullptr);
    // Reading starts again after both OK and cancel.
    PostMessage(this, WM_START_TAG_READER);
}

// Stores the form in one of three ways: a new person is inserted, a changed card replaces the
// node, and an unchanged card is updated in place. The remote request is sent just when the local
// change was made and there is a client link.
void CEnnakkoonSyotetytDlg::ApplyDialog(CLisaaKasinEnnakkoonDlg &dialog, const std::string *editedCard)
{
    if (dialog.timeFromComputer == 0)
        dialog.startTime.clear();
    const std::string addedTime = LocalTimeNow();
    CBPreinputTree &tree = m_host.PreEnteredPersons();
    EnteredPerson entered = EnteredOf(dialog);
    auto *edited =
        editedCard ? static_cast<CBEnnakkoonSyotettyjenSolmu *>(tree.FindByText(*editedCard)) : nullptr;
    if (editedCard && !edited)
        return; // removed while the dialog was open
    // Kept as a flag because the edited node is removed from the tree below and must not be used
    // after that.
    const bool editing = edited != nullptr;
    auto client = ClientLink();
    auto request = std::make_shared<pb::Request>();
    if (!edited) {
        auto *node = new CBEnnakkoonSyotettyjenSolmu(dialog.card, dialog.name, dialog.club, dialog.course,
                                                     dialog.startTime, dialog.loanCard, dialog.mainUser,
                                                     dialog.noTime, addedTime);
        node->SetRegisterPerson(dialog.inRegister);
        // A failed insertion means that the card is already in the tree, so nothing is sent to the
        // server.
        if (!tree.Insert(node)) {
            ReportDuplicateCard(dialog.card);
        } else if (client) {
            *request->mutable_person() = EnteredPersonMessage(entered, QDateTime::currentDateTime());
            client->AddPersonToServer(request);
        }
    } else if (CBEnnakkoonSyotettyjenSolmu::ComparableCard(dialog.card) !=
               CBEnnakkoonSyotettyjenSolmu::ComparableCard(edited->GetKey())) {
        // The new card belongs to another person, so the edit is refused and the old entry stays
        // as it was.
        if (tree.FindByText(dialog.card)) {
            ReportDuplicateCard(dialog.card);
            m_grid.Rebuild();
            return;
        }
        // The card is the tree's key, so a change of card needs a new node. It keeps the original
        // added time, unlike a new person, who gets the present time.
        auto *node = new CBEnnakkoonSyotettyjenSolmu(dialog.card, dialog.name, dialog.club, dialog.course,
                                                     dialog.startTime, dialog.loanCard, dialog.mainUser,
                                                     dialog.noTime, edited->GetAddedTime());
        node->SetRegisterPerson(dialog.inRegister);
        // The old card tells the server which person to change, and it must be read before Remove.
        entered.oldCard = edited->GetKey();
        tree.Remove(*edited);
        tree.Insert(node);
    } else {
        edited->SetName(dialog.name);
        edited->SetClub(dialog.club);
        edited->SetCourse(dialog.course);
        edited->SetStartTime(dialog.startTime);
        edited->SetFirstFlag(dialog.loanCard);
        edited->SetMainCardUser(dialog.mainUser);
        // Here the card is the same person's present key, which the server also needs to find the
        // entry.
        entered.oldCard = edited->GetKey();
    }
    if (editing && client) {
        *request->mutable_person() = EnteredPersonMessage(entered, QDateTime::currentDateTime());
        client->ModifyPersonToServer(request);
    }
    m_grid.Rebuild();
}

// Sorts the persons inside each course and leaves the order of the courses alone. A course with
// rows ends up expanded, even if it was collapsed before.
void CEnnakkoonSyotetytDlg::OnHeaderClick(int column)
{
    for (int i = 0; i < m_grid.GetRootCount(); ++i) {
        CMainGrid::CTreeItem *course = m_grid.GetRootItem(i);
        if (!m_grid.ItemHasChildren(course))
            continue;
        m_grid.SortChildren(course, column);
        // Redrawing is off while the branch closes and opens again to take up the new order, which
        // avoids flicker.
        m_grid.SetRedraw(false);
        m_grid.Collapse(course);
        m_grid.Expand(course);
        m_grid.SetRedraw(true);
    }
}

namespace {

std::optional<std::string> AskListFile(bool open, QWidget *owner)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = LoadLanguageString(text::ListFilter);
    request.pathMustExist = true;
    // Only a file to be read must exist; a list to be written may be new.
    request.fileMustExist = open;
    request.owner = owner;
    return ShowFileDialog(request);
}

// Keeps the order and any repeated cards.
std::vector<std::string> CardsOf(const std::vector<CPreEntryList::ImportedPerson> &persons)
{
    std::vector<std::string> cards;
    for (const CPreEntryList::ImportedPerson &person : persons)
        cards.push_back(person.card);
    return cards;
}

} // namespace

void CEnnakkoonSyotetytDlg::OnCreateList()
{
    if (const auto path = AskListFile(false, m_host.FrameWidget()))
        WriteListFile(CPreEntryList::ListFileName(*path));
}

// Writes the rows as the grid has them, so the file follows the courses and the present sorting.
// An existing file is overwritten, and false means that it could not be opened or fully written.
bool CEnnakkoonSyotetytDlg::WriteListFile(const std::string &path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    std::vector<CPreEntryList::ListedCourse> courses;
    for (int i = 0; i < m_grid.GetRootCount(); ++i) {
        const CMainGrid::CTreeItem *course = m_grid.GetRootItem(i);
        CPreEntryList::ListedCourse listed{course->GetData()->GetItemText(), {}};
        for (int j = 0; j < course->GetChildCount(); ++j) {
            // The item text is the first column and sub item 0 the second, so the row's fourth
            // column goes first into the listed person.
            const CItemInfo &row = *course->GetChild(j)->GetData();
            listed.persons.push_back(
                {row.GetSubItemText(2), row.GetItemText(), row.GetSubItemText(0), row.GetSubItemText(1)});
        }
        courses.push_back(std::move(listed));
    }
    CPreEntryList::WriteList(file, courses);
    // Stream errors persist, so this result also covers writes that failed earlier, for example on
    // a full disk.
    return static_cast<bool>(file.flush());
}

void CEnnakkoonSyotetytDlg::OnImport()
{
    if (const auto path = AskListFile(true, m_host.FrameWidget()))
        ImportFile(*path);
}

// Returns false just when the file cannot be opened. Lines that do not parse are left out without
// stopping the import.
bool CEnnakkoonSyotetytDlg::ImportFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<CPreEntryList::ImportedPerson> persons;
    for (const std::string &line : CPreEntryList::ReadImportLines(file))
        if (auto person = CPreEntryList::ParseImportLine(line))
            persons.push_back(std::move(*person));
    std::unique_ptr<CProgress> progress = CProgress::Open(text::Wait, true);
    // The import also runs when no progress window could be had.
    if (progress) {
        progress->SetStatus(LoadLanguageString(text::Wait));
        progress->SetRange(0, static_cast<int>(persons.size()));
        progress->SetStep(1);
        progress->SetPos(0);
    }
    const COneRegisterMessage oneMessage;
    CDatabaseHandler handler;
    // The check gets the cards of the whole file at once, before the loop asks about single
    // persons. The handler is declared first, so it outlives the check that refers to it.
    const CImportRegisterCheck registerCheck(handler, CardsOf(persons));
    CBPreinputTree &tree = m_host.PreEnteredPersons();
    for (const CPreEntryList::ImportedPerson &person : persons) {
        // Stepping comes before the duplicate test, so that skipped persons count too and the bar
        // reaches its end.
        if (progress)
            progress->StepIt();
        // A person already entered wins over the file, and of two lines with the same card the
        // first one wins.
        if (tree.FindByText(person.card))
            continue;
        auto *node = new CBEnnakkoonSyotettyjenSolmu(person.card, person.name, person.club, person.course,
                                                     person.startTime, person.loanCard, person.mainCardUser,
                                                     person.noTime, person.addedTime);
        node->SetRegisterPerson(registerCheck.IsInRegister(person.card, person.name, person.club));
        tree.Insert(node);
    }
    // The progress window goes away before the grid is rebuilt, once for the whole import.
    progress.reset();
    m_grid.Rebuild();
    return true;
}
