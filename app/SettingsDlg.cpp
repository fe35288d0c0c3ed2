/*
 * Shows the settings window and moves its values between the member fields and the controls. The
 * constructor builds the controls once, and DoModal fills them through OnInitDialog before it runs
 * the dialog, so the fields must be set before that call. UpdateData carries the device, the check
 * boxes and the interval in both directions, while the port and the language have their own steps
 * in OnInitDialog and OnOK. The interval edit and its scroll bar follow each other through
 * signals, with a flag and a signal blocker to prevent feedback. OnOK writes the language to the
 * settings and leaves the other choices in the fields.
 */
#include "app/SettingsDlg.h"

#include "app/FrameTextIds.h"
#include "app/LanguageComboBox.h"
#include "app/LanguageString.h"
#include "app/XmlSaxParsing.h"
#include "competition/TextFields.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/SerialDevices.h"
#include "platform/TextConversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int INTERVAL_MINIMUM = 0;
constexpr int INTERVAL_MAXIMUM = 10;
// The framework's message for a field that must hold a whole number.
constexpr int ENTER_INTEGER_TEXT_ID = 61712;
const char *const SETTINGS_SECTION = "Settings";

QString Text(int textId)
{
    return ToQString(LoadLanguageString(textId));
}

} // namespace

CSettingsDlg::CSettingsDlg(CIni &settings, const std::string &programFolder, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
    , m_settings(settings)
{
    setObjectName(QString::number(DIALOG_ID));
    BuildControls();
}

// Uses the id as the object name, which is how SetTexts and UpdateData find their controls. They
// use the result of findChild unchecked, so a control they look up must be registered here under
// the same id.
template <class Control>
Control *CSettingsDlg::Register(Control *control, int controlId)
{
    control->setObjectName(QString::number(controlId));
    return control;
}

QCheckBox *CSettingsDlg::AddCheckBox(int controlId)
{
    return Register(new QCheckBox(this), controlId);
}

void CSettingsDlg::BuildControls()
{
    auto *deviceGroup = Register(new QGroupBox(this), DEVICE_GROUP_ID);
    m_deviceRadios = new QButtonGroup(this);
    auto *deviceLayout = new QGridLayout(deviceGroup);
    // The position in this array becomes the button id and thereby the value of m_deviceChoice;
    // reordering it would change what an existing choice selects.
    const int radioIds[] = {T38_RADIO_ID, BKX_RADIO_ID, KORDANE_RADIO_ID};
    for (int choice = 0; choice < 3; ++choice) {
        auto *radio = Register(new QRadioButton(deviceGroup), radioIds[choice]);
        m_deviceRadios->addButton(radio, choice);
        deviceLayout->addWidget(radio, choice, 0, 1, 2);
    }
    deviceLayout->addWidget(Register(new QLabel(deviceGroup), PORT_LABEL_ID), 3, 0);
    m_portCombo = Register(new QComboBox(deviceGroup), PORT_COMBO_ID);
    deviceLayout->addWidget(m_portCombo, 3, 1);

    auto *savingGroup = Register(new QGroupBox(this), SAVING_GROUP_ID);
    auto *savingLayout = new QGridLayout(savingGroup);
    savingLayout->addWidget(AddCheckBox(SAVE_AFTER_EACH_CARD_ID), 0, 0, 1, 4);
    auto *autoSaving = AddCheckBox(AUTO_SAVING_ID);
    savingLayout->addWidget(autoSaving, 1, 0);
    m_intervalEdit = Register(new QLineEdit(savingGroup), INTERVAL_EDIT_ID);
    // Allows digits only, so no sign can be typed. An empty field is still accepted here, which is
    // why UpdateData checks the number again.
    m_intervalEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_intervalEdit));
    m_intervalEdit->setMaximumWidth(48);
    savingLayout->addWidget(m_intervalEdit, 1, 1);
    // The up-down arrows beside the interval; up raises the value.
    m_intervalSpin = Register(new QScrollBar(Qt::Vertical, savingGroup), INTERVAL_SPIN_ID);
    m_intervalSpin->setInvertedAppearance(true);
    m_intervalSpin->setInvertedControls(true);
    // A click beside the slider moves by one, just like an arrow, which matches the change of 1 or
    // -1 passed to OnIntervalDeltaPos.
    m_intervalSpin->setPageStep(1);
    m_intervalSpin->setFixedHeight(m_intervalEdit->sizeHint().height());
    savingLayout->addWidget(m_intervalSpin, 1, 2);
    savingLayout->addWidget(Register(new QLabel(savingGroup), MINUTES_LABEL_ID), 1, 3);
    savingLayout->addWidget(AddCheckBox(SORT_AFTER_EACH_CARD_ID), 2, 0, 1, 4);
    savingLayout->addWidget(AddCheckBox(PRINT_SPLITS_REPORT_ID), 3, 0, 1, 4);
    savingLayout->addWidget(AddCheckBox(HANDLE_PUNCHES_AFTER_EVENT_ID), 4, 0, 1, 4);

    auto *languageGroup = Register(new QGroupBox(this), LANGUAGE_GROUP_ID);
    auto *languageLayout = new QVBoxLayout(languageGroup);
    m_languageCombo = Register(new CLanguageComboBox(languageGroup), LANGUAGE_COMBO_ID);
    languageLayout->addWidget(m_languageCombo);

    auto *buttons = new QDialogButtonBox(this);
    auto *okButton = Register(buttons->addButton(QDialogButtonBox::Ok), OK_ID);
    auto *cancelButton = Register(buttons->addButton(QDialogButtonBox::Cancel), CANCEL_ID);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(deviceGroup);
    layout->addWidget(savingGroup);
    layout->addWidget(languageGroup);
    layout->addWidget(buttons);

    // OK leads to OnOK and not straight to accept, because an invalid interval must keep the
    // dialog open.
    connect(okButton, &QPushButton::clicked, this, &CSettingsDlg::OnOK);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(autoSaving, &QCheckBox::clicked, this, &CSettingsDlg::OnAutoSaveClicked);
    connect(m_intervalEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // While an arrow click is being handled, UpdateData may rewrite the text. Setting the bar
        // from it at that moment would undo the step the bar is about to take.
        if (m_intervalSpinMoving)
            return;
        // Blocks valueChanged, which would write the bar's value back over the typing: "07" would
        // turn into "7", and a field just cleared of "5" would show "0".
        const QSignalBlocker blocker(m_intervalSpin);
        m_intervalSpin->setValue(text.toInt());
    });
    // Qt emits actionTriggered before value() changes, so the handler still sees the old value and
    // adds the step itself. Other actions, such as dragging, do not touch the automatic saving
    // box.
    connect(m_intervalSpin, &QScrollBar::actionTriggered, this, [this](int action) {
        m_intervalSpinMoving = true;
        if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            OnIntervalDeltaPos(1);
        else if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            OnIntervalDeltaPos(-1);
        m_intervalSpinMoving = false;
    });
    // Carries the finished move into the edit field. The resulting textChanged sets the bar to the
    // value it already has, so the exchange ends there.
    connect(m_intervalSpin, &QScrollBar::valueChanged, this,
            [this](int value) { m_intervalEdit->setText(QString::number(value)); });
}

int CSettingsDlg::DoModal()
{
    // Filled before exec so that the window opens with its texts, lists and values in place.
    OnInitDialog();
    return exec();
}

void CSettingsDlg::SetTexts()
{
    setWindowTitle(Text(text_id::SettingsTitle));
    findChild<QGroupBox *>(QString::number(DEVICE_GROUP_ID))->setTitle(Text(text_id::DeviceGroup));
    findChild<QLabel *>(QString::number(PORT_LABEL_ID))->setText(Text(text_id::SerialPortLabel));
    findChild<QGroupBox *>(QString::number(LANGUAGE_GROUP_ID))->setTitle(Text(text_id::LanguageGroup));
    // The numbers are the button ids given in BuildControls, not control ids.
    m_deviceRadios->button(0)->setText(Text(text_id::T38Radio));
    m_deviceRadios->button(1)->setText(Text(text_id::BkxRadio));
    m_deviceRadios->button(2)->setText(QStringLiteral("Kordane"));
    findChild<QPushButton *>(QString::number(OK_ID))->setText(Text(text_id::Accept));
    findChild<QPushButton *>(QString::number(CANCEL_ID))->setText(Text(text_id::Cancel));
    findChild<QGroupBox *>(QString::number(SAVING_GROUP_ID))->setTitle(Text(text_id::SavingGroup));
    findChild<QLabel *>(QString::number(MINUTES_LABEL_ID))->setText(Text(text_id::Minutes));
    const std::pair<int, int> checkTexts[] = {
        {SAVE_AFTER_EACH_CARD_ID, text_id::SaveAfterEachCard},
        {AUTO_SAVING_ID, text_id::AutoSaving},
        {SORT_AFTER_EACH_CARD_ID, text_id::SortAfterEachCard},
        {PRINT_SPLITS_REPORT_ID, text_id::PrintSplitsReport},
        {HANDLE_PUNCHES_AFTER_EVENT_ID, text_id::HandlePunchesAfterEvent}};
    for (const auto &[controlId, textId] : checkTexts)
        findChild<QCheckBox *>(QString::number(controlId))->setText(Text(textId));
}

void CSettingsDlg::OnInitDialog()
{
    SetTexts();
    FillPortList();
    // The range must be set before UpdateData shows the interval. Narrowing it afterwards could
    // clamp the bar, and its valueChanged would then overwrite the number shown.
    m_intervalSpin->setRange(INTERVAL_MINIMUM, INTERVAL_MAXIMUM);
    CXmlSaxParsing parser;
    parser.ParseLanguageSettings(m_programFolder + "/languagesettings.xml", this);
    // The stored language is selected only after the list has been parsed successfully; without a
    // stored one, "1" is used.
    if (parser.IsOk())
        m_languageCombo->SelectLanguage(m_settings.GetString(SETTINGS_SECTION, "Language", "1"));
    // Comes last and does not touch the port or language selections made above.
    UpdateData(false);
}

void CSettingsDlg::AddLanguage(const std::string &numberText, const std::string &displayName,
                               const std::string &iconPath)
{
    m_languageCombo->AddLanguage(numberText, displayName, iconPath);
}

void CSettingsDlg::FillPortList()
{
    EnumSerialPorts(
        [this](const std::string &portName, const std::string &displayName) {
            return AddSerialPortToCombo(portName, displayName);
        },
        m_settings, SerialDevices::Enumerate());
    // With no port found, two fixed entries keep the list usable. A stored port 2 selects "COM 2";
    // a port that matches neither leaves the first entry current, as Qt selects the first item
    // added to an empty box.
    if (m_portCombo->count() > 0)
        return;
    m_portCombo->addItem(QStringLiteral("COM 1"), 1);
    m_portCombo->addItem(QStringLiteral("COM 2"), 2);
    const int index = m_portCombo->findData(m_port);
    if (index >= 0)
        m_portCombo->setCurrentIndex(index);
}

bool CSettingsDlg::AddSerialPortToCombo(const std::string &portName, const std::string &displayName)
{
    // The number is read from behind the last 'M', so "COM12" gives 12. Without an 'M' the whole
    // name is converted.
    const std::size_t lastM = portName.rfind('M');
    const int number = TextToInt(lastM == std::string::npos ? portName : portName.substr(lastM + 1));
    const QString text = ToQString(displayName);
    // Finds the place that keeps the list in case-insensitive text order, with equal names in
    // order of arrival. The order is by character, so "COM 10" comes before "COM 2".
    int index = 0;
    while (index < m_portCombo->count() && m_portCombo->itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
        ++index;
    m_portCombo->insertItem(index, text, number);
    // The configured port is selected when it turns up. If none is configured (-1), the first port
    // inserted is taken and stored in m_port, so later ports inserted above it do not replace it.
    if (number == m_port) {
        m_portCombo->setCurrentIndex(index);
    } else if (m_port == -1 && index == 0) {
        m_portCombo->setCurrentIndex(index);
        m_port = number;
    }
    return true;
}

bool CSettingsDlg::UpdateData(bool take)
{
    const std::pair<int, int *> checks[] = {
        {SAVE_AFTER_EACH_CARD_ID, &m_saveAfterEachCard},
        {AUTO_SAVING_ID, &m_autoSaving},
        {SORT_AFTER_EACH_CARD_ID, &m_sortAfterEachCard},
        {PRINT_SPLITS_REPORT_ID, &m_printSplitsReportAutomatically},
        {HANDLE_PUNCHES_AFTER_EVENT_ID, &m_handlePunchesAfterEvent}};
    if (!take) {
        // An exclusive group refuses to uncheck its checked button. Lifting this for the loop lets
        // a choice outside 0 to 2, such as -1, show no radio button as selected.
        m_deviceRadios->setExclusive(false);
        for (QAbstractButton *radio : m_deviceRadios->buttons())
            radio->setChecked(m_deviceRadios->id(radio) == m_deviceChoice);
        m_deviceRadios->setExclusive(true);
        // Outside an arrow click, a changed text also moves the scroll bar through textChanged.
        m_intervalEdit->setText(QString::number(m_savingInterval));
        for (const auto &[controlId, field] : checks)
            findChild<QCheckBox *>(QString::number(controlId))->setChecked(*field != 0);
        return true;
    }
    // The device and the check boxes are taken before the interval is tested, so they are already
    // updated when false is returned. With no radio button selected, checkedId gives -1.
    m_deviceChoice = m_deviceRadios->checkedId();
    for (const auto &[controlId, field] : checks)
        *field = findChild<QCheckBox *>(QString::number(controlId))->isChecked() ? 1 : 0;
    bool isNumber = false;
    // Fails for an empty field and for a number too large for int; m_savingInterval then keeps its
    // old value.
    const int interval = m_intervalEdit->text().toInt(&isNumber);
    if (!isNumber) {
        ShowMessageBox(LoadLanguageString(ENTER_INTEGER_TEXT_ID), MB_OK | MB_ICONWARNING, {}, this);
        m_intervalEdit->setFocus();
        return false;
    }
    m_savingInterval = interval;
    return true;
}

void CSettingsDlg::OnIntervalDeltaPos(int change)
{
    // Take the controls first, so that the redisplay below keeps what the user has ticked.
    UpdateData(true);
    // Uses the value the bar is about to take: from 0, up gives 1 and ticks automatic saving; from
    // 1, down gives 0 and clears it. The interval text follows later, through valueChanged.
    m_autoSaving = m_intervalSpin->value() + change > 0 ? 1 : 0;
    UpdateData(false);
}

void CSettingsDlg::OnAutoSaveClicked()
{
    if (!UpdateData(true))
        return;
    // Clearing the box also sets the interval to 0, whereas ticking it leaves the interval as
    // entered.
    if (m_autoSaving == 0)
        m_savingInterval = 0;
    UpdateData(false);
}

void CSettingsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // No selection is stored as -1, the value AddSerialPortToCombo treats as not yet configured.
    m_port = m_portCombo->currentIndex() < 0 ? -1 : m_portCombo->currentData().toInt();
    std::string language;
    // The language is written only if one is selected; otherwise the stored setting stays.
    if (m_languageCombo->GetSelectedLanguage(language))
        m_settings.WriteString(SETTINGS_SECTION, "Language", language);
    accept();
}
