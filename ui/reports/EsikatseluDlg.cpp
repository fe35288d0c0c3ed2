/*
 * Offers four check boxes for result files and reports which were ticked. The constructor builds
 * the controls, OnInitDialog gives them their texts and disables those without a file, and OnOK
 * copies the ticks into the public flags.
 */
#include "ui/reports/EsikatseluDlg.h"

#include "platform/Prompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int CAPTION_TEXT_ID = 63131;
// Pairs each control with its language text; each id must belong to a control made in the
// constructor.
const std::pair<int, int> CONTROL_TEXTS[] = {{CEsikatseluDlg::GROUP_ID, 63440},
                                             {CEsikatseluDlg::RESULTS_HTML_ID, 63125},
                                             {CEsikatseluDlg::RESULTS_TEXT_ID, 63126},
                                             {CEsikatseluDlg::SPLIT_TIMES_HTML_ID, 63127},
                                             {CEsikatseluDlg::SPLIT_TIMES_TEXT_ID, 63128},
                                             {IDOK, 63129},
                                             {IDCANCEL, 63130}};

} // namespace

CEsikatseluDlg::CEsikatseluDlg(const Paths &paths, QWidget *parent)
    : CNewDialog(DIALOG_ID, parent), m_paths(paths)
{
    auto *group = AddControl<QGroupBox>(GROUP_ID);
    auto *groupLayout = new QVBoxLayout(group);
    for (int id : {RESULTS_HTML_ID, RESULTS_TEXT_ID, SPLIT_TIMES_HTML_ID, SPLIT_TIMES_TEXT_ID})
        groupLayout->addWidget(AddControl<QCheckBox>(id, group));
    auto *buttons = new QDialogButtonBox(this);
    // The button box creates these buttons itself, so they are registered under their ids for the
    // text table to reach them.
    RegisterControl(IDOK, buttons->addButton(QDialogButtonBox::Ok));
    RegisterControl(IDCANCEL, buttons->addButton(QDialogButtonBox::Cancel));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CEsikatseluDlg::OnInitDialog()
{
    SetCaptionFromText(CAPTION_TEXT_ID);
    for (const auto &[controlId, textId] : CONTROL_TEXTS)
        SetDlgItemTextFromText(controlId, textId);
    // Pointers avoid copying the paths; they stay valid because m_paths belongs to the dialog.
    const std::pair<int, const std::string *> choices[] = {{RESULTS_HTML_ID, &m_paths.resultsHtml},
                                                           {RESULTS_TEXT_ID, &m_paths.resultsText},
                                                           {SPLIT_TIMES_HTML_ID, &m_paths.splitTimesHtml},
                                                           {SPLIT_TIMES_TEXT_ID, &m_paths.splitTimesText}};
    for (const auto &[controlId, path] : choices)
        GetDlgItem(controlId)->setEnabled(!path->empty());
}

void CEsikatseluDlg::OnOK()
{
    // Binds each box to the flag it sets, so one loop can store them all as 1 or 0.
    const std::pair<int, int *> checks[] = {{RESULTS_HTML_ID, &m_resultsHtml},
                                            {RESULTS_TEXT_ID, &m_resultsText},
                                            {SPLIT_TIMES_HTML_ID, &m_splitTimesHtml},
                                            {SPLIT_TIMES_TEXT_ID, &m_splitTimesText}};
    for (const auto &[controlId, flag] : checks)
        *flag = IsDlgButtonChecked(controlId) ? 1 : 0;
    // The flags are stored before the base class finishes the dialog. On cancel this method's
    // copying is not done and they keep their initial 0.
    CNewDialog::OnOK();
}
