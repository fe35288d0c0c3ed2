/*
 * Builds the whole transfer file in one string from the result grid, whose root rows are courses
 * and whose child rows are competitors. A course's legs are worked out once and handed to
 * AppendCompetitorLine, which looks up the person by the row's key and filters that person's
 * punches by those legs.
 */
#include "reports/OGraphAppletWriter.h"

#include "competition/CalculationHandler.h"
#include "competition/Person.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <cstdio>

namespace {

const char *const COURSE_HEADER = "#Sarja ";
const char *const LINE_END = "\r\n";

} // namespace

std::string COGraphAppletWriter::Format(const CSuperGridCtrl &grid, const PersonLookup &findPerson)
{
    std::string file;
    for (int index = 0; index < grid.GetRootCount(); ++index) {
        const CSuperGridCtrl::CTreeItem &courseRow = *grid.GetRootItem(index);
        if (courseRow.GetChildCount() == 0)
            continue;
        const std::string legs = SelectedLegs(courseRow);
        file += COURSE_HEADER + courseRow.GetData()->GetItemText() + LINE_END;
        for (int child = 0; child < courseRow.GetChildCount(); ++child)
            AppendCompetitorLine(file, child + 1, *courseRow.GetChild(child), legs, findPerson);
    }
    return file;
}

void COGraphAppletWriter::AppendCompetitorLine(std::string &file, int number,
                                               const CSuperGridCtrl::CTreeItem &row, const std::string &legs,
                                               const PersonLookup &findPerson)
{
    // The viewer splits a line at "|", so a name keeps none.
    std::string name = row.GetData()->GetSubItemText(0);
    std::replace(name.begin(), name.end(), '|', ' ');
    file += std::to_string(number) + " " + name;
    // Without a person the line still goes out with number and name, so the numbering has no gaps.
    const CPerson *person = findPerson(row.GetKey());
    if (person != nullptr) {
        std::string lastWrittenCode = "0";
        for (const CPunchInfo &punch : person->GetPunches()) {
            // The leg runs from the last written punch, not the last one read. With legs
            // "0-31|31-32|" and punches 31, 40, 32, a rejected 31-40 leaves 31 in place and 32 is
            // tested as 31-32.
            if (!CCalculationHandler::IsLegCounted(legs, lastWrittenCode, punch.GetCode()))
                continue;
            file += "|" + PackedTime(punch.GetTime());
            lastWrittenCode = punch.GetCode();
        }
    }
    file += LINE_END;
}

std::string COGraphAppletWriter::PackedTime(int seconds)
{
    const int hours = seconds / 3600;
    // Minutes are counted over the whole time: 3725 s has 1 hour and 62 minutes, so 62 - 60 and
    // 3725 - 3720 leave 02 and 05.
    const int minutes = seconds / 60;
    char text[32];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%d%02d%02d", hours, minutes - 60 * hours, seconds - 60 * minutes);
    else
        std::snprintf(text, sizeof text, "%02d%02d", minutes, seconds - 60 * minutes);
    return text;
}

std::string COGraphAppletWriter::SelectedLegs(const CSuperGridCtrl::CTreeItem &courseRow)
{
    const std::string countedLegs = courseRow.GetCountedLegs();
    if (!countedLegs.empty())
        return countedLegs;
    std::string codes = courseRow.GetCourseCodes();
    std::string legs;
    std::string previous = "0";
    // One code is read for each "|", so the last code needs one behind it too: "31|32|" gives two
    // fields and the legs "0-31|31-32|".
    const int codeCount = CountChars(codes, "|");
    for (int field = 1; field <= codeCount; ++field) {
        const std::string code = GetField(codes, field, true, '|');
        legs += previous + "-" + code + "|";
        previous = code;
    }
    return legs;
}
