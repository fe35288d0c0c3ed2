#pragma once

#include "kit/NewDialog.h"

#include <array>
#include <string>
#include <vector>

class CRecorderSessionsHost;
class QButtonGroup;
class QProgressBar;
class QTimer;

// The recorder sessions dialog: asks the recorder for its status line and the first record of
// every stored session, labels the sessions with their dates and record counts, and lets the user
// choose all records or one session. What it learns stays for the next run.
class CIstuntoDlg : public CNewDialog
{
public:
    static constexpr int kDialogId = 30024;
    static constexpr int kAllRadioId = 30034;
    static constexpr int kGroupId = 30020;
    static constexpr int kRefreshId = 1130;
    static constexpr int kProgressBarId = 1157;
    static constexpr int kSessionCount = 8;
    static constexpr std::array<int, kSessionCount> kSessionRadioIds = {30035, 30050, 30042, 30045,
                                                                        30047, 30048, 30049, 30039};

    struct Session
    {
        int radioId = 0;
        int firstMessage = 0;
        int lastMessage = 0;
        int recordCount = 0;
        std::string date;
    };

    explicit CIstuntoDlg(CRecorderSessionsHost &host, QWidget *parent = nullptr);

    // 0 all, 1 … 8 session 0 … 7 (session 0 the newest).
    int Choice() const { return m_choice; }
    const std::vector<Session> &Sessions() const { return m_sessions; }
    bool SessionsKnown() const { return m_sessionsKnown; }
    bool IsTimerRunning() const;

    void InitSessions();
    void OnSessionQuery(int first, int last);
    void OnSessionHeader();
    void OnSessionLine();
    void ReadSessionDate();
    void OnRefresh();
    void OnTimer();

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnWindowMessage(WindowMessage &message) override;

private:
    void ShowChoice();
    void LabelWithResourceTexts();
    void LabelWithRunningIndex();
    void ResetTexts();
    void StartQuery();
    void AskCurrentSession();
    void FinishQuery();
    // However the dialog ends: the frame forgets it, the timer stops, the wait cursor ends.
    void ReleaseQuery();
    void BeginWait();
    void EndWait();
    std::string ResourceText(int session) const;

    CRecorderSessionsHost &m_host;
    int m_choice = 0;
    std::vector<Session> m_sessions;
    bool m_sessionsKnown = false;
    int m_currentSession = -1;
    bool m_waiting = false;
    QButtonGroup *m_radios = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QTimer *m_timer = nullptr;
};
