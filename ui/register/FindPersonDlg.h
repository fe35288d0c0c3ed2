#pragma once

#include "competition/Person.h"
#include "kit/NewDialog.h"

#include <string>

class CHenkiloComboBox;

// Finds one register person by name from the person cache; after OK the found person (the
// default person when none was chosen).
class CFindPersonDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 147;
    static constexpr int kNameComboId = 1007;

    explicit CFindPersonDlg(QWidget *parent = nullptr);

    CPerson GetFoundPerson() const { return m_foundPerson; }
    CHenkiloComboBox *NameCombo() const { return m_nameCombo; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    CHenkiloComboBox *m_nameCombo;
    std::string m_nameText;
    CPerson m_foundPerson;
};
