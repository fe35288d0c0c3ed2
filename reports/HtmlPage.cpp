/*
 * Writes the lines that stand before and after an HTML list straight into the caller's
 * CReportStream. WriteHead leaves HTML, BODY and BLOCKQUOTE open, the list's own markup follows,
 * and WriteEnd closes the three from the inside out. Nothing is kept between the two calls, so the
 * caller has to keep that order on one stream.
 */
#include "reports/HtmlPage.h"

#include "reports/ReportStream.h"

#include <array>
#include <cstdio>

void CHtmlPage::WriteHead(CReportStream &out, const std::string &caption, std::time_t writtenAt,
                          const std::string &programVersion)
{
    out.Markup("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">").EndLine();
    out.Markup("<HTML>").EndLine();
    out.Markup("<HEAD>").EndLine();
    out.Markup("<META http-equiv=Content-Type content=\"text/html; charset=ISO-8859-1\">").EndLine();
    out.Markup("<META http-equiv=\"Expires\" content=\"" + ExpiresText(writtenAt) + "\">").EndLine();
    // The version stands inside a quoted attribute, so it goes through Attribute, which on an HTML
    // stream escapes a quote that would end the value.
    out.Markup("<META name=\"Generator\" content=\"Kelvora ").Attribute(programVersion).Markup("\">").EndLine();
    out.Markup("<TITLE></TITLE>").EndLine();
    out.Markup("</HEAD>").EndLine();
    out.Markup("<BODY>").EndLine();
    out.Markup("<BLOCKQUOTE>").EndLine();
    if (!caption.empty()) {
        out.Markup("<H2>").Text(caption).Markup("</H2>").EndLine();
        out.Markup("<HR>").EndLine();
    }
}

void CHtmlPage::WriteEnd(CReportStream &out)
{
    out.Markup("</BLOCKQUOTE>").EndLine();
    out.Markup("</BODY>").EndLine();
    out.Markup("</HTML>").EndLine();
}

std::string CHtmlPage::ExpiresText(std::time_t writtenAt)
{
    static constexpr std::array<const char *, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char *, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    gmtime_r(&writtenAt, &utc);
    char text[40];
    // tm_wday and tm_mon count from 0 and index the tables as they are, while tm_year counts from
    // 1900, so 126 prints as 2026.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kWeekdays.at(utc.tm_wday),
                  kMonths.at(utc.tm_mon), utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, utc.tm_year + 1900);
    return text;
}
