#pragma once

#include "kit/supergrid/SuperGridCtrl.h"
#include "platform/xml/SaxDefaultHandler.h"

#include <memory>
#include <string>

class CBPersonTree;
class CProgress;
class CWorkspaceHost;

// Reads an IOF XML 2.0.3 result list back as a workspace: one course per class with the codes of
// its first competitor's splits, a competitor row per result and a pre-entered person per
// inactive result. A count pass first sizes the shared progress dialog.
class CHandlerLoadGrid : public CSaxDefaultHandler
{
public:
    CHandlerLoadGrid(CWorkspaceHost &host, CBPersonTree &registerPersons, bool *success);
    ~CHandlerLoadGrid() override;

    virtual void SetCountPass(int countPass);

    void startElement(const std::string &localName, const CSaxAttributes &attributes) override;
    void endElement(const std::string &localName) override;
    void characters(const std::string &text) override;
    void error(const std::string &message) override;
    void fatalError(const std::string &message) override;

private:
    // What one result carries; emptied after each result so that a missing element stays empty.
    struct ResultValues
    {
        std::string name;
        std::string club;
        std::string card;
        std::string status;
        std::string startClock;
        std::string courseLength;
        std::string runningTime;
        std::string punchList; // "031,00300,032,00620,"
    };

    void EndLoadElement(const std::string &localName, const std::string &text);
    void EndStartClock(const std::string &text);
    void EndSplitTime(const std::string &text);
    void EndResult();
    int RunningSeconds() const;
    std::string LastSplitSeconds() const;
    void CreateClassCourse();
    void AddCompetitorRow();
    void AddInactivePerson();
    void MarkStatus();

    CWorkspaceHost &m_host;
    CBPersonTree &m_registerPersons;
    bool *m_success;
    std::unique_ptr<CProgress> m_progress;
    bool m_countPass = false;
    int m_resultCount = 0;
    std::string m_elementText; // UTF-8 as it arrives
    std::string m_className;
    std::string m_courseCodes;
    // The class of the results read: a pre-entered person's course.
    std::string m_courseName;
    std::string m_controlCode;
    bool m_inStartTime = false;
    bool m_inSplitTime = false;
    ResultValues m_result;
    CSuperGridCtrl::CTreeItem *m_course = nullptr;
    CSuperGridCtrl::CTreeItem *m_competitor = nullptr;
};
