/*
 * Turns the competition grid into plain course and competitor rows that the result lists can read
 * without going back to the grid. Construction takes the language texts, the time and the program
 * version once, so these stay the same throughout a list. ReadGrid then appends the rows with
 * their punches, and LoadRegisterClubs supplies the club table that ClubOf needs for long names.
 * The name, club and status helpers work on these stored rows and texts, and a result counts as a
 * status when it equals one of the texts exactly.
 */
#include "reports/ResultsInput.h"

#include "competition/BClubTree.h"
#include "competition/BPreinputTree.h"
#include "competition/NameTexts.h"
#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"
#include "platform/Clock.h"
#include "platform/FileVersion.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "reports/ReportTextIds.h"
#include "texts/LanguageString.h"

#include <QCoreApplication>

namespace {

CResultsInput::ListTexts LoadListTexts()
{
    CResultsInput::ListTexts texts;
    texts.disqualified = LoadLanguageString(report_text_id::Disqualified);
    texts.didNotFinish = LoadLanguageString(report_text_id::DidNotFinish);
    texts.noTime = LoadLanguageString(report_text_id::NoTime);
    texts.disqualifiedRank = LoadLanguageString(report_text_id::DisqualifiedRank);
    texts.didNotFinishRank = LoadLanguageString(report_text_id::DidNotFinishRank);
    texts.started = LoadLanguageString(report_text_id::Started);
    texts.startedShort = LoadLanguageString(report_text_id::StartedShort);
    texts.atControls = LoadLanguageString(report_text_id::AtControls);
    texts.legTimes = LoadLanguageString(report_text_id::LegTimes);
    texts.result = LoadLanguageString(report_text_id::Result);
    return texts;
}

// The file version of the running program file, the part before the "|" of its version text.
std::string ProgramVersion()
{
    std::string versions = GetFileVersionText(QStringToPath(QCoreApplication::applicationFilePath()));
    // Without a "|", find gives npos and substr keeps the whole text; "3.1|3.1.4" gives "3.1".
    return versions.substr(0, versions.find('|'));
}

} // namespace

CResultsInput::CResultsInput()
    : texts(LoadListTexts()), writtenAt(LocalNow().toSecsSinceEpoch()), programVersion(ProgramVersion())
{
}

// Defined here because the header merely forward-declares CBClubTree, and unique_ptr needs the
// complete type to delete it.
CResultsInput::~CResultsInput() = default;
CResultsInput::CResultsInput(CResultsInput &&) noexcept = default;
CResultsInput &CResultsInput::operator=(CResultsInput &&) noexcept = default;

void CResultsInput::LoadRegisterClubs()
{
    // A fresh tree replaces an earlier one, so loading twice does not double the clubs.
    clubs = std::make_unique<CBClubTree>();
    CDatabaseHandler database;
    database.SearchClubsToTree(*clubs, "-1", "-1", "-1", "-1", "-1");
}

void CResultsInput::ReadGrid(const CSuperGridCtrl &grid, const PersonLookup &findPerson, CBPreinputTree *preEntered)
{
    for (int root = 0; root < grid.GetRootCount(); ++root) {
        const CSuperGridCtrl::CTreeItem *courseRow = grid.GetRootItem(root);
        // Rows are appended, so a second call adds to the courses already read. The reference
        // stays valid because courses does not grow again until the next root row.
        Course &course = courses.emplace_back();
        course.name = courseRow->GetData()->GetItemText();
        course.codes = courseRow->GetCourseCodes();
        course.countedLegs = courseRow->GetCountedLegs();
        course.preEntered = preEntered != nullptr ? preEntered->CountCourseMembers(course.name) : 0;
        course.rows.reserve(static_cast<std::size_t>(courseRow->GetChildCount()));
        for (int child = 0; child < courseRow->GetChildCount(); ++child) {
            const CSuperGridCtrl::CTreeItem *competitorRow = courseRow->GetChild(child);
            const CItemInfo *data = competitorRow->GetData();
            // A key without a person still gives a row, with personFound false and no punches, so
            // row positions keep matching the grid.
            const CPerson *person = findPerson(competitorRow->GetKey());
            course.rows.push_back({data->GetSubItemText(0), data->GetSubItemText(1), data->GetResultText(),
                                   person != nullptr, person != nullptr ? person->GetPunches() : std::vector<CPunchInfo>()});
        }
    }
}

std::string CResultsInput::NameOf(const Row &row, bool firstNameFirst) const
{
    std::string name = row.name;
    if (firstNameFirst) {
        SwapNameOrder(name, true);
    }
    return name;
}

std::string CResultsInput::ClubOf(const Row &row) const
{
    if (!options.clubInResults) {
        return "";
    }
    // The table is null until LoadRegisterClubs has run; then, as for an unknown acronym, the
    // row's own text is used.
    if (options.longClubNames && clubs) {
        if (const CBClubNode *node = clubs->FindByAcronym(row.club)) {
            return node->GetClub().GetName();
        }
    }
    return row.club;
}

bool CResultsInput::IsStatus(const std::string &result) const
{
    return result == texts.disqualified || result == texts.didNotFinish || result == texts.noTime;
}

std::string CResultsInput::StatusRank(const std::string &result) const
{
    if (result == texts.disqualified) {
        return texts.disqualifiedRank;
    }
    if (result == texts.didNotFinish) {
        return texts.didNotFinishRank;
    }
    // The empty string tells the caller that the row takes a number instead.
    return result == texts.noTime ? "-" : "";
}
