#pragma once

#include "competition/Person.h"
#include "kit/NewDialog.h"

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

// Adds one person to the register or edits one: name, club, card, the two card flags and the
// person type. A save keeps the person cache up to date.
class CPersonDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 141;
    static constexpr int kNameId = 1056;
    static constexpr int kFindId = 1133;
    static constexpr int kClubListId = 1070;
    static constexpr int kAddClubId = 1071;
    static constexpr int kCardId = 1060;
    static constexpr int kLoanCardId = 1029;
    static constexpr int kMainCardUserId = 1154;
    static constexpr int kTypeListId = 1163;
    static constexpr int kNameLimit = 80;

    explicit CPersonDlg(QWidget *parent = nullptr);

    // Edits the register person of the id; -1 means the person the frame keeps for the
    // competitor key.
    void SetPersonToEdit(int personId, const std::string &competitorKey);
    void ShowFindButton(bool show) { m_showFindButton = show; }
    // The register id a new person got; -1 when the dialog inserted none.
    int GetNewPersonId() const { return m_newPersonId; }
    // After OK: the person as saved.
    CPerson GetPerson() const { return m_person; }

    // Set by the caller before the dialog is shown.
    std::string cardNumber;
    std::string name;
    std::string presetClub;
    bool loanCard = false;
    bool mainCardUser = true;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void SetTexts();
    void UpdateData(bool fromControls);
    void FillClubs();
    void SelectClubByPrefix(const std::string &prefix);
    bool LoadPersonToEdit();
    void OnAddClub();
    void OnFindPerson();
    void OnLoanCard();
    std::string InputError() const;
    // The person as the dialog's fields describe it, on the record of the base person.
    CPerson PersonFromFields(const CPerson &base) const;
    bool UpdatePerson(CPerson loaded);
    bool AddOrUpdateByName();
    bool InsertNewPerson();
    void UpdatePersonCache(const CPerson *loaded);

    bool m_editMode = false;
    int m_personId = -1;
    std::string m_competitorKey;
    bool m_showFindButton = false;
    bool m_personLoaded = false;
    CPerson m_person;
    int m_personType = -1;
    int m_clubId = -1;
    std::string m_clubAcronym;
    int m_newPersonId = -1;

    QLineEdit *m_nameEdit;
    QPushButton *m_findButton;
    QComboBox *m_clubList;
    QComboBox *m_typeList;
};
