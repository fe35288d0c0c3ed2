#pragma once

#include "competition/GridDialogRecords.h"
#include "kit/NewDialog.h"

class CMainGrid;

// A course's codes, name, length and counted legs, for a new course or an edited one; its copy
// button takes the codes of a course of the main grid.
class CUudenRadanTiedotDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30027;
    static constexpr int kCodesId = 30052;
    static constexpr int kCopyId = 30053;
    static constexpr int kNameId = 30016;
    static constexpr int kLengthId = 1145;
    static constexpr int kLegsOnlyId = 1014;
    static constexpr int kLegsId = 1017;

    explicit CUudenRadanTiedotDlg(const CMainGrid *mainGrid, QWidget *parent = nullptr);

    void OnCopyCourse();
    void OnCountedLegsOnly();

    CourseDetails details;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void ReadControls();
    void ShowDetails();
    // The codes of course row index, "069,070", or "" for no such course.
    std::string CopiedCodes(int index) const;

    const CMainGrid *m_mainGrid;
};
