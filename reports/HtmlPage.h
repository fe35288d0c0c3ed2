#pragma once

#include <ctime>
#include <string>

class CReportStream;

// The frame of every HTML list: the head lines up to the caption, and the closing lines.
class CHtmlPage
{
public:
    // writtenAt goes into the Expires line as UTC; programVersion into the Generator line.
    static void WriteHead(CReportStream &out, const std::string &caption, std::time_t writtenAt,
                          const std::string &programVersion);
    static void WriteEnd(CReportStream &out);

    // "Sun Dec  6 01:03:59 2026": English names, whatever the locale.
    static std::string ExpiresText(std::time_t writtenAt);
};
