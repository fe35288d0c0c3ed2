#pragma once

#include "competition/Club.h"
#include "competition/Person.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Reads an import file into the register: the clubs its lines name, then (after the user's choice
// of clubs) the persons of those clubs. Known clubs and persons are updated when the file carries
// other values, new ones inserted, all through one handler's queued writes per pass. Messages go
// through the program's prompts; progress through CProgress.
class CProgress;

class CRegisterImport
{
public:
    using ClubMap = std::map<std::string, CClub>;
    using PersonMap = std::map<std::string, CPerson>;
    // The area selection over the clubs read; false when it did not end with OK.
    using ClubChooser = std::function<bool(ClubMap &clubs)>;

    // The progress window of a pass, with a Cancel button; without one, CProgress::Open's.
    using ProgressOpener = std::function<std::unique_ptr<CProgress>(int captionTextId)>;

    explicit CRegisterImport(ClubChooser chooseClubs, ProgressOpener openProgress = {});

    bool CountImportLines(const std::string &path, int lineType, int &lineCount);
    bool ReadImportClubs(const std::string &path, int lineType, int lineCount, ClubMap &clubs);
    bool StoreImportClubs(const ClubMap &clubs);
    bool ReadImportPersons(const std::string &path, int lineType, int lineCount, PersonMap &persons,
                           const ClubMap &clubs);
    bool StoreImportPersons(const PersonMap &persons);

    // Counts the persons file and runs the passes: clubs from clubsPath, persons from personsPath.
    // reportClubFailure adds 63317 after a failed club store (the online register does).
    void Run(const std::string &clubsPath, int clubsLineType, const std::string &personsPath,
             int personsLineType, bool reportClubFailure = false);

    // Lines passed over by the last persons pass: too long, or without a name or club acronym.
    int MalformedLines() const { return m_malformedLines; }

private:
    void ReportMalformedLines() const;

    std::unique_ptr<CProgress> OpenProgress(int captionTextId) const;

    ClubChooser m_chooseClubs;
    ProgressOpener m_openProgress;
    int m_malformedLines = 0;
};
