#pragma once

#include "kit/supergrid/SuperGridCtrl.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CBPreinputTree;
class CBSolmu;
class CPerson;
class CXmlByteWriter;

// The whole competition as one IOF XML 2.0.3 ResultList: a class per course row with a person
// result per competitor row, the pre-entered persons who have not finished under their course, and
// those of the undetermined course in one more class at the end. The program reads the file back
// as a workspace.
class CExport
{
public:
    // The status texts and the undetermined course's name in the current language.
    struct Texts
    {
        std::string disqualified;
        std::string didNotFinish;
        std::string noTime;
        std::string unknownCourse;

        static Texts Current();
    };

    using PersonLookup = std::function<const CPerson *(const std::string &competitorKey)>;

    // Any of grid and preEntered may be null.
    CExport(const CSuperGridCtrl *grid, PersonLookup findPerson, CBPreinputTree *preEntered, Texts texts);
    virtual ~CExport();

    // Writes the document when the stream is good.
    void WriteResultList(std::ostream &stream);
    // The declaration, the document type and the ResultList on one line ending in CR LF.
    std::string ResultListDocument();

private:
    struct CourseView;

    void WriteClassResults(CXmlByteWriter &document);
    void WritePersonResults(CXmlByteWriter &document, const CourseView &course);
    void WriteResult(CXmlByteWriter &document, const CourseView &course,
                     const CSuperGridCtrl::CTreeItem &row);
    void WriteSplitTimes(CXmlByteWriter &document, const CourseView &course,
                         const CSuperGridCtrl::CTreeItem &row);
    void WritePreEntered(const std::string &courseName, CXmlByteWriter &document, CBSolmu *node);
    void WritePreEnteredPerson(const std::string &courseName, CXmlByteWriter &document, CBSolmu *node);
    void HasUnknownCourseEntries(CBSolmu *node, bool &found) const;
    bool IsWithoutTime(const CSuperGridCtrl::CTreeItem &row, int cumulativeSeconds) const;
    std::string StatusValue(const std::string &result) const;

    const CSuperGridCtrl *m_grid;
    PersonLookup m_findPerson;
    CBPreinputTree *m_preEntered;
    Texts m_texts;
};
