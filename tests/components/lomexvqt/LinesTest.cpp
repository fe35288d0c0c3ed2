/*
 * Checks the text the control produces for cards and status and the log that stores it. Badge and
 * status records are cleared first, then filled field by field, turned into a line and split
 * again, so each expectation names a field and its text. The log tests write to real files in a
 * temporary folder and read the failures from the error record that the log was given.
 */
#include "components/lomexvqt/VqtErrorRecord.h"
#include "components/lomexvqt/VqtLines.h"
#include "components/lomexvqt/VqtLog.h"
#include "platform/FixedClock.h"
#include "tests/components/lomexvqt/VqtFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const QDateTime Reading(QDate(2003, 4, 5), QTime(18, 47, 31));

// Builds a card with known values in every field the tests look at. ClearBadge has to come first:
// it sets both times to the current time, and the fixed reading time would be lost if it came
// later.
tBadge ReadingUnitBadge(int number)
{
    tBadge badge;
    VqtLines::ClearBadge(badge);
    badge.sKind = "X";
    badge.sField2 = "0";
    badge.sField3 = "0";
    badge.sCard = VqtLines::ZeroFilled(number, 6);
    badge.dtTime1 = Reading;
    badge.dtTime2 = Reading;
    badge.lBadgeNo = number;
    badge.lValue1 = 2;
    badge.lValue2 = 1;
    badge.aPunch[0] = {31, 212};
    return badge;
}

std::string ReadFile(const std::string &path)
{
    // Binary mode keeps the bytes as they are in the file, which the check of the CR LF line ends
    // needs.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(VqtLines, CardLinesHaveTheFieldsOfTheirSource)
{
    struct Case
    {
        const char *name;
        tBadge badge;
        int unit;
        std::size_t fieldCount;
        // Pairs of field position and expected text. Positions count from 1, as in the line's
        // description, so the check subtracts 1 for the vector.
        std::vector<std::pair<std::size_t, std::string>> fields;
    };
    tBadge wide = ReadingUnitBadge(123456);
    // 65535 fills all five places of a punch time, and the six-digit values go beyond their
    // minimum widths of five and four. Padding must never shorten a number.
    wide.aPunch[1] = {7, 65535};
    wide.lValue1 = 123456;
    tBadge badgeOnly;
    VqtLines::ClearBadge(badgeOnly);
    badgeOnly.dtTime1 = badgeOnly.dtTime2 = Reading;
    badgeOnly.lBadgeNo = 4711;
    tBadge znk2Low = ReadingUnitBadge(0);
    znk2Low.sKind = "A";
    tBadge recorder = ReadingUnitBadge(12345);
    recorder.sKind = "M";
    recorder.sField3 = "17";
    recorder.lMessageNo = 300;
    // A full line has 9 leading fields, 50 punches of two fields each and the message number: 9 +
    // 100 + 1 = 110. Only the ZNK2LOW unit stops after the ninth.
    const std::vector<Case> cases = {
        {"reading unit", ReadingUnitBadge(12345), READUNIT, 110,
         {{1, "\"X\""}, {2, "\"0\""}, {3, "\"0\""}, {4, "\"012345\""}, {5, "\"05.04.2003 18:47:31.000\""},
          {6, "\"05.04.2003 18:47:31.000\""}, {7, "12345"}, {8, "0002"}, {9, "0001"}, {10, "031"}, {11, "00212"},
          {12, "000"}, {110, "0000000"}}},
        {"wider numbers keep their digits", wide, READUNIT, 110,
         {{4, "\"123456\""}, {7, "123456"}, {8, "123456"}, {12, "007"}, {13, "65535"}}},
        {"badge number only", badgeOnly, READUNIT, 110,
         {{1, "\"\""}, {2, "\"\""}, {3, "\"\""}, {4, "\"\""}, {7, "04711"}}},
        {"ZNK2 programs 1 to 11 end after the ninth field", znk2Low, ZNK2LOW, 9, {{1, "\"A\""}, {9, "0001"}}},
        {"recorder message ends with its number", recorder, BKX, 110,
         {{1, "\"M\""}, {3, "\"17\""}, {110, "0000300"}}},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> fields = Fields(VqtLines::BadgeLine(c.badge, c.unit));
        ASSERT_EQ(fields.size(), c.fieldCount) << c.name;
        for (const auto &[position, text] : c.fields)
            EXPECT_EQ(fields.at(position - 1), text) << c.name << ", field " << position;
    }
    // Four empty fields with their commas take 12 characters, and the last three are the opening
    // quote and day of the time. This shows that empty texts are still quoted.
    EXPECT_EQ(VqtLines::BadgeLine(badgeOnly, READUNIT).substr(0, 15), "\"\",\"\",\"\",\"\",\"05");
}

TEST(VqtLines, TimesAreWrittenInFullAlsoAtMidnightAndWithoutADate)
{
    tBadge badge = ReadingUnitBadge(1);
    badge.dtTime1 = QDateTime(QDate(2003, 12, 31), QTime(0, 0));
    // The milliseconds come from their own field and not from the time value, so 7 is written as
    // .007.
    badge.iMs1 = 7;
    // 30 December 1899 is day zero of automation dates, which is how a time without a date looks.
    // It must be written in full and not left out.
    badge.dtTime2 = QDateTime(QDate(1899, 12, 30), QTime(9, 5, 3));
    const std::vector<std::string> fields = Fields(VqtLines::BadgeLine(badge, READUNIT));
    EXPECT_EQ(fields[4], "\"31.12.2003 00:00:00.007\"");
    EXPECT_EQ(fields[5], "\"30.12.1899 09:05:03.000\"");
}

TEST(VqtLines, StatusLinesHaveFourteenFields)
{
    tStatus status;
    VqtLines::ClearStatus(status);
    status.dtTime = Reading;
    EXPECT_EQ(VqtLines::StatusLine(status), "\"S\",\"0\",\"05.04.2003 18:47:31.000\",000000,000000,000000,000000,"
                                            "000000,000000,000000,000000,000000,000000,0");
    status.sUnit = "17";
    // The ten counters fill fields 4 to 13 of the line. The last one has seven digits and so
    // exceeds the usual six places.
    status.lCounter = {1234, 2, 1200, 3, 0, 0, 0, 0, 0, 1234567};
    status.iLast = 1;
    const std::vector<std::string> fields = Fields(VqtLines::StatusLine(status));
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[1], "\"17\"");
    EXPECT_EQ(fields[3], "001234");
    EXPECT_EQ(fields[5], "001200");
    EXPECT_EQ(fields[12], "1234567");
    EXPECT_EQ(fields[13], "1");
}

TEST(VqtLines, ClearingSetsBothTimesToNowAndEverythingElseEmpty)
{
    // The 640 milliseconds show that clearing takes the current time cut to whole seconds.
    FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0, 5, 640)));
    tBadge badge = ReadingUnitBadge(99);
    badge.lMessageNo = 8;
    VqtLines::ClearBadge(badge);
    EXPECT_TRUE(badge.sKind.empty() && badge.sCard.empty());
    EXPECT_EQ(badge.dtTime1, QDateTime(QDate(2026, 6, 1), QTime(12, 0, 5)));
    EXPECT_EQ(badge.dtTime2, badge.dtTime1);
    EXPECT_EQ(badge.lBadgeNo + badge.lValue1 + badge.lMessageNo + badge.aPunch[0].lCode, 0);
    tStatus status;
    // A wrong kind is put in first, so the "S" below can only come from ClearStatus.
    status.sKind = "?";
    VqtLines::ClearStatus(status);
    EXPECT_EQ(status.sKind, "S");
    EXPECT_EQ(status.sUnit, "0");
}

TEST(VqtLog, EachLineIsAppendedWithCrLfAndFailuresAreRecorded)
{
    QTemporaryDir folder;
    VqtErrorRecord errors;
    VqtLog log(errors);
    const std::string path = folder.filePath("VQREAD5.LOG").toStdString();
    log.WriteLog(path, "\"X\",first");
    // The byte 0xE4 is not valid UTF-8 by itself. It has to reach the file unchanged, without any
    // conversion.
    log.WriteLog(path, "second \xE4");
    EXPECT_EQ(ReadFile(path), "\"X\",first\r\nsecond \xE4\r\n");
    log.WriteLog("", "nowhere");
    EXPECT_TRUE(errors.Recent().empty()) << "an empty log file name writes nothing and records nothing";

    // The folder "missing" does not exist and the log does not create it, so opening fails. The
    // line is lost, but WriteLog throws nothing and leaves one entry in the error record.
    const std::string unwritable = folder.filePath("missing/VQREAD.LOG").toStdString();
    log.WriteLog(unwritable, "lost");
    ASSERT_EQ(errors.Recent().size(), 1u);
    // 0x80040000 is the base for errors that a component defines itself. Adding 1001 gives
    // 0x800403E9, which is negative as a signed 32-bit number, hence the cast.
    EXPECT_EQ(errors.Last().number, static_cast<std::int32_t>(0x80040000u + 1001));
    EXPECT_EQ(errors.Last().source, "LomexVqt");
    EXPECT_EQ(errors.Last().description, "Can not open file: " + unwritable);

    // On Linux this device can be opened, but writing to it reports a full disk. The failure
    // therefore shows up as the closing error 1002 and not as the opening error 1001.
    log.WriteLog("/dev/full", "no room");
    EXPECT_EQ(errors.Last().number, static_cast<std::int32_t>(0x80040000u + 1002));
    EXPECT_EQ(errors.Last().description, "Cannot not close file: /dev/full");
}

TEST(VqtLog, OpenAndCloseAreTheTwoHalvesOfWritingALine)
{
    QTemporaryDir folder;
    VqtErrorRecord errors;
    VqtLog log(errors);
    EXPECT_TRUE(log.CloseLog()) << "nothing open";
    EXPECT_TRUE(log.OpenLog(folder.filePath("a.log").toStdString()));
    EXPECT_TRUE(log.CloseLog());
    EXPECT_FALSE(log.OpenLog(folder.filePath("no/a.log").toStdString()));
    // The one entry comes from the failed open. Closing with nothing open and the successful pair
    // before it must record nothing.
    EXPECT_EQ(errors.Recent().size(), 1u);
}
