#pragma once

#include "components/lomexvqt/VqtRecords.h"

#include <QDateTime>

#include <string>

// The card line and the status line: the comma-separated texts in which the control hands each
// badge, recorder message and recorder status to its host and writes them to its log.
class VqtLines
{
public:
    // The badge record emptied: texts empty, both times now, numbers and punches 0.
    static void ClearBadge(tBadge &badge);
    static void ClearStatus(tStatus &status);

    // 110 fields; 9 with Unit 3, whose records carry no punches.
    static std::string BadgeLine(const tBadge &badge, int unit);
    // 14 fields.
    static std::string StatusLine(const tStatus &status);

    // The date-time text of the lines, "dd.MM.yyyy HH:mm:ss", also at midnight.
    static std::string DateTimeText(const QDateTime &moment);
    // The same with the milliseconds of the moment, as the face and the property page show it.
    static std::string DateTimeTextWithMilliseconds(const QDateTime &moment);
    // The decimal number with at least the given number of digits, leading zeros before.
    static std::string ZeroFilled(std::int64_t value, int digits);
    // Now, to the whole second, as the records keep it.
    static QDateTime Now();
};
