/*
 * Declares a dialog whose public members are both its input and its result. A caller sets them
 * before opening, since they are shown during initialization, and reads them after the dialog is
 * accepted. The flags are ints holding 0 or 1 after reading.
 */
#pragma once

#include "kit/NewDialog.h"

#include <functional>
#include <string>
#include <vector>

class CDateTimeEdit;
class CHenkiloComboBox;
class QComboBox;
class QLineEdit;

// One pre-entered person entered or edited by hand: card, name, club, course, start time and flags.
class CLisaaKasinEnnakkoonDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30081;
    static constexpr int kCardId = 1002;
    static constexpr int kFindPersonId = 1064;
    static constexpr int kLoanCardId = 1029;
    static constexpr int kMainUserId = 1154;
    static constexpr int kNoCardId = 1153;
    static constexpr int kNameId = 1007;
    static constexpr int kClubId = 30019;
    static constexpr int kCourseId = 1008;
    static constexpr int kTimeFromComputerId = 1009;
    static constexpr int kStartTimeId = 1010;
    static constexpr int kNoTimeId = 1174;

    struct Sources
    {
        std::vector<std::string> courses; // the main grid's course rows
        // May be empty; checking the no-card box then only locks the card field.
        std::function<std::string()> takeFreeNumber;
    };

    explicit CLisaaKasinEnnakkoonDlg(Sources sources, QWidget *parent = nullptr);

    std::string card;
    std::string club;
    std::string name;
    std::string course;
    // Read as hh.mm.ss; an empty text leaves the time field untouched at opening.
    std::string startTime;
    int timeFromComputer = 0;
    int loanCard = 0;
    int runsWithoutCard = 0;
    int noTime = 0;
    int mainUser = 1;
    bool searchAtOpen = false;
    bool editing = false;
    // Set by OnOK, and true only when the register check ran and succeeded.
    bool inRegister = false;
    // Stays "-1" while no person is known.
    std::string personId = "-1";

    void OnFindPerson();
    void OnTimeFromComputer();
    void OnNoCard();
    void OnLoanCard();

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnWindowMessage(WindowMessage &message) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void PlaceControls();
    void LoadControls();
    void ReadControls();
    void ShowStartTime();

    Sources m_sources;
    // These pointers are assigned in BuildControls, which the constructor runs, so the other
    // methods can use them without a null test.
    QLineEdit *m_card;
    CHenkiloComboBox *m_name;
    QLineEdit *m_club;
    QComboBox *m_course;
    CDateTimeEdit *m_startTime;
};
