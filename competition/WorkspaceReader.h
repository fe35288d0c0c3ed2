#pragma once

#include "kit/supergrid/SuperGridCtrl.h"

#include <istream>
#include <memory>
#include <string>
#include <vector>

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
    // The names the person cache cannot resolve (before it is built, or of an initial without a
    // tree) are read from the register, in one read for the file.
    void ReadRegisterPersons(const std::vector<std::string> &lines);
    // The person cache's tree of the name's initial, else the register persons read for the file.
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
