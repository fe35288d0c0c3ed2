/*
 * Edits one course through the details record, which ReadControls fills from the controls and
 * ShowDetails writes back to them. Every handler that changes a detail reads first and shows last,
 * so text typed in the other fields survives. The copy button replaces the codes with those of a
 * main grid course, and the check box rebuilds the counted legs from the codes. OK reads
 * everything once more before the dialog ends.
 */
#include "ui/competition/UudenRadanTiedotDlg.h"

#include "competition/MainGrid.h"
#include "platform/Prompts.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"
#include "ui/competition/KopioitavanRadanValintaDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCaptionText = 63212;

} // namespace

CUudenRadanTiedotDlg::CUudenRadanTiedotDlg(const CMainGrid *mainGrid, QWidget *parent)
    : CNewDialog(kDialogId, parent), m_mainGrid(mainGrid)
{
    BuildLayout();
    // Control looks the widgets up by id, so BuildLayout has to run first. The check box uses
    // clicked, which Qt does not emit for setChecked, so setting the box from code does not
    // rebuild the legs.
    connect(Control<QPushButton>(kCopyId), &QPushButton::clicked, this, &CUudenRadanTiedotDlg::OnCopyCourse);
    connect(Control<QCheckBox>(kLegsOnlyId), &QCheckBox::clicked, this,
            &CUudenRadanTiedotDlg::OnCountedLegsOnly);
}

void CUudenRadanTiedotDlg::BuildLayout()
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(AddControl<QLabel>(1046), 0, 0, 1, 4);
    layout->addWidget(AddControl<QLineEdit>(kCodesId), 1, 0, 1, 3);
    layout->addWidget(AddControl<QPushButton>(kCopyId), 1, 3);
    layout->addWidget(AddControl<QLabel>(1047), 2, 0);
    layout->addWidget(AddControl<QLabel>(1144), 2, 1);
    layout->addWidget(AddControl<QLineEdit>(kNameId), 3, 0);
    auto *length = new QHBoxLayout;
    length->addWidget(AddControl<QLineEdit>(kLengthId));
    length->addWidget(new QLabel(QStringLiteral("km"), this));
    layout->addLayout(length, 3, 1);
    auto *ok = AddControl<QPushButton>(IDOK);
    ok->setDefault(true);
    layout->addWidget(ok, 3, 2);
    layout->addWidget(AddControl<QPushButton>(IDCANCEL), 3, 3);
    auto *more = AddControl<QGroupBox>(1041);
    auto *moreLayout = new QVBoxLayout(more);
    moreLayout->addWidget(AddControl<QCheckBox>(kLegsOnlyId, more));
    moreLayout->addWidget(AddControl<QLabel>(1048, more));
    moreLayout->addWidget(AddControl<QLineEdit>(kLegsId, more));
    layout->addWidget(more, 4, 0, 1, 4);
}

void CUudenRadanTiedotDlg::OnInitDialog()
{
    SetCaptionFromText(kCaptionText);
    // Pairs of control id and text id; controls 1 and 2 are the OK and Cancel buttons.
    SetDlgItemTextsFromTexts({{1046, 63213},
                              {30053, 63217},
                              {1047, 63214},
                              {1144, 63426},
                              {1, 63188},
                              {2, 63130},
                              {1041, 63193},
                              {1014, 63215},
                              {1048, 63216}});
    // Without a grid or without rows there is no course to copy from, so the button is disabled.
    const bool gridHasRows = m_mainGrid != nullptr && m_mainGrid->GetRootCount() > 0;
    GetDlgItem(kCopyId)->setEnabled(gridHasRows);
    GetDlgItem(kLegsId)->setEnabled(details.legsOnly);
    ShowDetails();
}

void CUudenRadanTiedotDlg::ReadControls()
{
    details.codes = GetDlgItemText(kCodesId);
    details.name = GetDlgItemText(kNameId);
    details.length = GetDlgItemText(kLengthId);
    details.countedLegs = GetDlgItemText(kLegsId);
    details.legsOnly = IsDlgButtonChecked(kLegsOnlyId);
}

void CUudenRadanTiedotDlg::ShowDetails()
{
    SetDlgItemText(kCodesId, details.codes);
    SetDlgItemText(kNameId, details.name);
    SetDlgItemText(kLengthId, details.length);
    SetDlgItemText(kLegsId, details.countedLegs);
    CheckDlgButton(kLegsOnlyId, details.legsOnly);
}

// Drops the last character, turns the remaining bars into commas and then strips trailing commas:
// "069|070|" becomes "069|070", then "069,070". The grid's text is expected to end with a
// separator, as its last character goes whatever it is.
std::string CUudenRadanTiedotDlg::CopiedCodes(int index) const
{
    if (m_mainGrid == nullptr || index < 0 || index >= m_mainGrid->GetRootCount()) {
        return "";
    }
    std::string codes = m_mainGrid->GetRootItem(index)->GetCourseCodes();
    if (!codes.empty()) {
        codes.pop_back();
    }
    std::replace(codes.begin(), codes.end(), '|', ',');
    while (!codes.empty() && codes.back() == ',') {
        codes.pop_back();
    }
    return codes;
}

void CUudenRadanTiedotDlg::OnCopyCourse()
{
    // ShowDetails below rewrites all the fields, so what the user has typed must be in details
    // before that.
    ReadControls();
    CKopioitavanRadanValintaDlg dialog(m_mainGrid, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // An index without a course gives "", which empties the codes field.
    details.codes = CopiedCodes(dialog.GetChosenIndex());
    ShowDetails();
}

// Builds one leg per code, each starting where the previous one ended and the first at 0: codes
// "31,32,33" give "0-31,31-32,32-33". Unchecking the box clears the legs and disables their field.
void CUudenRadanTiedotDlg::OnCountedLegsOnly()
{
    ReadControls();
    GetDlgItem(kLegsId)->setEnabled(details.legsOnly);
    details.countedLegs.clear();
    if (details.legsOnly) {
        const int pieces = CountChars(details.codes, ",") + 1;
        // The added comma lets the last code end at a separator like the others.
        std::string rest = details.codes + ",";
        std::string previous = "0";
        for (int index = 0; index < pieces; ++index) {
            const std::string piece = SplitOff(rest, ",", false);
            details.countedLegs += previous + "-" + piece + ",";
            previous = piece;
        }
        // There is at least one piece, so the text is not empty here and ends with a comma.
        details.countedLegs.pop_back();
    }
    ShowDetails();
}

void CUudenRadanTiedotDlg::OnOK()
{
    ReadControls();
    // A decimal comma becomes a point: "5,2" is stored as "5.2".
    std::replace(details.length.begin(), details.length.end(), ',', '.');
    // Shows the changed length and reads the fields again, so details hold what the controls hold
    // when the dialog ends.
    ShowDetails();
    ReadControls();
    CNewDialog::OnOK();
}
