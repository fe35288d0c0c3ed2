#pragma once

#include "kit/NewDialog.h"
#include "texts/LanguageListTarget.h"

#include <string>
#include <vector>

class CIni;
class CLanguageComboBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;

// The program settings dialog: reader device and serial port, saving options and language.
class CSettingsDlg : public CNewDialog, public CLanguageListTarget
{
public:
    static constexpr int DIALOG_ID = 139;
    static constexpr int DEVICE_GROUP_ID = 1031;
    static constexpr int T38_RADIO_ID = 1032;
    static constexpr int BKX_RADIO_ID = 30037;
    static constexpr int KORDANE_RADIO_ID = 30038;
    static constexpr int PORT_LABEL_ID = 1035;
    static constexpr int PORT_COMBO_ID = 1033;
    static constexpr int SAVING_GROUP_ID = 1036;
    static constexpr int INTERVAL_EDIT_ID = 1018;
    static constexpr int INTERVAL_SPIN_ID = 1020;
    static constexpr int MINUTES_LABEL_ID = 1037;
    static constexpr int SAVE_AFTER_EACH_CARD_ID = 1022;
    static constexpr int AUTO_SAVING_ID = 1024;
    static constexpr int SORT_AFTER_EACH_CARD_ID = 1131;
    static constexpr int PRINT_SPLITS_REPORT_ID = 1132;
    static constexpr int HANDLE_PUNCHES_AFTER_EVENT_ID = 1133;
    static constexpr int LANGUAGE_GROUP_ID = 1055;
    static constexpr int LANGUAGE_COMBO_ID = 1053;

    // settings: the main frame's access object, to which OK writes the chosen language;
    // programFolder: the main frame's, where the language list lies.
    CSettingsDlg(CIni &settings, const std::string &programFolder, QWidget *parent = nullptr);

    CLanguageComboBox &LanguageCombo() const { return *m_languageCombo; }
    std::string ProgramFolder() const override { return m_programFolder; }
    void AddLanguage(const std::string &numberText, const std::string &displayName,
                     const std::string &iconPath) override;

    // Values exchanged with the controls.
    int m_deviceChoice = -1;
    int m_savingInterval = 0;
    int m_autoSaving = 0;
    int m_saveAfterEachCard = 0;
    int m_sortAfterEachCard = 0;
    int m_handlePunchesAfterEvent = 0;
    int m_printSplitsReportAutomatically = 0;
    int m_port = -1;
    // The machine's serial devices the port list is made of (the constructor enumerates them).
    std::vector<std::string> m_devices;
    std::string m_programFolder;
    // False after OK when the chosen language could not be written; it is in force for the session.
    bool m_languageWritten = true;
    // False after OK when the chosen port's device could not be written to [SerialPorts].
    bool m_portDeviceWritten = true;

    void OnIntervalDeltaPos(int change);
    void OnAutoSaveClicked();

    // Control values to fields (take) or fields to controls; false when the interval is no number.
    bool UpdateData(bool take);

    // Adds one port to the port combo at its sorted place (the walk callback of the port list).
    bool AddSerialPortToCombo(const std::string &portName, const std::string &displayName);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildControls();
    void FillPortList();
    void StorePortDevice();
    void SetTexts();

    CIni &m_settings;
    QButtonGroup *m_deviceRadios = nullptr;
    QComboBox *m_portCombo = nullptr;
    QLineEdit *m_intervalEdit = nullptr;
    QScrollBar *m_intervalSpin = nullptr;
    CLanguageComboBox *m_languageCombo = nullptr;
    bool m_intervalSpinMoving = false;
};
