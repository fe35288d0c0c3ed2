/*
 * Lets the user choose a device, its port, the saving options and the language. The constructor
 * builds the controls, OnInitDialog gives them texts, lists and values, and UpdateData copies in
 * either direction between controls and members; OnOK reads the port and the language separately.
 * The interval's edit field and arrows mirror each other through signals, so a change to either
 * must not echo back. Only the port's device and the language are written to the settings here;
 * the rest stays in the members.
 */
#include "ui/SettingsDlg.h"

#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/SerialDevices.h"
#include "platform/TextConversion.h"
#include "resources/FrameTextIds.h"
#include "texts/LanguageContext.h"
#include "texts/LanguageFileParsing.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"
#include "ui/controls/LanguageComboBox.h"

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

} // namespace

// The devices are enumerated once, so the port list and the device stored for the chosen port come
// from the same snapshot.
CSettingsDlg::CSettingsDlg(CIni &settings, const std::string &programFolder, QWidget *parent)
    : CNewDialog(DIALOG_ID, parent)
    , m_devices(SerialDevices::Enumerate())
    , m_programFolder(programFolder)
    , m_settings(settings)
{
    BuildControls();
}

void CSettingsDlg::BuildControls()
{
    auto *deviceGroup = AddControl<QGroupBox>(DEVICE_GROUP_ID);
    m_deviceRadios = new QButtonGroup(this);
    auto *deviceLayout = new QGridLayout(deviceGroup);
    const int radioIds[] = {T38_RADIO_ID, BKX_RADIO_ID, KORDANE_RADIO_ID};
    for (int choice = 0; choice < 3; ++choice) {
        auto *radio = AddControl<QRadioButton>(radioIds[choice], deviceGroup);
        // The button's id in the group is its place in radioIds and the value kept as the device
        // choice, so reordering the array changes what a kept choice means.
        m_deviceRadios->addButton(radio, choice);
        deviceLayout->addWidget(radio, choice, 0, 1, 2);
    }
    SetDlgItemText(KORDANE_RADIO_ID, "Kordane");
    deviceLayout->addWidget(AddControl<QLabel>(PORT_LABEL_ID, deviceGroup), 3, 0);
    m_portCombo = AddControl<QComboBox>(PORT_COMBO_ID, deviceGroup);
    deviceLayout->addWidget(m_portCombo, 3, 1);

    auto *savingGroup = AddControl<QGroupBox>(SAVING_GROUP_ID);
    auto *savingLayout = new QGridLayout(savingGroup);
    savingLayout->addWidget(AddControl<QCheckBox>(SAVE_AFTER_EACH_CARD_ID, savingGroup), 0, 0, 1, 4);
    auto *autoSaving = AddControl<QCheckBox>(AUTO_SAVING_ID, savingGroup);
    savingLayout->addWidget(autoSaving, 1, 0);
    m_intervalEdit = AddControl<QLineEdit>(INTERVAL_EDIT_ID, savingGroup);
    // Lets in digits only, but also an empty field and numbers too big for an int, which is why
    // UpdateData still checks.
    m_intervalEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_intervalEdit));
    m_intervalEdit->setMaximumWidth(48);
    savingLayout->addWidget(m_intervalEdit, 1, 1);
    // The up-down arrows beside the interval; up raises the value.
    m_intervalSpin = AddControl<QScrollBar>(INTERVAL_SPIN_ID, savingGroup);
    m_intervalSpin->setOrientation(Qt::Vertical);
    // A vertical scroll bar has its minimum at the top. Inverting the appearance makes the upper
    // arrow the one that adds; inverting the controls turns the keys and the wheel round to match.
    m_intervalSpin->setInvertedAppearance(true);
    m_intervalSpin->setInvertedControls(true);
    m_intervalSpin->setPageStep(1);
    m_intervalSpin->setFixedHeight(m_intervalEdit->sizeHint().height());
    savingLayout->addWidget(m_intervalSpin, 1, 2);
    savingLayout->addWidget(AddControl<QLabel>(MINUTES_LABEL_ID, savingGroup), 1, 3);
    savingLayout->addWidget(AddControl<QCheckBox>(SORT_AFTER_EACH_CARD_ID, savingGroup), 2, 0, 1, 4);
    savingLayout->addWidget(AddControl<QCheckBox>(PRINT_SPLITS_REPORT_ID, savingGroup), 3, 0, 1, 4);
    savingLayout->addWidget(AddControl<QCheckBox>(HANDLE_PUNCHES_AFTER_EVENT_ID, savingGroup), 4, 0, 1, 4);

    auto *languageGroup = AddControl<QGroupBox>(LANGUAGE_GROUP_ID);
    auto *languageLayout = new QVBoxLayout(languageGroup);
    m_languageCombo = AddControl<CLanguageComboBox>(LANGUAGE_COMBO_ID, languageGroup);
    languageLayout->addWidget(m_languageCombo);

    auto *buttons = new QDialogButtonBox(this);
    RegisterControl(IDOK, buttons->addButton(QDialogButtonBox::Ok));
    RegisterControl(IDCANCEL, buttons->addButton(QDialogButtonBox::Cancel));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(deviceGroup);
    layout->addWidget(savingGroup);
    layout->addWidget(languageGroup);
    layout->addWidget(buttons);

    // clicked is not emitted by setChecked, so redisplaying the box does not call the handler
    // again.
    connect(autoSaving, &QCheckBox::clicked, this, &CSettingsDlg::OnAutoSaveClicked);
    connect(m_intervalEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Set while an arrow press is handled: the slider already holds the new position, and
        // setting the old text's value here would undo the step.
        if (m_intervalSpinMoving)
            return;
        // Blocked so that valueChanged does not write back into the field being typed in: clearing
        // it would put in a 0, and 25 would turn into 10.
        const QSignalBlocker blocker(m_intervalSpin);
        m_intervalSpin->setValue(text.toInt());
    });
    connect(m_intervalSpin, &QScrollBar::actionTriggered, this, [this](int action) {
        m_intervalSpinMoving = true;
        if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            OnIntervalDeltaPos(1);
        else if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            OnIntervalDeltaPos(-1);
        m_intervalSpinMoving = false;
    });
    // After an arrow press this puts the new value into the field, replacing the old one that
    // OnIntervalDeltaPos redisplayed.
    connect(m_intervalSpin, &QScrollBar::valueChanged, this,
            [this](int value) { m_intervalEdit->setText(QString::number(value)); });
}

void CSettingsDlg::SetTexts()
{
    SetCaptionFromText(text_id::SettingsTitle);
    const std::pair<int, int> controlTexts[] = {
        {DEVICE_GROUP_ID, text_id::DeviceGroup},
        {PORT_LABEL_ID, text_id::SerialPortLabel},
        {LANGUAGE_GROUP_ID, text_id::LanguageGroup},
        {T38_RADIO_ID, text_id::T38Radio},
        {BKX_RADIO_ID, text_id::BkxRadio},
        {IDOK, text_id::Accept},
        {IDCANCEL, text_id::Cancel},
        {SAVING_GROUP_ID, text_id::SavingGroup},
        {MINUTES_LABEL_ID, text_id::Minutes},
        {SAVE_AFTER_EACH_CARD_ID, text_id::SaveAfterEachCard},
        {AUTO_SAVING_ID, text_id::AutoSaving},
        {SORT_AFTER_EACH_CARD_ID, text_id::SortAfterEachCard},
        {PRINT_SPLITS_REPORT_ID, text_id::PrintSplitsReport},
        {HANDLE_PUNCHES_AFTER_EVENT_ID, text_id::HandlePunchesAfterEvent}};
    for (const auto &[controlId, textId] : controlTexts)
        SetDlgItemTextFromText(controlId, textId);
}

void CSettingsDlg::OnInitDialog()
{
    SetTexts();
    FillPortList();
    // The range comes before UpdateData shows the interval; narrowing it afterwards would cut an
    // interval of 15 to 10 in the field.
    m_intervalSpin->setRange(INTERVAL_MINIMUM, INTERVAL_MAXIMUM);
    CLanguageFileParsing parser;
    parser.ParseLanguageSettings(m_programFolder + "/languagesettings.xml", this);
    if (parser.IsOk())
        m_languageCombo->SelectLanguage(CLanguageContext::LanguageSetting(m_settings));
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
        m_settings, m_devices);
    if (m_portCombo->count() > 0)
        return;
    // With no port found, two are offered by number; findData gives -1 for any other port, which
    // leaves nothing selected.
    m_portCombo->addItem(QStringLiteral("COM 1"), 1);
    m_portCombo->addItem(QStringLiteral("COM 2"), 2);
    m_portCombo->setCurrentIndex(m_portCombo->findData(m_port));
}

bool CSettingsDlg::AddSerialPortToCombo(const std::string &portName, const std::string &displayName)
{
    // The port number is what follows the last M: "COM12" gives 12. A name without an M is
    // converted as a whole.
    const std::size_t lastM = portName.rfind('M');
    const int number = TextToInt(lastM == std::string::npos ? portName : portName.substr(lastM + 1));
    const QString text = ToQString(displayName);
    int index = 0;
    // Keeps the list sorted by text regardless of case, so "COM 10" comes before "COM 2".
    while (index < m_portCombo->count() && m_portCombo->itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
        ++index;
    const bool wasEmpty = m_portCombo->count() == 0;
    m_portCombo->insertItem(index, text, number);
    // The list selects nothing by itself.
    if (wasEmpty)
        m_portCombo->setCurrentIndex(-1);
    // While no port is chosen, the first one reported becomes the choice and keeps the selection
    // even when later ones are sorted in before it.
    if (number == m_port) {
        m_portCombo->setCurrentIndex(index);
    } else if (m_port == -1 && index == 0) {
        m_portCombo->setCurrentIndex(index);
        m_port = number;
    }
    return true;
}

// The chosen port keeps the device it showed, whatever devices come and go later.
void CSettingsDlg::StorePortDevice()
{
    const std::string device = SerialDevices::DevicePath(m_port, m_settings, m_devices);
    if (!device.empty())
        m_portDeviceWritten = SerialDevices::StorePortDevice(m_settings, m_port, device);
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
        // An exclusive group refuses to uncheck its checked button, so a choice of -1 could not be
        // shown without switching this off.
        m_deviceRadios->setExclusive(false);
        for (QAbstractButton *radio : m_deviceRadios->buttons())
            radio->setChecked(m_deviceRadios->id(radio) == m_deviceChoice);
        m_deviceRadios->setExclusive(true);
        m_intervalEdit->setText(QString::number(m_savingInterval));
        for (const auto &[controlId, field] : checks)
            CheckDlgButton(controlId, *field != 0);
        return true;
    }
    // The radios and boxes are taken before the interval is checked, so after a false return they
    // are new in the members while the interval is still the old one.
    m_deviceChoice = m_deviceRadios->checkedId();
    for (const auto &[controlId, field] : checks)
        *field = IsDlgButtonChecked(controlId) ? 1 : 0;
    bool isNumber = false;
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
    // The scroll bar reports the press before its value changes, hence the added step: 0 and up
    // gives 1 and ticks automatic saving, 1 and down gives 0 and clears it.
    m_autoSaving = m_intervalSpin->value() + change > 0 ? 1 : 0;
    UpdateData(false);
}

void CSettingsDlg::OnAutoSaveClicked()
{
    if (!UpdateData(true))
        return;
    if (m_autoSaving == 0)
        m_savingInterval = 0;
    UpdateData(false);
}

void CSettingsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // No selection is kept as -1. The port has to be set before StorePortDevice, which looks up
    // the device by m_port.
    m_port = m_portCombo->currentIndex() < 0 ? -1 : m_portCombo->currentData().toInt();
    StorePortDevice();
    std::string language;
    if (m_languageCombo->GetSelectedLanguage(language)) {
        m_languageWritten = m_settings.WriteString(SETTINGS_SECTION, "Language", language);
        // When the write fails, the chosen language is handed over for the session instead of an
        // empty text.
        CLanguageContext::SetSessionLanguage(m_settings, m_languageWritten ? "" : language);
    }
    CNewDialog::OnOK();
}
