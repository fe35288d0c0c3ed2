#pragma once

#include "kit/NewDialog.h"

// Chooses the key by which the competitors of a course, or of every course, are sorted.
class CLajitteluDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30026;
    static constexpr int kByCardId = 30035;
    static constexpr int kByNameId = 30050;
    static constexpr int kByClubId = 30042;
    static constexpr int kByTimeId = 30045;

    explicit CLajitteluDlg(QWidget *parent = nullptr);

    // 0 card number, 1 name, 2 club, 3 finish time; -1 before the dialog opens.
    int choice = -1;

protected:
    void OnInitDialog() override;
    void OnOK() override;
};
