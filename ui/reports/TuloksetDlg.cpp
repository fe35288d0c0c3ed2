/*
 * Lets the user choose which result files to make, their type, names and captions, and keeps the
 * choices in the settings. m_values is the working copy: TakeControls reads the controls into it
 * and ShowMembers writes it back. The check box handlers for the result kinds take the controls,
 * apply the rules between choices and show the outcome, while the file type handlers change the
 * extensions and the controls that depend on the type. OnInitDialog replays stored choices through
 * these same handlers, so the enabled states follow one set of rules. OnOK saves m_values and
 * closes the dialog once the row count is a number.
 */
#include "ui/reports/TuloksetDlg.h"

#include "kit/LanguageTexts.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The framework's message for a field that must hold a whole number.
constexpr int ENTER_INTEGER_TEXT_ID = 61712;
// Both tables are indexed by file type: 0 text, 1 HTML, 2 CSV. The radio button ids and the
// handler table in LoadStoredChoices follow the same numbering.
const int FILE_FILTER_TEXT_IDS[] = {63210, 63211, 63446};
const char *const DEFAULT_EXTENSIONS[] = {"txt", "html", "csv"};

// The two browse buttons share one text, so the table is keyed by control and a text id may occur
// twice.
const std::pair<int, int> CONTROL_TEXTS[] = {{CTuloksetDlg::KINDS_GROUP_ID, 63190},
                                             {CTuloksetDlg::FILE_TYPE_GROUP_ID, 63191},
                                             {CTuloksetDlg::FILE_NAMES_GROUP_ID, 63192},
                                             {CTuloksetDlg::ADDITIONAL_GROUP_ID, 63193},
                                             {CTuloksetDlg::MAGAZINE_RESULTS_ID, 63194},
                                             {CTuloksetDlg::NORMAL_RESULTS_ID, 63195},
                                             {CTuloksetDlg::SPLIT_RESULTS_ID, 63196},
                                             {CTuloksetDlg::TEXT_TYPE_ID, 63197},
                                             {CTuloksetDlg::HTML_TYPE_ID, 63198},
                                             {CTuloksetDlg::CSV_TYPE_ID, 63199},
                                             {CTuloksetDlg::LONG_CLUB_NAMES_ID, 63420},
                                             {CTuloksetDlg::RESULT_FILE_LABEL_ID, 63200},
                                             {CTuloksetDlg::SPLIT_FILE_LABEL_ID, 63201},
                                             {CTuloksetDlg::RESULT_CAPTION_LABEL_ID, 63202},
                                             {CTuloksetDlg::SPLIT_CAPTION_LABEL_ID, 63203},
                                             {CTuloksetDlg::COURSE_LINKS_ID, 63204},
                                             {CTuloksetDlg::FIRST_NAME_FIRST_ID, 63205},
                                             {CTuloksetDlg::BROWSE_RESULT_FILE_ID, 63206},
                                             {CTuloksetDlg::BROWSE_SPLIT_FILE_ID, 63206},
                                             {IDOK, 63207},
                                             {IDCANCEL, 63130},
                                             {CTuloksetDlg::MAKE_AND_PRINT_ID, 63366},
                                             {CTuloksetDlg::CLUB_IN_RESULTS_ID, 63394},
                                             {CTuloksetDlg::DELIMITER_GROUP_ID, 63450},
                                             {CTuloksetDlg::SEMICOLON_ID, 63451},
                                             {CTuloksetDlg::COMMA_ID, 63452},
                                             {CTuloksetDlg::ROW_COUNT_LABEL_ID, 63515}};

constexpr int CAPTION_TEXT_ID = 63189;

void CheckRadio(QButtonGroup &radios, int choice)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // states are set. A choice that matches no button, such as -1, then leaves them all unchecked.
    radios.setExclusive(false);
    for (QAbstractButton *radio : radios.buttons())
        radio->setChecked(radios.id(radio) == choice);
    radios.setExclusive(true);
}

} // namespace

// The settings may be null, in which case nothing is loaded or saved. Otherwise they must stay
// alive as long as the dialog, since OnOK writes to them.
CTuloksetDlg::CTuloksetDlg(CIni *settings, const std::string &programFolder, QWidget *parent)
    : CNewDialog(DIALOG_ID, parent), m_settings(settings), m_programFolder(programFolder)
{
    m_values.clubInResults = 0;
    // The controls must exist before ConnectHandlers, which looks them up by id.
    BuildControls();
    ConnectHandlers();
}

void CTuloksetDlg::BuildControls()
{
    auto *kinds = AddControl<QGroupBox>(KINDS_GROUP_ID);
    auto *kindsLayout = new QVBoxLayout(kinds);
    for (int id : {MAGAZINE_RESULTS_ID, NORMAL_RESULTS_ID, SPLIT_RESULTS_ID})
        kindsLayout->addWidget(AddControl<QCheckBox>(id, kinds));

    auto *fileTypes = AddControl<QGroupBox>(FILE_TYPE_GROUP_ID);
    auto *fileTypesLayout = new QHBoxLayout(fileTypes);
    auto *typeColumn = new QVBoxLayout;
    m_fileTypeRadios = new QButtonGroup(this);
    const int typeIds[] = {TEXT_TYPE_ID, HTML_TYPE_ID, CSV_TYPE_ID};
    for (int type = 0; type < 3; ++type) {
        auto *radio = AddControl<QRadioButton>(typeIds[type], fileTypes);
        // The id given to the group is the file type itself, so checkedId can be stored in
        // m_values without translation.
        m_fileTypeRadios->addButton(radio, type);
        typeColumn->addWidget(radio);
    }
    fileTypesLayout->addLayout(typeColumn);
    auto *delimiters = AddControl<QGroupBox>(DELIMITER_GROUP_ID, fileTypes);
    auto *delimitersLayout = new QVBoxLayout(delimiters);
    // The delimiters get a group of their own, so that choosing one does not clear the file type.
    // Choice 0 is the semicolon and 1 the comma.
    m_delimiterRadios = new QButtonGroup(this);
    const int delimiterIds[] = {SEMICOLON_ID, COMMA_ID};
    for (int choice = 0; choice < 2; ++choice) {
        auto *radio = AddControl<QRadioButton>(delimiterIds[choice], delimiters);
        m_delimiterRadios->addButton(radio, choice);
        delimitersLayout->addWidget(radio);
    }
    fileTypesLayout->addWidget(delimiters);

    auto *names = AddControl<QGroupBox>(FILE_NAMES_GROUP_ID);
    auto *namesLayout = new QGridLayout(names);
    namesLayout->addWidget(AddControl<QLabel>(RESULT_FILE_LABEL_ID, names), 0, 0);
    namesLayout->addWidget(AddControl<QLineEdit>(RESULT_FILE_ID, names), 0, 1);
    namesLayout->addWidget(AddControl<QPushButton>(BROWSE_RESULT_FILE_ID, names), 0, 2);
    namesLayout->addWidget(AddControl<QLabel>(SPLIT_FILE_LABEL_ID, names), 1, 0);
    namesLayout->addWidget(AddControl<QLineEdit>(SPLIT_FILE_ID, names), 1, 1);
    namesLayout->addWidget(AddControl<QPushButton>(BROWSE_SPLIT_FILE_ID, names), 1, 2);

    auto *additional = AddControl<QGroupBox>(ADDITIONAL_GROUP_ID);
    auto *additionalLayout = new QGridLayout(additional);
    additionalLayout->addWidget(AddControl<QLabel>(RESULT_CAPTION_LABEL_ID, additional), 0, 0);
    additionalLayout->addWidget(AddControl<QLineEdit>(RESULT_CAPTION_ID, additional), 0, 1);
    additionalLayout->addWidget(AddControl<QLabel>(SPLIT_CAPTION_LABEL_ID, additional), 1, 0);
    additionalLayout->addWidget(AddControl<QLineEdit>(SPLIT_CAPTION_ID, additional), 1, 1);
    additionalLayout->addWidget(AddControl<QLabel>(ROW_COUNT_LABEL_ID, additional), 2, 0);
    m_rowCountEdit = AddControl<QLineEdit>(ROW_COUNT_ID, additional);
    // The validator keeps out signs and letters but lets an empty field or a number too large for
    // an int through, so TakeControls still has to check the conversion.
    m_rowCountEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_rowCountEdit));
    m_rowCountEdit->setMaximumWidth(64);
    additionalLayout->addWidget(m_rowCountEdit, 2, 1, Qt::AlignLeft);
    // Rows 0 to 2 hold the captions and the row count, so the four check boxes take rows 3 to 6,
    // each across both columns.
    int row = 3;
    for (int id : {COURSE_LINKS_ID, FIRST_NAME_FIRST_ID, CLUB_IN_RESULTS_ID, LONG_CLUB_NAMES_ID})
        additionalLayout->addWidget(AddControl<QCheckBox>(id, additional), row++, 0, 1, 2);

    auto *top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addWidget(fileTypes);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddControl<QPushButton>(MAKE_AND_PRINT_ID));
    buttons->addStretch();
    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(names);
    layout->addWidget(additional);
    layout->addLayout(buttons);
    // Stays disabled until UpdatePrintButton finds a result kind chosen together with the text
    // type.
    EnableControl(MAKE_AND_PRINT_ID, false);
}

void CTuloksetDlg::ConnectHandlers()
{
    // Check boxes, radio buttons and push buttons are all QAbstractButton, so one table and one
    // connect call serve them. A new handler needs just a row here.
    const std::pair<int, void (CTuloksetDlg::*)()> handlers[] = {
        {BROWSE_RESULT_FILE_ID, &CTuloksetDlg::OnBrowseResultFile},
        {BROWSE_SPLIT_FILE_ID, &CTuloksetDlg::OnBrowseSplitFile},
        {TEXT_TYPE_ID, &CTuloksetDlg::OnFileTypeText},
        {HTML_TYPE_ID, &CTuloksetDlg::OnFileTypeHtml},
        {CSV_TYPE_ID, &CTuloksetDlg::OnFileTypeCsv},
        {NORMAL_RESULTS_ID, &CTuloksetDlg::OnNormalResults},
        {SPLIT_RESULTS_ID, &CTuloksetDlg::OnSplitResults},
        {MAGAZINE_RESULTS_ID, &CTuloksetDlg::OnMagazineResults},
        {MAKE_AND_PRINT_ID, &CTuloksetDlg::OnMakeAndPrint}};
    for (const auto &[id, handler] : handlers)
        connect(Control<QAbstractButton>(id), &QAbstractButton::clicked, this,
                [this, method = handler] { (this->*method)(); });
}

void CTuloksetDlg::SetTexts()
{
    SetCaptionFromText(CAPTION_TEXT_ID);
    for (const auto &[controlId, textId] : CONTROL_TEXTS)
        SetDlgItemTextFromText(controlId, textId);
}

void CTuloksetDlg::OnInitDialog()
{
    SetTexts();
    // The values go into the controls first, because the two handlers below start by reading the
    // controls back and would otherwise take blank fields for the user's choices.
    ShowMembers();
    OnNormalResults();
    OnSplitResults();
    // Without settings the dialog keeps the defaults of m_values, and the two calls above have
    // already set the enabled states for them.
    if (m_settings != nullptr)
        LoadStoredChoices();
    // Course links apply to HTML alone. This is set once more here because the stored choices may
    // have been skipped.
    EnableControl(COURSE_LINKS_ID, m_values.fileType == 1);
    UpdateCsvControls();
    // Shows what LoadStoredChoices has put into m_values after its last handler ran.
    ShowMembers();
}

// Replays the stored options as if the user had clicked them. The three result kinds are held back
// as 0 and applied one at a time, so each handler sees just the kinds already settled. Were normal
// and magazine results both stored as 1, magazine would come second and clear normal, leaving one
// of them.
void CTuloksetDlg::LoadStoredChoices()
{
    CResultsDlgSettings stored;
    stored.LoadOptions(*m_settings, m_programFolder);
    stored.ProposeForDay(LocalNow().date());
    const int normalResults = stored.normalResults;
    const int magazineResults = stored.magazineResults;
    const int splittimeResults = stored.splittimeResults;
    stored.normalResults = stored.magazineResults = stored.splittimeResults = 0;
    m_values = stored;

    // Ordered by file type, since m_values.fileType is the index. The type is settled before the
    // kinds, because the print button depends on both and magazine results may still force the
    // type back to text.
    void (CTuloksetDlg::*const fileTypeHandlers[])() = {
        &CTuloksetDlg::OnFileTypeText, &CTuloksetDlg::OnFileTypeHtml, &CTuloksetDlg::OnFileTypeCsv};
    (this->*fileTypeHandlers[m_values.fileType])();

    const std::tuple<int, int *, void (CTuloksetDlg::*)()> kinds[] = {
        {normalResults, &m_values.normalResults, &CTuloksetDlg::OnNormalResults},
        {magazineResults, &m_values.magazineResults, &CTuloksetDlg::OnMagazineResults},
        {splittimeResults, &m_values.splittimeResults, &CTuloksetDlg::OnSplitResults}};
    for (const auto &[storedChoice, member, handler] : kinds) {
        *member = storedChoice;
        // The handler begins with TakeControls, which would overwrite the new value with the old
        // check state if it were not shown first.
        ShowMembers();
        if (storedChoice != 0)
            (this->*handler)();
    }
    // Comes after the handlers, so that no TakeControls can replace these values with older
    // control contents before OnInitDialog shows them.
    m_values.LoadRunTexts(*m_settings);
}

// Reads the controls into m_values and returns whether the row count was a number. Everything else
// is taken in either case; on a failed count the previous amount stays. The check box handlers
// ignore the result, so if the amount was 10 and the field is empty, their ShowMembers puts 10
// back.
bool CTuloksetDlg::TakeControls()
{
    const std::pair<int, int *> checks[] = {{NORMAL_RESULTS_ID, &m_values.normalResults},
                                            {SPLIT_RESULTS_ID, &m_values.splittimeResults},
                                            {COURSE_LINKS_ID, &m_values.linksBeginningOfCourses},
                                            {FIRST_NAME_FIRST_ID, &m_values.firstnameBeforeLastname},
                                            {MAGAZINE_RESULTS_ID, &m_values.magazineResults},
                                            {CLUB_IN_RESULTS_ID, &m_values.clubInResults},
                                            {LONG_CLUB_NAMES_ID, &m_values.longClubNames}};
    for (const auto &[id, member] : checks)
        *member = IsDlgButtonChecked(id) ? 1 : 0;
    // checkedId gives -1 when no button of the group is checked, so code that uses the file type
    // as an index has to check it, as BrowseFile does.
    m_values.fileType = m_fileTypeRadios->checkedId();
    m_values.csvDelimiter = m_delimiterRadios->checkedId();
    m_values.resultFile = QStringToPath(Control<QLineEdit>(RESULT_FILE_ID)->text());
    m_values.splittimeFile = QStringToPath(Control<QLineEdit>(SPLIT_FILE_ID)->text());
    // Captions are held as Windows-1252 text and file names as paths, so the two need different
    // conversions; ShowMembers must use the matching reverse ones.
    m_values.resultCaption = ToCp1252(Control<QLineEdit>(RESULT_CAPTION_ID)->text());
    m_values.splittimeCaption = ToCp1252(Control<QLineEdit>(SPLIT_CAPTION_ID)->text());
    bool isNumber = false;
    const int rowCount = m_rowCountEdit->text().toInt(&isNumber);
    if (isNumber)
        m_values.newspaperResultsAmount = rowCount;
    return isNumber;
}

// The reverse of TakeControls. Both list the same fields, so a new option has to be added to both,
// or it would be lost at the next exchange.
void CTuloksetDlg::ShowMembers()
{
    const std::pair<int, int> checks[] = {{NORMAL_RESULTS_ID, m_values.normalResults},
                                          {SPLIT_RESULTS_ID, m_values.splittimeResults},
                                          {COURSE_LINKS_ID, m_values.linksBeginningOfCourses},
                                          {FIRST_NAME_FIRST_ID, m_values.firstnameBeforeLastname},
                                          {MAGAZINE_RESULTS_ID, m_values.magazineResults},
                                          {CLUB_IN_RESULTS_ID, m_values.clubInResults},
                                          {LONG_CLUB_NAMES_ID, m_values.longClubNames}};
    for (const auto &[id, value] : checks)
        CheckDlgButton(id, value != 0);
    CheckRadio(*m_fileTypeRadios, m_values.fileType);
    CheckRadio(*m_delimiterRadios, m_values.csvDelimiter);
    Control<QLineEdit>(RESULT_FILE_ID)->setText(PathToQString(m_values.resultFile));
    Control<QLineEdit>(SPLIT_FILE_ID)->setText(PathToQString(m_values.splittimeFile));
    Control<QLineEdit>(RESULT_CAPTION_ID)->setText(ToQString(m_values.resultCaption));
    Control<QLineEdit>(SPLIT_CAPTION_ID)->setText(ToQString(m_values.splittimeCaption));
    // A field left empty or unreadable is replaced here by the last accepted amount.
    m_rowCountEdit->setText(QString::number(m_values.newspaperResultsAmount));
}

void CTuloksetDlg::EnableControls(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        GetDlgItem(id)->setEnabled(enable);
}

// Normal and magazine results exclude each other and share the result file fields. HTML and CSV
// are enabled again because magazine results may have disabled them.
void CTuloksetDlg::OnNormalResults()
{
    TakeControls();
    EnableControls({HTML_TYPE_ID, CSV_TYPE_ID}, true);
    EnableControls({RESULT_FILE_ID, BROWSE_RESULT_FILE_ID, RESULT_CAPTION_ID}, m_values.normalResults != 0);
    // Unchecking leaves the other kind alone; checking is what clears it, and ShowMembers then
    // makes that visible.
    if (m_values.normalResults != 0)
        m_values.magazineResults = 0;
    UpdatePrintButton();
    ShowMembers();
}

void CTuloksetDlg::OnMagazineResults()
{
    TakeControls();
    EnableControls({HTML_TYPE_ID, CSV_TYPE_ID}, true);
    EnableControls({RESULT_FILE_ID, BROWSE_RESULT_FILE_ID, RESULT_CAPTION_ID}, m_values.magazineResults != 0);
    // Magazine results are made as text, so the other types are locked and the type is set to 0.
    // OnFileTypeText then brings the file extensions and dependent controls into line.
    if (m_values.magazineResults != 0) {
        EnableControls({HTML_TYPE_ID, CSV_TYPE_ID}, false);
        m_values.fileType = 0;
        OnFileTypeText();
        m_values.normalResults = 0;
    }
    // Called after the kinds and the type are final, since it decides from both.
    UpdatePrintButton();
    ShowMembers();
}

// Split results have their own file and caption and can be combined with either of the other
// kinds, so no other choice is cleared.
void CTuloksetDlg::OnSplitResults()
{
    TakeControls();
    EnableControls({SPLIT_FILE_ID, BROWSE_SPLIT_FILE_ID, SPLIT_CAPTION_ID}, m_values.splittimeResults != 0);
    UpdatePrintButton();
    ShowMembers();
}

// Both names follow the type even if just one kind is chosen, so a kind checked later already has
// the right extension. It changes m_values alone; the caller shows the result.
void CTuloksetDlg::ChangeExtensions(int fileType)
{
    const std::string extension = CResultsDlgSettings::ExtensionOf(fileType);
    m_values.resultFile = CResultsDlgSettings::WithExtension(m_values.resultFile, extension);
    m_values.splittimeFile = CResultsDlgSettings::WithExtension(m_values.splittimeFile, extension);
    m_values.fileType = fileType;
}

void CTuloksetDlg::OnFileTypeText()
{
    ChangeExtensions(0);
    EnableControl(COURSE_LINKS_ID, false);
    EnableControls({RESULT_FILE_ID, SPLIT_FILE_ID, BROWSE_RESULT_FILE_ID, BROWSE_SPLIT_FILE_ID}, true);
    // With text chosen the print button may come on, provided that at least one result kind is
    // checked.
    UpdatePrintButton();
    UpdateCsvControls();
    ShowMembers();
}

void CTuloksetDlg::OnFileTypeHtml()
{
    ChangeExtensions(1);
    EnableControl(COURSE_LINKS_ID, true);
    EnableControls({RESULT_FILE_ID, SPLIT_FILE_ID, BROWSE_RESULT_FILE_ID, BROWSE_SPLIT_FILE_ID}, true);
    // Printing is tied to the text type, so this type switches it off outright instead of asking
    // UpdatePrintButton, which would leave the button as it is.
    EnableControl(MAKE_AND_PRINT_ID, false);
    UpdateCsvControls();
    ShowMembers();
}

void CTuloksetDlg::OnFileTypeCsv()
{
    ChangeExtensions(2);
    // CSV has neither course links nor printing; what it gains is the delimiter choice, enabled
    // just below.
    EnableControls({COURSE_LINKS_ID, MAKE_AND_PRINT_ID}, false);
    UpdateCsvControls();
    ShowMembers();
}

// Covers two cases and leaves the button alone in the third: with a kind chosen and a type other
// than text, it keeps the state set by the type handler. With HTML selected, checking split
// results therefore does not enable printing.
void CTuloksetDlg::UpdatePrintButton()
{
    if (m_values.magazineResults == 0 && m_values.normalResults == 0 && m_values.splittimeResults == 0)
        EnableControl(MAKE_AND_PRINT_ID, false);
    else if (m_values.fileType == 0)
        EnableControl(MAKE_AND_PRINT_ID, true);
}

void CTuloksetDlg::UpdateCsvControls()
{
    // The group box and its two buttons are switched together, and the chosen delimiter is kept
    // while they are disabled.
    EnableControls({DELIMITER_GROUP_ID, SEMICOLON_ID, COMMA_ID}, m_values.fileType == 2);
}

// The file name is a reference into m_values, so assigning it and calling ShowMembers is enough to
// update the field. The prefix goes into the proposed name for today and tells the two kinds of
// file apart.
void CTuloksetDlg::BrowseFile(char prefix, std::string &fileName)
{
    const int fileType = m_values.fileType;
    // The type indexes the filter and extension tables below and may be -1 when no type is
    // checked.
    if (fileType < 0 || fileType > 2)
        return;
    const std::string extension = CResultsDlgSettings::ExtensionOf(fileType);
    FileDialogRequest request;
    request.open = false;
    request.filter = LanguageTexts::Text(FILE_FILTER_TEXT_IDS[fileType]);
    request.defaultExtension = DEFAULT_EXTENSIONS[fileType];
    request.fileName =
        CResultsDlgSettings::DayFileName(m_programFolder, prefix, LocalNow().date(), extension);
    request.pathMustExist = true;
    request.owner = this;
    const std::optional<std::string> chosen = ShowFileDialog(request);
    // Cancelling leaves the earlier file name untouched.
    if (chosen) {
        // The extension is applied again to the chosen name, so that the file agrees with the
        // selected type.
        fileName = CResultsDlgSettings::WithExtension(*chosen, extension);
        ShowMembers();
    }
    // Done after a cancel too, because a native file dialog can change the current directory of
    // the process and relative paths depend on it.
    if (!m_programFolder.empty())
        QDir::setCurrent(PathToQString(m_programFolder));
}

void CTuloksetDlg::OnBrowseResultFile()
{
    BrowseFile('t', m_values.resultFile);
}

void CTuloksetDlg::OnBrowseSplitFile()
{
    BrowseFile('v', m_values.splittimeFile);
}

// The flag is set before OnOK, which closes the dialog on success and takes the request back when
// the row count is refused.
void CTuloksetDlg::OnMakeAndPrint()
{
    m_printRequested = true;
    OnOK();
}

void CTuloksetDlg::OnOK()
{
    const bool rowCountTaken = TakeControls();
    if (!rowCountTaken)
        ShowMessageBox(LanguageTexts::Text(ENTER_INTEGER_TEXT_ID), MB_OK | MB_ICONWARNING, {}, this);
    // Saved even when the row count was refused. The amount stored is then the last accepted one,
    // since TakeControls did not replace it.
    if (m_settings != nullptr)
        m_values.Save(*m_settings);
    if (!rowCountTaken) {
        // A print asked for with a refused row count is not carried over to a later plain OK.
        m_printRequested = false;
        // The dialog stays open with the cursor in the field to be corrected; the base class's
        // OnOK below is reached just with a valid count.
        m_rowCountEdit->setFocus();
        return;
    }
    CNewDialog::OnOK();
}
