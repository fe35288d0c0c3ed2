/*
 * Connects the main grid's requests to dialogs, the card register and the view, and runs the sort
 * and course-order commands. The Ask methods that take a details structure copy it into a modal
 * dialog and write it back only after OK, so a cancelled dialog leaves the caller's values as they
 * were. Competitor lookup and punch editing both go through the card intake object, which owns the
 * access to the register. The two command handlers finish by changing the grid's course or
 * competitor order.
 */
#include "app/MainFrame.h"

#include "app/KelvoraLiteView.h"
#include "competition/CompetitorResolver.h"
#include "competition/MainGrid.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "ui/competition/LajitteluDlg.h"
#include "ui/competition/RataJarjDlg.h"
#include "ui/competition/UudenRadanTiedotDlg.h"
#include "ui/competition/UusiKilpailijaDlg.h"
#include "ui/controls/ComboInListView.h"
#include "ui/register/PersonDlg.h"

#include <QAbstractItemView>

namespace {
constexpr int kCandidateListId = 4661;
constexpr int kCandidateListLines = 11;
} // namespace

void CMainFrame::StoreCompetitorPerson(const std::string &key, const CPerson &person)
{
    // A person already held under the key is replaced whole, punches included.
    m_competitorPersons[key] = person;
}

void CMainFrame::ShowPaneText(int paneId, const std::string &text)
{
    SetPaneText(paneId, text);
}

// The lookup runs on the register's shared handler, between BeginCard and CheckHandler, and that
// order must be kept. The list of candidate persons is dropped here; the caller gets only the one
// person, which stays default-constructed if the resolver fills nothing in.
CPerson CMainFrame::ResolveCompetitor(const std::string &name, const std::string &club,
                                      const std::string &card, const std::vector<CPunchInfo> &punches)
{
    CardRegister &cardRegister = m_cardIntake.Register();
    cardRegister.BeginCard();
    CPerson person;
    std::vector<CPerson> persons;
    CCompetitorResolver::ResolveCompetitor(cardRegister.Handler(), name, club, card, false, punches, person,
                                           persons, nullptr);
    cardRegister.CheckHandler();
    return person;
}

PunchesAnswer CMainFrame::EditPunches(CMainGrid::CTreeItem *course, const std::string &result, CPerson *person)
{
    PunchesAnswer marks;
    // Without a course no editing starts, and the caller gets the default answer.
    if (course == nullptr)
        return marks;
    marks.accepted = m_cardIntake.EditPunchesOnCourse(person, result, course, marks.noTime,
                                                      marks.disqualified, marks.didNotFinish);
    return marks;
}

bool CMainFrame::AskCourse(CourseDetails &details)
{
    CUudenRadanTiedotDlg dialog(m_mainGrid, this);
    dialog.details = details;
    if (dialog.DoModal() != IDOK)
        return false;
    details = dialog.details;
    return true;
}

bool CMainFrame::AskNewCompetitor(NewCompetitorDetails &details)
{
    CUusiKilpailijaDlg dialog;
    dialog.details = details;
    // The dialog calls back into the frame for the register check. Card and flags are passed as
    // empty, so the question is put in its form without a card number, and the result is not
    // handed back to the dialog.
    dialog.SetRegisterCheck([this](const std::string &name, const std::string &club, const std::string &id) {
        EnsurePersonInRegister("", 0, 0, 0, name, club, id);
    });
    if (dialog.DoModal() != IDOK)
        return false;
    details = dialog.details;
    return true;
}

bool CMainFrame::AskCompetitorPerson(CompetitorPersonDetails &details)
{
    CPersonDlg dialog(this);
    dialog.ShowFindButton(true);
    // A known person is loaded by register id and key. Otherwise the presets fill the dialog:
    // empty name and club leave its own values alone, while the card number is assigned even when
    // empty.
    if (details.personFound) {
        dialog.SetPersonToEdit(details.registerId, details.key);
    } else {
        if (!details.presetName.empty())
            dialog.name = details.presetName;
        if (!details.presetClub.empty())
            dialog.presetClub = details.presetClub;
        dialog.cardNumber = details.presetCard;
    }
    if (dialog.DoModal() != IDOK)
        return false;
    details.person = dialog.GetPerson();
    details.name = dialog.name;
    // The club comes from the accepted person's acronym, not from the club text preset in the
    // dialog.
    details.club = details.person.GetClubAcronym();
    return true;
}

std::optional<int> CMainFrame::AskSortMode()
{
    CLajitteluDlg dialog(this);
    if (dialog.DoModal() == IDCANCEL)
        return std::nullopt;
    return dialog.choice;
}

void CMainFrame::ShowCandidateList(CMainGrid &grid, int listRow, int column,
                                   const std::vector<std::string> &names, const GridRect &rect,
                                   int horizontalExtent, const std::string &currentText)
{
    // The list is shown only for the frame's own main grid and only while a view exists; for
    // another grid the call does nothing.
    CSuperGridView *window = m_view != nullptr && &grid == m_mainGrid ? m_view->GridWindow() : nullptr;
    if (window == nullptr)
        return;
    auto *list = new CComboInListView(grid, listRow, column, names, window->viewport());
    list->setObjectName(QString::number(kCandidateListId));
    // The rectangle is meant for the whole open list, so the closed box gets one line of it: a
    // height of 220 gives 220 / 11 = 20.
    list->setGeometry(rect.left, rect.top, rect.Width(), rect.Height() / kCandidateListLines);
    list->view()->setMinimumWidth(horizontalExtent);
    // With no name starting with the current text, findText gives -1, and setCurrentIndex(-1)
    // leaves nothing selected.
    const int first = list->findText(ToQString(currentText), Qt::MatchStartsWith);
    list->setCurrentIndex(first);
    list->showPopup();
}

void CMainFrame::OnSortCompetitors()
{
    const std::optional<int> mode = AskSortMode();
    // The optional itself is tested, not its value, so a sort mode of 0 still sorts.
    if (mode && m_mainGrid != nullptr)
        m_mainGrid->SortEveryCourse(*mode);
}

void CMainFrame::OnCourseOrder()
{
    if (m_mainGrid == nullptr)
        return;
    CRataJarjDlg dialog(m_mainGrid, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Created after the dialog has closed, so the wait cursor covers only the reordering.
    WaitCursor wait;
    m_mainGrid->ApplyCourseOrder(dialog.GetOrder());
}
