#pragma once

#include <QDateTime>

#include <optional>
#include <string>

class Variant;

// Dates of the control's interface: the automation date (days since 30 December 1899, the time of
// day as the fraction) and the date-time text of the lines, the face and the property page.
class VqtDates
{
public:
    static double ToAutomationDate(const QDateTime &moment);
    static QDateTime FromAutomationDate(double days);
    // A Date or a number as an automation date, a text in the date-time form; else a type mismatch.
    static QDateTime FromVariant(const Variant &value);
    // "dd.MM.yyyy HH:mm:ss" with or without ".zzz", one- or two-digit day, month and hour, ":" or
    // "." between the time fields, or the date alone.
    static std::optional<QDateTime> Parse(const std::string &text);
};
