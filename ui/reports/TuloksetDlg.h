#pragma once

#include "kit/NewDialog.h"
#include "reports/ResultsDlgSettings.h"

#include <string>

class CIni;
class QButtonGroup;
class QLineEdit;

// The results dialog: which lists to write (normal, magazine, split times), the file type, the
// file names and page captions and the row options, kept in the program's INI file.
class CTuloksetDlg : public CNewDialog
{
public:
    static constexpr int DIALOG_ID = 30017;
    static constexpr int KINDS_GROUP_ID = 1038;
    static constexpr int FILE_TYPE_GROUP_ID = 1039;
    static constexpr int FILE_NAMES_GROUP_ID = 1040;
    static constexpr int ADDITIONAL_GROUP_ID = 1041;
    static constexpr int NORMAL_RESULTS_ID = 30007;
    static constexpr int SPLIT_RESULTS_ID = 30008;
    static constexpr int MAGAZINE_RESULTS_ID = 30023;
    static constexpr int TEXT_TYPE_ID = 30009;
    static constexpr int HTML_TYPE_ID = 30010;
    static constexpr int CSV_TYPE_ID = 30012;
    static constexpr int DELIMITER_GROUP_ID = 1162;
    static constexpr int SEMICOLON_ID = 1161;
    static constexpr int COMMA_ID = 30037;
    static constexpr int RESULT_FILE_LABEL_ID = 1042;
    static constexpr int SPLIT_FILE_LABEL_ID = 1043;
    static constexpr int RESULT_FILE_ID = 30011;
    static constexpr int SPLIT_FILE_ID = 30015;
    static constexpr int BROWSE_RESULT_FILE_ID = 30014;
    static constexpr int BROWSE_SPLIT_FILE_ID = 30018;
    static constexpr int RESULT_CAPTION_LABEL_ID = 1044;
    static constexpr int SPLIT_CAPTION_LABEL_ID = 1045;
    static constexpr int ROW_COUNT_LABEL_ID = 1046;
    static constexpr int RESULT_CAPTION_ID = 30036;
    static constexpr int SPLIT_CAPTION_ID = 30040;
    static constexpr int ROW_COUNT_ID = 30041;
    static constexpr int COURSE_LINKS_ID = 30043;
    static constexpr int FIRST_NAME_FIRST_ID = 30051;
    static constexpr int CLUB_IN_RESULTS_ID = 1141;
    static constexpr int LONG_CLUB_NAMES_ID = 1143;
    static constexpr int MAKE_AND_PRINT_ID = 1115;

    // settings: the main frame's INI object, null without a frame (nothing is read or written then).
    CTuloksetDlg(CIni *settings, const std::string &programFolder, QWidget *parent = nullptr);

    // The choices, file names and captions; read after OK.
    const CResultsDlgSettings &Values() const { return m_values; }
    bool IsPrintRequested() const { return m_printRequested; }
    int GetCsvDelimiter() const { return m_values.csvDelimiter; }

    void OnBrowseResultFile();
    void OnBrowseSplitFile();
    void OnFileTypeText();
    void OnFileTypeHtml();
    void OnFileTypeCsv();
    void OnNormalResults();
    void OnSplitResults();
    void OnMagazineResults();
    void OnMakeAndPrint();
    void UpdatePrintButton();
    void UpdateCsvControls();

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildControls();
    void SetTexts();
    void ConnectHandlers();
    void LoadStoredChoices();
    // Controls to members; false when the row count is no whole number, which keeps its last value.
    bool TakeControls();
    void ShowMembers();
    void ChangeExtensions(int fileType);
    void EnableControls(std::initializer_list<int> ids, bool enable);
    void EnableControl(int id, bool enable) { EnableControls({id}, enable); }
    // The chosen path, with the file type's extension, in place of the file name; nothing on cancel.
    void BrowseFile(char prefix, std::string &fileName);

    CIni *m_settings;
    std::string m_programFolder;
    CResultsDlgSettings m_values;
    bool m_printRequested = false;
    QButtonGroup *m_fileTypeRadios = nullptr;
    QButtonGroup *m_delimiterRadios = nullptr;
    QLineEdit *m_rowCountEdit = nullptr;
};
