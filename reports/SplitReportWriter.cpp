/*
 * Lays out a personal split report as fixed-width text, stores it in the program folder and prints
 * it. WriteSplitReport finds the path, has SplitReportText build the heading and punch table in
 * memory, and sends the file to the printer once it has been replaced.
 */
#include "reports/SplitReportWriter.h"

#include "competition/TimeTexts.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/Shell.h"

#include <iomanip>
#include <sstream>

namespace {

// Starts with a slash because it is appended directly to the folder.
constexpr const char *kFileName = "/personReport.txt";
constexpr const char *kLineEnd = "\r\n";
constexpr int kCaptionWidth = 15;
constexpr int kNumberWidth = 3;
constexpr int kCodeWidth = 8;
constexpr int kTimeWidth = 12;
constexpr int kLegWidth = 12;
constexpr int kWideLegWidth = 23;
constexpr const char *kWideLegLanguage = "6";

// Keeps what stands before the colon: "Time: " gives "Time", and a caption without a colon gives
// an empty heading.
std::string TimeHeading(const std::string &timeCaption)
{
    const size_t colon = timeCaption.find(':');
    return colon == std::string::npos ? "" : timeCaption.substr(0, colon);
}

std::string SplitTime(int seconds)
{
    return FormatElapsedTime("", seconds, '.');
}

void WriteHeading(std::ostream &out, const SplitReportJob &job, const QDateTime &printedAt)
{
    const CSplitReportRecord::Captions &captions = job.captions;
    out << captions.printedAt << ' ' << printedAt.toString("dd.MM.yyyy HH:mm:ss").toStdString() << kLineEnd;
    // The alignment stays in force until changed, whereas setw covers just the next item, so it is
    // repeated for each caption. Longer captions are not cut and push the value to the right.
    out << std::left;
    out << std::setw(kCaptionWidth) << captions.name << job.competitor.name << kLineEnd;
    out << std::setw(kCaptionWidth) << captions.course << job.competitor.course << kLineEnd;
    out << std::setw(kCaptionWidth) << captions.result << job.competitor.result << kLineEnd;
    out << kLineEnd;
}

void WritePunches(std::ostream &out, const SplitReportJob &job)
{
    // Language setting "6" gets a leg column of 23 instead of 12, in the heading and the rows
    // alike.
    const int legWidth = job.language == kWideLegLanguage ? kWideLegWidth : kLegWidth;
    const CSplitReportRecord::Captions &captions = job.captions;
    // Undoes the left alignment that WriteHeading leaves on the same stream.
    out << std::right;
    out << std::setw(kNumberWidth) << captions.number << std::setw(kCodeWidth) << captions.code
        << std::setw(kTimeWidth) << TimeHeading(captions.time) << std::setw(legWidth) << captions.leg
        << kLineEnd;
    // Starting at 0 makes the first leg equal its cumulative time: punches at 65 and 150 seconds
    // give legs of 65 and 85.
    int previousTime = 0;
    int number = 1;
    for (const CPunchInfo &punch : job.punches) {
        out << std::setw(kNumberWidth) << number++ << std::setw(kCodeWidth) << punch.GetCodeNumber()
            << std::setw(kTimeWidth) << SplitTime(punch.GetTime()) << std::setw(legWidth)
            << SplitTime(punch.GetTime() - previousTime) << kLineEnd;
        previousTime = punch.GetTime();
    }
}

} // namespace

std::string SplitReportPath(const SplitReportJob &job)
{
    return job.programFolder.empty() ? "" : job.programFolder + kFileName;
}

std::string SplitReportText(const SplitReportJob &job, const QDateTime &printedAt)
{
    std::ostringstream out;
    WriteHeading(out, job, printedAt);
    WritePunches(out, job);
    return out.str();
}

int WriteSplitReport(const SplitReportJob &job)
{
    const std::string path = SplitReportPath(job);
    // The order of the tests matters: without a folder nothing is built or written, and a failed
    // replacement prints nothing, so an older file is not printed by mistake.
    if (!path.empty() && ReplaceFileContents(path, SplitReportText(job, LocalNow())))
        ShellPrint(path);
    return 0;
}
