#pragma once

#include "competition/GridDialogRecords.h"
#include "kit/NewDialog.h"

#include <functional>
#include <string>

class CHenkiloComboBox;
class QLineEdit;

// A competitor added by hand, or the person of a copied row: name, club, result and the marks.
class CUusiKilpailijaDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30021;
    static constexpr int kNameId = 1007;
    static constexpr int kClubId = 30019;
    static constexpr int kResultId = 30022;
    static constexpr int kNoTimeId = 1016;
    static constexpr int kDisqualifiedId = 1012;
    static constexpr int kDidNotFinishId = 1013;

    // Offers a person to the register: name, club and the chosen list item's register id.
    using RegisterCheck =
        std::function<void(const std::string &name, const std::string &club, const std::string &registerId)>;

    explicit CUusiKilpailijaDlg(QWidget *parent = nullptr);

    void SetRegisterCheck(RegisterCheck check) { m_registerCheck = std::move(check); }
    CHenkiloComboBox *NameCombo() const { return m_nameCombo; }

    NewCompetitorDetails details;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void ReadControls();

    CHenkiloComboBox *m_nameCombo = nullptr;
    QLineEdit *m_clubEdit = nullptr;
    RegisterCheck m_registerCheck;
};
