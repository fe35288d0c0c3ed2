/*
 * Turns a workspace snapshot into the text of the file and replaces the file with it.
 * FormatWorkspace puts the records together from the other format methods, which clean each free
 * text of the separators that would split its record. WriteWorkspace does this formatting before
 * WriteWorkspaceText takes the lock, so only the replacement of the file is serialised.
 */
#include "competition/WorkspaceWriter.h"

#include "competition/CardParser.h"
#include "competition/WorkspaceFields.h"
#include "platform/FileReplacement.h"

#include <algorithm>
#include <charconv>
#include <mutex>

namespace {

const char *const LINE_END = "\r\n";

// A field never carries the separators of its record.
std::string Field(std::string text, const std::string &separators)
{
    // Each separator becomes one space and the length stays the same: with "," as the separator,
    // "A,B" becomes "A B".
    for (char &character : text)
        if (separators.find(character) != std::string::npos)
            character = ' ';
    return text;
}

std::string BarsToCommas(std::string list)
{
    std::replace(list.begin(), list.end(), '|', ',');
    return list;
}

// The seconds zero-filled to five characters, a minus sign counted among them ("%05d").
void AppendPunchTime(std::string &record, int seconds)
{
    constexpr std::size_t kWidth = 5;
    // Sixteen characters hold any 32-bit number with its sign, so the conversion cannot run out of
    // room.
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, seconds);
    const std::size_t length = static_cast<std::size_t>(written.ptr - digits);
    const std::size_t signLength = seconds < 0 ? 1 : 0;
    // The sign goes in before the zeros: -42 gives "-0042" and 42 gives "00042". A longer number
    // such as 123456 is written whole.
    record.append(digits, signLength);
    if (length < kWidth)
        record.append(kWidth - length, '0');
    record.append(digits + signLength, length - signLength);
}

std::mutex &SaveMutex()
{
    // One mutex serves every save in the process; it is created at the first call, which the
    // language makes thread-safe.
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::string CWorkspaceWriter::FormatStartTimeRecord(int card, const std::string &start)
{
    return "\"L\"," + std::to_string(card) + "|" + Field(start, "|") + "|" + LINE_END;
}

std::string CWorkspaceWriter::FormatCourseRecord(const WorkspaceCourse &course)
{
    // "#" introduces the optional parts: the length after the name and the counted legs after the
    // codes. Codes "031|032|" with legs "031-032|" end the record as "031,032,#031-032,".
    std::string record = "\"R\"," + WorkspaceCourseName(course.name);
    if (!course.length.empty())
        record += "#" + Field(course.length, ",#");
    record += "," + Field(BarsToCommas(course.codes), "#");
    if (!course.countedLegs.empty())
        record += "#" + Field(BarsToCommas(course.countedLegs), "#");
    return record + LINE_END;
}

std::string CWorkspaceWriter::FormatCompetitorRecord(const WorkspaceCompetitor &competitor)
{
    std::string record = "\"X\"";
    if (!competitor.status.empty())
        record += "#" + Field(competitor.status, ",");
    record += "," + Field(competitor.registerId, ",") + "," + Field(competitor.name, ",") + "," +
              Field(competitor.club, ",") + "," + Field(competitor.card, ",") + ",";
    // Each punch adds a code and a time, both closed by a comma, so the record ends in a comma
    // with or without punches.
    for (const CPunchInfo &punch : competitor.punches) {
        record += ZeroFilled(Field(punch.GetCode(), ","), 3);
        record += ',';
        AppendPunchTime(record, punch.GetTime());
        record += ',';
    }
    return record + LINE_END;
}

std::string CWorkspaceWriter::FormatWorkspace(const WorkspaceSnapshot &snapshot)
{
    std::string text;
    for (const auto &[card, start] : snapshot.cardStartTimes)
        text += FormatStartTimeRecord(card, start);
    text += snapshot.preEnteredRecords;
    // A competitor record does not name its course, so it must follow the record of the course it
    // belongs to.
    for (const WorkspaceCourse &course : snapshot.courses) {
        text += FormatCourseRecord(course);
        for (const WorkspaceCompetitor &competitor : course.competitors)
            text += FormatCompetitorRecord(competitor);
    }
    return text;
}

int WriteWorkspace(const WorkspaceSaveJob &job)
{
    return WriteWorkspaceText(job.path, CWorkspaceWriter::FormatWorkspace(job.snapshot));
}

int WriteWorkspaceText(const std::string &path, const std::string &text)
{
    const std::lock_guard<std::mutex> oneSaveAtATime(SaveMutex());
    return ReplaceFileContents(path, text) ? 0 : 1;
}
