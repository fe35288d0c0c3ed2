/*
 * Lays the pre-entered persons out as fixed-width text lines grouped by course, and turns the
 * '|'-separated import text into person records. The functions keep no state, so the caller joins
 * the steps: ReadImportLines splits the stream into cleaned lines and ParseImportLine then takes
 * them one at a time. On the way out WriteList puts each person through FormatPersonLine.
 */
#include "preentry/PreEntryList.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A text already as wide as the column is returned whole, not cut. The size test must come first
// because the subtraction is unsigned and would wrap to a huge count.
std::string PadLeft(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A start time with zero seconds is listed as hours and minutes.
std::string ListedStartTime(const std::string &startTime)
{
    // "10.05.00" has "00" after its last dot and is listed as "10.05", while "10.05.30" stays as
    // it is.
    const std::size_t lastDot = startTime.rfind('.');
    if (lastDot == std::string::npos || std::atoi(startTime.c_str() + lastDot + 1) != 0)
        return startTime;
    return startTime.substr(0, lastDot);
}

// Cuts the first field and its bar off the front of rest, so successive calls walk along the line.
// Without a bar rest is left as it is: after "7|A" has given "7", each further call gives "A".
std::string TakeField(std::string &rest)
{
    const std::size_t bar = rest.find('|');
    if (bar == std::string::npos)
        return rest;
    std::string field = rest.substr(0, bar);
    rest.erase(0, bar + 1);
    return field;
}

} // namespace

std::string CPreEntryList::ListFileName(const std::string &path)
{
    const std::size_t folderEnd = path.find_last_of("/\\");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    const std::size_t dot = path.rfind('.');
    // A dot before the file name belongs to a folder: "a.b/list" becomes "a.b/list.txt", not
    // "a.txt".
    if (dot == std::string::npos || dot < nameStart)
        return path + ".txt";
    return path.substr(0, dot) + ".txt";
}

std::string CPreEntryList::FormatPersonLine(const ListedPerson &person)
{
    // The widths and blanks add up to 8 + 1 + 6 + 1 + 30 = 46, so the club starts after 46
    // characters unless an earlier text overflows its column.
    return PadLeft(ListedStartTime(person.startTime), 8) + " " + PadLeft(person.card, 6) + " " +
           PadRight(person.name, 30) + person.club;
}

void CPreEntryList::WriteList(std::ostream &stream, const std::vector<ListedCourse> &courses)
{
    for (const ListedCourse &course : courses) {
        if (!course.persons.empty()) {
            stream << course.name << "\n\n";
            for (const ListedPerson &person : course.persons)
                stream << FormatPersonLine(person) << "\n";
        }
        stream << "\n";
    }
}

std::optional<CPreEntryList::ImportedPerson> CPreEntryList::ParseImportLine(const std::string &line)
{
    if (line.empty())
        return std::nullopt;
    std::string rest = line;
    ImportedPerson person;
    // The order of these calls is the field order of the file, since each one consumes the text
    // before the next.
    person.card = TakeField(rest);
    person.course = TakeField(rest);
    person.name = TakeField(rest);
    person.club = TakeField(rest);
    person.startTime = TakeField(rest);
    // Five characters are taken as hours and minutes, so "10.05" becomes "10.05.00".
    if (person.startTime.size() == 5)
        person.startTime += ".00";
    // atoi gives 0 for an empty field or one without a leading number.
    person.loanCard = std::atoi(TakeField(rest).c_str());
    person.noTime = std::atoi(TakeField(rest).c_str());
    person.addedTime = TakeField(rest);
    person.mainCardUser = std::atoi(TakeField(rest).c_str());
    return person;
}

std::vector<std::string> CPreEntryList::ReadImportLines(std::istream &stream)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(stream, line)) {
        // getline removes only the LF. Taking the CR off before the length test lets a line of
        // exactly 999 characters with a CRLF end through.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() <= kLongestImportLine)
            lines.push_back(line);
    }
    return lines;
}
