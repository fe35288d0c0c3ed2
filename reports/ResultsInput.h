#pragma once

#include "competition/PunchInfo.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBClubTree;
class CBPreinputTree;
class CSuperGridCtrl;
class CPerson;

// The competition as the result lists read it: the course rows with their competitor rows in grid
// order, the row options of the results run, the register's clubs, the status texts of the current
// language, and the moment and program version that the HTML head names.
class CResultsInput
{
public:
    struct Row
    {
        std::string name; // "Last First"
        std::string club; // the acronym as the row shows it
        std::string result;
        bool personFound = false; // whether the competitor table holds a person for the row's key
        std::vector<CPunchInfo> punches;
    };

    struct Course
    {
        std::string name;
        std::string codes;       // each code followed by "|"
        std::string countedLegs; // "" when every leg counts
        int preEntered = 0;      // pre-entered persons of the course who have not finished
        std::vector<Row> rows;
    };

    struct Options
    {
        bool courseLinks = false;
        bool clubInResults = false;
        bool longClubNames = false;
    };

    // The language texts of the lists, taken once per list.
    struct ListTexts
    {
        std::string disqualified;     // "Hylätty"
        std::string didNotFinish;     // "Keskeytti"
        std::string noTime;           // "Ei aikaa"
        std::string disqualifiedRank; // "Hyl"
        std::string didNotFinishRank; // "Kesk"
        std::string started;          // "Lähti"
        std::string startedShort;     // "Läht"
        std::string atControls;       // "tilanne rasteilla"
        std::string legTimes;         // "rastivälien ajat"
        std::string result;           // "Tulos"
    };

    using PersonLookup = std::function<const CPerson *(const std::string &key)>;

    // Takes the list texts of the current language, the time and the program version.
    CResultsInput();
    ~CResultsInput();
    CResultsInput(CResultsInput &&) noexcept;
    CResultsInput &operator=(CResultsInput &&) noexcept;

    // Adds every course row of the grid, in grid order, with its competitor rows.
    void ReadGrid(const CSuperGridCtrl &grid, const PersonLookup &findPerson, CBPreinputTree *preEntered);

    // Fills the club table with every club of the register (left empty when it cannot be reached).
    void LoadRegisterClubs();

    // Sub-item 0, first name first when asked.
    std::string NameOf(const Row &row, bool firstNameFirst) const;
    // The club as the options want it: empty without the club option, the register's name for the
    // acronym with the long-names option when the register knows it, else the acronym.
    std::string ClubOf(const Row &row) const;
    bool IsStatus(const std::string &result) const;
    // The rank column of a status row ("Hyl", "Kesk", "-"); "" for any other result.
    std::string StatusRank(const std::string &result) const;

    std::vector<Course> courses;
    Options options;
    std::unique_ptr<CBClubTree> clubs;
    ListTexts texts;
    std::time_t writtenAt = 0;
    std::string programVersion;
};
