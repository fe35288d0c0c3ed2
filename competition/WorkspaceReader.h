#pragma once

#include "kit/supergrid/SuperGridCtrl.h"

#include <istream>
#include <memory>
#include <string>

class CBPersonTree;
class CWorkspaceHost;

// Reads a workspace file ".dat" into the host: start times, pre-entered persons, courses and their
// competitor rows, each row with a new key. Unknown and empty lines are skipped; a field whose
// separator is missing takes the rest of the line. A record without the fields its kind needs (a
// file cut inside it) is skipped and counted.
class CWorkspaceReader
{
public:
    explicit CWorkspaceReader(CWorkspaceHost &host);
    ~CWorkspaceReader();

    void Read(std::istream &stream);
    // The damaged records the last Read skipped.
    int SkippedRecords() const { return m_skippedRecords; }

private:
    void ReadLine(std::string line);
    static bool HasNeededFields(char kind, const std::string &fields);
    void ReadStartTime(std::string &fields);
    void ReadPreEnteredPerson(std::string &fields);
    // The register persons a name is looked up in: the person cache's tree of its initial, else
    // (before the cache is built, or for an initial without a tree) the whole register, read with
    // one query the first time the file needs it.
    CBPersonTree &PersonsNamedLike(const std::string &name);
    void ReadCourse(std::string &fields);
    void ReadCompetitor(std::string &fields, const std::string &status);
    void FileCompetitor(const std::string &name, const std::string &club, const std::string &card,
                        const std::string &punchFields, const std::string &status);

    CWorkspaceHost &m_host;
    CSuperGridCtrl::CTreeItem *m_currentCourse = nullptr;
    // Language texts of the reading display, read once per file.
    std::string m_cardText;
    std::string m_timePrefix;
    int m_skippedRecords = 0;
    std::unique_ptr<CBPersonTree> m_registerPersons;
};
