#pragma once

#include <QDateTime>

#include <string>
#include <vector>

// One card as the punch station read it, and its card line in the layout of the tag reader,
// so that one parser serves both readers.
class ReadoutRecord
{
public:
    ReadoutRecord() = default;
    ReadoutRecord(const ReadoutRecord &) = default;
    ReadoutRecord &operator=(const ReadoutRecord &) = default;
    virtual ~ReadoutRecord() = default;

    void Clear();
    // "surname first name" when both are present, else "".
    std::string GetFullName() const;
    // The card line, its reading date taken from now.
    std::string FormatLine(const QDateTime &now) const;

    std::string surname;
    std::string firstName;
    std::string card;
    std::string club;
    std::string start;
    std::string finish;
    std::string finishCode;
    std::string readTime;
    int punchCount = 0;
    bool twelveHour = false;
    std::vector<std::string> punchTimes;
    std::vector<std::string> punchDates;
    std::vector<std::string> punchCodes;

private:
    std::string FormatReadingField(const QDateTime &now) const;
    std::string FormatPairs() const;
};
