#pragma once

#include "kit/NewDialog.h"

#include <string>

class CDateTimeEdit;

// One start time of day, "hh.mm.ss", for a mass start.
class CSetMassStartTimeDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 156;
    static constexpr int kStartTimeId = 1010;

    explicit CSetMassStartTimeDlg(QWidget *parent = nullptr);

    // The time a preset shows: hours from its first two characters, minutes from the two at
    // position 3, seconds from position 6 on; what is missing or not a number is 0.
    static void ParsePreset(const std::string &preset, int &hours, int &minutes, int &seconds);

    std::string startTime;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    CDateTimeEdit *m_edit;
};
