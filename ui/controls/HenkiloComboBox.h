#pragma once

#include "ui/controls/AutoComboBox.h"

#include <string>

class CBPersonTree;
class CPerson;
class QLineEdit;

// The person name box of the competitor dialogs: as soon as a first letter is typed it lists
// the person cache's persons of that letter (name and club acronym, the register id as item
// data), completes names from them, and hands the chosen person's name and club to its dialog.
class CHenkiloComboBox : public CAutoComboBox
{
    Q_OBJECT

public:
    static constexpr int kNoSelection = -1;

    explicit CHenkiloComboBox(QWidget *parent = nullptr);

    void BindNameText(std::string *nameText) { m_nameText = nameText; }
    void BindClubWindow(QLineEdit *clubWindow) { m_clubWindow = clubWindow; }
    // With the extended interface the Down arrow opens the list.
    void SetExtendedUI(bool extended) { m_extendedUI = extended; }
    // The register id of the selected person; kNoSelection when none is selected.
    int GetSelectedPersonId() const;
    void ClearList();
    void AddPerson(const CPerson &person);
    void FillFromTree(CBPersonTree &tree);
    // The item's club acronym; "" unless the item has exactly one column beyond its text.
    std::string GetItemClub(int index) const;

    void hidePopup() override;

protected:
    void OnEditUpdate() override;
    void OnCloseUp();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::string *m_nameText = nullptr;
    QLineEdit *m_clubWindow = nullptr;
    bool m_extendedUI = false;
    std::string m_currentLetter;
    std::string m_lastText;
};
