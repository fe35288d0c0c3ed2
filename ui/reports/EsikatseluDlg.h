#pragma once

#include "kit/NewDialog.h"

#include <string>

// The preview dialog: which of the result files written last are opened for viewing. A choice
// whose file has not been written is disabled.
class CEsikatseluDlg : public CNewDialog
{
public:
    static constexpr int DIALOG_ID = 30025;
    static constexpr int GROUP_ID = 1156;
    static constexpr int RESULTS_HTML_ID = 30030;
    static constexpr int RESULTS_TEXT_ID = 30032;
    static constexpr int SPLIT_TIMES_HTML_ID = 30028;
    static constexpr int SPLIT_TIMES_TEXT_ID = 30033;

    // The paths of the last written files; "" where none was written.
    struct Paths
    {
        std::string resultsHtml;
        std::string resultsText;
        std::string splitTimesHtml;
        std::string splitTimesText;
    };

    explicit CEsikatseluDlg(const Paths &paths, QWidget *parent = nullptr);

    // The check flags, read after OK.
    int m_resultsHtml = 0;
    int m_resultsText = 0;
    int m_splitTimesHtml = 0;
    int m_splitTimesText = 0;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    Paths m_paths;
};
