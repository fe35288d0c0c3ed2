#pragma once

#include "competition/PunchInfo.h"
#include "kit/NewDialog.h"

#include <functional>
#include <string>
#include <vector>

class CardRegister;
class CDateTimeEdit;
class CHenkiloComboBox;
class CMainGrid;
class CPerson;
class QComboBox;
class QLabel;
class QLineEdit;

// The acceptance of a card that no pre-entered person has: who owns it according to the register,
// the course its punches match and its time; the operator accepts the competitor to the finish or
// sets it as started, and may mark a status or take the start time from the computer clock.
class CKilpailijatiedotDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30079;
    static constexpr int kNameId = 1007;
    static constexpr int kCardId = 1002;
    static constexpr int kClubId = 30019;
    static constexpr int kCourseId = 1008;
    static constexpr int kStartTimeId = 1010;
    static constexpr int kTimeFromComputerId = 1009;
    static constexpr int kTimeId = 1011;
    static constexpr int kNoTimeId = 1016;
    static constexpr int kDisqualifiedId = 1012;
    static constexpr int kDidNotFinishId = 1013;
    static constexpr int kLoanCardId = 1029;
    static constexpr int kMainCardUserId = 1154;
    static constexpr int kStatusIconId = 1200;
    static constexpr int kShowPunchesId = 4;
    static constexpr int kAcceptFinishedId = 1;
    static constexpr int kAcceptStartedId = 3;
    static constexpr int kChoiceFinished = 2;
    static constexpr int kChoiceStarted = 1;
    static constexpr int kCourseOkIcon = 169;
    static constexpr int kCourseFailedIcon = 171;

    // The punches dialog for the person against the named course; the marks come back on OK.
    using PunchEditor = std::function<void(CPerson &person, const std::string &status, const std::string &course,
                                           bool &noTime, bool &disqualified, bool &didNotFinish)>;

    explicit CKilpailijatiedotDlg(QWidget *parent = nullptr);

    // Where the dialog finds the courses, the register and the punches dialog; each may be null.
    void SetSources(CMainGrid *grid, CardRegister *cardRegister, PunchEditor editPunches);
    // The icon the course check shows: kCourseOkIcon, kCourseFailedIcon, or 0 before any check.
    int GetStatusIcon() const { return m_statusIcon; }
    int GetSelectedPersonId() const;

    std::string name;
    std::string cardNumber;
    std::string club;
    std::string course;
    std::string startTime;
    bool timeFromComputer = false;
    std::string timeText;
    bool noTime = false;
    bool disqualified = false;
    bool didNotFinish = false;
    bool loanCard = false;
    bool mainCardUser = true;
    std::string punchedCodes;
    std::string readingClock;
    std::string startOffsetText;
    int cardResult = 0;
    int readingDelay = 0;
    int choice = 0;
    bool foundInRegister = false;
    std::vector<CPunchInfo> punches;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void SetTexts();
    void ConnectControls();
    void SearchRegisterByCard();
    void FillCourses();
    void UpdateData(bool fromControls);
    void RefreshStatusIcon();
    void OnTimeFromComputer();
    void OnStartTimeChanged();
    void ComputeTimes();
    void PresetStartTime();
    void OnShowPunches();
    void Accept(int acceptedChoice);

    CMainGrid *m_grid = nullptr;
    CardRegister *m_cardRegister = nullptr;
    PunchEditor m_editPunches;
    CHenkiloComboBox *m_nameCombo;
    QLineEdit *m_clubEdit;
    QComboBox *m_courseList;
    CDateTimeEdit *m_startEdit;
    QLabel *m_statusIconLabel;
    int m_statusIcon = 0;
    bool m_updating = false;
};
