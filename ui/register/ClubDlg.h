#pragma once

#include "kit/NewDialog.h"

#include <string>

// Adds one club to the register: checks the texts, refuses an acronym the register already has,
// completes name and area from the built-in club list and inserts the club before it closes.
class CClubDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 142;
    static constexpr int kAcronymId = 1078;
    static constexpr int kNameId = 1080;
    static constexpr int kAreaId = 1084;
    static constexpr int kCountryId = 1082;
    static constexpr int kTextLimit = 50;

    explicit CClubDlg(QWidget *parent = nullptr);

    // As typed, or as completed from the built-in list; read after OK.
    std::string acronym;
    std::string area;
    std::string name;
    std::string country;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void UpdateData(bool fromControls);
    bool IsAcronymInRegister() const;
    void CompleteFromBuiltInList();
    bool InsertClub();
};
