/*
 * Merges import files into the register in four passes: read clubs, store clubs, read persons,
 * store persons. Run keeps that order, with the user's choice of clubs after the first pass,
 * because a person is accepted only if the club was chosen and is already in the register. Two
 * maps carry the records between the passes and drop repeated keys. A storing pass first compares
 * its map with a tree of register records and queues the inserts and updates, then writes them, so
 * a cancel during the comparison comes before that pass has written anything.
 */
#include "register/RegisterImport.h"

#include "competition/BClubNode.h"
#include "competition/BClubTree.h"
#include "competition/BPersonNode.h"
#include "competition/BPersonTree.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "platform/WaitCursor.h"
#include "register/DatabaseHandler.h"
#include "register/ImportFile.h"
#include "register/RegisterTextIds.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

void ShowText(int textId)
{
    ShowMessageBox(LoadLanguageString(textId), MB_OK);
}

// The progress of one pass over a number of units (lines read, records matched, rows written).
// The bar holds 16-bit bounds, so a larger pass moves it once per share of its units. Every call
// does nothing when no window can be opened.
class CPassProgress
{
public:
    // At least one unit is assumed because MoveBar divides by m_units. m_barUpper is computed from
    // m_units, so it must stay declared after it; it keeps its value when FollowWrites changes the
    // units.
    CPassProgress(std::unique_ptr<CProgress> progress, int units)
        : m_progress(std::move(progress)), m_units(std::max(units, 1)),
          m_barUpper(std::min(m_units, kBarUpper))
    {
        if (!m_progress)
            return;
        m_progress->SetRange(0, m_barUpper);
        m_progress->SetStep(1);
        m_progress->SetPos(0);
    }
    void StepIt()
    {
        ++m_done;
        MoveBar();
    }
    bool Cancelled() { return m_progress && m_progress->CheckCancelButton(); }
    // The matching is done and the writes are known: the bar goes on from where it stands, moves
    // once per row the handler's queued writes give and ends full.
    void FollowWrites(CDatabaseHandler &handler, int writes)
    {
        // With 100 clubs the pass starts at 200 units and matching leaves the bar at 100. If 25
        // writes follow, the units become 125, the bar moves to 100 * 200 / 125 = 160, and the
        // last write brings it to 200. Without writes it is full at once.
        m_units = std::max(m_done + writes, 1);
        MoveBar();
        // The callback holds this object's address, so the handler must not write rows after the
        // progress object is gone.
        handler.SetRowWritten([this] { StepIt(); });
    }

private:
    static constexpr int kBarUpper = 0xFFFF;

    std::unique_ptr<CProgress> m_progress;
    int m_units;
    int m_barUpper;
    int m_done = 0;
    int m_position = 0;

    void MoveBar()
    {
        // Computed in 64 bits, since m_done * 65535 exceeds an int from 32769 units on. In a pass
        // of 131070 units the bar moves once for every two units.
        const int position = static_cast<int>(
            std::min<long long>(static_cast<long long>(m_done) * m_barUpper / m_units, m_barUpper));
        // Catches up in single steps and only forwards, so a changed number of units cannot pull
        // the bar back.
        for (; m_position < position && m_progress; ++m_position)
            m_progress->StepIt();
    }
};

void LoadRegisterClubs(CDatabaseHandler &handler, CBClubTree &tree)
{
    handler.AddClubOrderBy("acronym", "asc");
    handler.SearchClubsToTree(tree, "-1", "-1", "-1", "-1", "-1");
}

bool Differs(const std::string &imported, const std::string &stored)
{
    // An empty imported value means the file says nothing about the field: "" against a stored
    // "FRA" is no difference and causes no update.
    return !imported.empty() && imported != stored;
}

bool ClubChanged(const CClub &imported, const CClub &stored)
{
    return Differs(imported.GetArea(), stored.GetArea()) ||
           Differs(imported.GetCountry(), stored.GetCountry()) ||
           Differs(imported.GetName(), stored.GetName());
}

bool SamePerson(const CPerson &imported, const CPerson &stored)
{
    // One shared number is enough, but two empty ones prove nothing; without the checks, all
    // persons lacking a licence number would count as the same person.
    if (!imported.GetLicenceNumber().empty() && imported.GetLicenceNumber() == stored.GetLicenceNumber())
        return true;
    return !imported.GetCardNumber().empty() && imported.GetCardNumber() == stored.GetCardNumber();
}

bool PersonChanged(const CPerson &imported, const CPerson &stored)
{
    // Unlike ClubChanged, this compares empty values too, so a birth year missing from the file
    // counts as a change. A difference in name or club alone does not lead to an update.
    return imported.GetCardNumber() != stored.GetCardNumber() ||
           imported.GetBirthYear() != stored.GetBirthYear() || imported.GetSex() != stored.GetSex() ||
           imported.GetPersonType() != stored.GetPersonType();
}

bool InsertFailed(CDatabaseHandler &handler)
{
    // Only RESULT_FAILURE stops the import; other results let the caller go on to its updates.
    if (handler.InsertPending() != CDatabaseHandler::RESULT_FAILURE)
        return false;
    ShowText(TEXT_IMPORT_FAILED);
    return true;
}

} // namespace

// chooseClubs must hold a callable, because Run calls it without a test. An empty openProgress is
// allowed.
CRegisterImport::CRegisterImport(ClubChooser chooseClubs, ProgressOpener openProgress)
    : m_chooseClubs(std::move(chooseClubs)), m_openProgress(std::move(openProgress))
{
}

std::unique_ptr<CProgress> CRegisterImport::OpenProgress(int captionTextId) const
{
    return m_openProgress ? m_openProgress(captionTextId) : CProgress::Open(captionTextId, true);
}

bool CRegisterImport::CountImportLines(const std::string &path, int lineType, int &lineCount)
{
    return CImportFile::CountLines(path, lineType, lineCount);
}

bool CRegisterImport::ReadImportClubs(const std::string &path, int lineType, int lineCount, ClubMap &clubs)
{
    WaitCursor waitCursor;
    CPassProgress progress(OpenProgress(TEXT_LOADING_CLUBS), lineCount);
    CImportFile file(path, lineType);
    if (!file.IsOpen()) {
        ShowText(TEXT_IMPORT_FAILED);
        return false;
    }
    std::string line;
    // The header line is consumed here so that it is not parsed as a club.
    if (CImportFile::HasClubHeader(lineType))
        file.NextLine(line);
    while (file.NextLine(line)) {
        CClub club(line, lineType);
        // emplace keeps the first club read for an acronym and ignores later ones, so a file that
        // names the club on each person's line still gives one entry.
        if (!club.GetAcronym().empty())
            clubs.emplace(club.GetAcronym(), std::move(club));
        progress.StepIt();
    }
    return true;
}

bool CRegisterImport::StoreImportClubs(const ClubMap &clubs)
{
    CDatabaseHandler handler;
    CBClubTree tree;
    LoadRegisterClubs(handler, tree);
    // Matching and writing: at most one write per club.
    CPassProgress progress(OpenProgress(TEXT_STORING_CLUBS), 2 * static_cast<int>(clubs.size()));
    std::vector<CClub> updates;
    int inserts = 0;
    bool cancelled = false;
    for (const auto &[acronym, club] : clubs) {
        if (progress.Cancelled()) {
            cancelled = true;
            break;
        }
        if (CBClubNode *node = tree.FindClub(club)) {
            if (ClubChanged(club, node->GetClub())) {
                CClub update = club;
                // The imported values take the stored club's id, which ties the update to the
                // existing row.
                update.SetId(node->GetClub().GetId());
                updates.push_back(std::move(update));
            }
        } else {
            handler.AddPendingClub(club);
            ++inserts;
        }
        progress.StepIt();
    }
    // No node may be used from here on; the updates are copies and do not depend on the tree.
    tree.DeleteAll();
    if (cancelled) {
        ShowText(TEXT_IMPORT_CANCELLED);
        return false;
    }
    progress.FollowWrites(handler, inserts + static_cast<int>(updates.size()));
    if (InsertFailed(handler))
        return false;
    // The inserted clubs leave the queue before the updates enter it, so that UpdatePending does
    // not work on them again.
    handler.ClearPendingClubs();
    if (!updates.empty()) {
        handler.SetPendingClubs(updates);
        handler.UpdatePending();
        handler.ClearPendingClubs();
    }
    return true;
}

bool CRegisterImport::ReadImportPersons(const std::string &path, int lineType, int lineCount,
                                        PersonMap &persons, const ClubMap &clubs)
{
    WaitCursor waitCursor;
    CPassProgress progress(OpenProgress(TEXT_LOADING_PERSONS), lineCount);
    CDatabaseHandler handler;
    CBClubTree tree;
    LoadRegisterClubs(handler, tree);
    CImportFile file(path, lineType);
    // Reset before the file is checked, so a file that cannot be opened does not leave the count
    // of an earlier pass.
    m_malformedLines = 0;
    if (!file.IsOpen())
        return false;
    std::string line;
    if (CImportFile::HasPersonHeader(lineType))
        file.NextLine(line);
    bool cancelled = false;
    while (!cancelled && file.NextLine(line)) {
        // Asked once per line read. After a cancel the line in hand is still handled, and the
        // persons gathered so far stay in the map.
        cancelled = progress.Cancelled();
        CPerson person(line, lineType);
        progress.StepIt();
        // A name of blanks only counts as missing. Empty lines are passed over without being
        // counted as malformed.
        if (TrimText(person.GetName()).empty() || person.GetClubAcronym().empty()) {
            m_malformedLines += line.empty() ? 0 : 1;
            continue;
        }
        // Persons of clubs that the user took out of the choice are dropped here; their lines are
        // well formed and are not counted.
        if (!clubs.contains(person.GetClubAcronym()))
            continue;
        CBClubNode *node = tree.FindClub(person.GetClub());
        if (!node)
            continue;
        // The register's own club record replaces the one parsed from the line, so the person
        // refers to the stored club. The key below is built after this and uses the stored
        // acronym.
        person.SetClub(node->GetClub());
        // Licence number, name and club together identify a person, as in "123|Aalto Anna|ABC". A
        // second line with the same three values is ignored, while persons without a licence
        // number are still told apart by name and club.
        std::string key = person.GetLicenceNumber() + "|" + person.GetName() + "|" + person.GetClubAcronym();
        persons.emplace(std::move(key), std::move(person));
    }
    // Added only after the loop, because the file meets its overlong lines while it is being read.
    m_malformedLines += file.OverlongLines();
    tree.DeleteAll();
    return true;
}

bool CRegisterImport::StoreImportPersons(const PersonMap &persons)
{
    WaitCursor waitCursor;
    // Matching and writing: at most one write per person.
    CPassProgress progress(OpenProgress(TEXT_STORING_PERSONS), 2 * static_cast<int>(persons.size()));
    CDatabaseHandler handler;
    CBPersonTree tree;
    handler.SearchPersonsToTree(tree, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
    std::vector<CPerson> updates;
    int inserts = 0;
    bool cancelled = false;
    for (const auto &[key, person] : persons) {
        if (progress.Cancelled()) {
            cancelled = true;
            break;
        }
        // A person found in the tree is not inserted. An update also needs a shared licence or
        // card number, so a match without one leaves the stored person unchanged.
        if (CBPersonNode *node = tree.FindPerson(person)) {
            const CPerson &stored = node->GetPersonRef();
            if (SamePerson(person, stored) && PersonChanged(person, stored)) {
                CPerson update = person;
                update.SetId(stored.GetId());
                updates.push_back(std::move(update));
            }
        } else {
            handler.AddPendingPerson(person);
            ++inserts;
        }
        progress.StepIt();
    }
    tree.DeleteAll();
    if (cancelled) {
        ShowText(TEXT_IMPORT_CANCELLED);
        return false;
    }
    progress.FollowWrites(handler, inserts + static_cast<int>(updates.size()));
    if (InsertFailed(handler))
        return false;
    if (!updates.empty()) {
        // Empties the queue of inserted persons first, for the same reason as in StoreImportClubs.
        handler.ClearPendingPersons();
        handler.SetPendingPersons(updates);
        handler.UpdatePending();
    }
    return true;
}

void CRegisterImport::Run(const std::string &clubsPath, int clubsLineType, const std::string &personsPath,
                          int personsLineType, bool reportClubFailure)
{
    int clubLines = 0;
    int personLines = 0;
    // Both files are counted before anything is shown for choice or stored, so a file that fails
    // here leaves the register untouched. The counts also size the reading passes' bars.
    if (!CountImportLines(personsPath, personsLineType, personLines) ||
        !CountImportLines(clubsPath, clubsLineType, clubLines)) {
        ShowText(TEXT_IMPORT_FAILED);
        return;
    }
    ClubMap clubs;
    if (!ReadImportClubs(clubsPath, clubsLineType, clubLines, clubs))
        return;
    // The chooser gets the map itself and may remove clubs from it; what remains decides which
    // clubs are stored and whose persons are read.
    if (!m_chooseClubs(clubs)) {
        ShowText(TEXT_IMPORT_CANCELLED);
        return;
    }
    if (!StoreImportClubs(clubs)) {
        if (reportClubFailure)
            ShowText(TEXT_IMPORT_FAILED);
        return;
    }
    PersonMap persons;
    ReadImportPersons(personsPath, personsLineType, personLines, persons, clubs);
    StoreImportPersons(persons);
    ReportMalformedLines();
}

void CRegisterImport::ReportMalformedLines() const
{
    if (m_malformedLines == 0)
        return;
    // The language text is outside input: its "%d" is replaced, it is never a printf format.
    std::string text = LoadLanguageString(TEXT_MALFORMED_IMPORT_LINES);
    // A language text without the placeholder is shown as it stands, without the number.
    if (const size_t placeholder = text.find("%d"); placeholder != std::string::npos)
        text.replace(placeholder, 2, std::to_string(m_malformedLines));
    ShowMessageBox(text, MB_OK | MB_ICONWARNING);
}
