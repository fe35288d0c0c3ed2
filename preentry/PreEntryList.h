#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The two text files of the pre-entered persons: the printable list, grouped by course, and the
// import file of '|'-separated records, one person a line.
class CPreEntryList
{
public:
    static constexpr std::size_t kLongestImportLine = 999;

    struct ListedPerson
    {
        std::string startTime;
        std::string card; // with the loan marker "L" when present
        std::string name;
        std::string club;
    };
    struct ListedCourse
    {
        std::string name;
        std::vector<ListedPerson> persons;
    };
    struct ImportedPerson
    {
        std::string card;
        std::string course;
        std::string name;
        std::string club;
        std::string startTime;
        int loanCard = 0;
        int noTime = 0;
        std::string addedTime;
        int mainCardUser = 0;
    };

    // The path with the file name's extension replaced by ".txt" (appended when it has none).
    static std::string ListFileName(const std::string &path);
    // Courses with persons: name, an empty line and the person lines; then one empty line a course.
    static void WriteList(std::ostream &stream, const std::vector<ListedCourse> &courses);
    static std::string FormatPersonLine(const ListedPerson &person);
    // Nothing for an empty line; a field with no "|" left takes the whole rest of the line.
    static std::optional<ImportedPerson> ParseImportLine(const std::string &line);
    // The lines of an import file without their line ends; lines longer than the limit are left out.
    static std::vector<std::string> ReadImportLines(std::istream &stream);
};
