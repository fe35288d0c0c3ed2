/*
 * Checks the time arithmetic and time texts, mostly on free functions that need no station. Times
 * of the week are counted in ticks of 1/256 second from Sunday 00:00, which makes 22118400 a day
 * and 154828800 a week. Functions that find a value out of range return no value, and the control
 * turns that into error 106 and a zero result.
 */
#include "components/kd_comm/KdStationTime.h"
#include "platform/FixedClock.h"
#include "tests/components/kd_comm/StationFixture.h"

using namespace KdStationTime;

namespace {

using StationTimeEvents = StationFixture;

QDateTime At(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond));
}

} // namespace

TEST(StationTime, TickTexts)
{
    EXPECT_EQ(GetTimeKD(0), "0 00:00:00,000");
    // One tick before the end of the week: 255/256 of a second is 0.99609, shown as 996.
    EXPECT_EQ(GetTimeKD(154828799), "6 23:59:59,996");
    EXPECT_EQ(GetTimeKD(22118400 * 2 + 45296 * 256 + 128), "2 12:34:56,500");
    EXPECT_EQ(GetTimeKD(32), "0 00:00:00,125") << "thousandths are cut, not rounded to even";
}

TEST(StationTime, SecondsTexts)
{
    EXPECT_EQ(zeit("45296"), "12:34:56");
    // The hours are not carried into days: 604799 is one second short of seven days, so 167 hours
    // appear.
    EXPECT_EQ(zeit("604799"), "167:59:59");
    EXPECT_EQ(zeit("5", 2), "00:00:05,00");
    EXPECT_EQ(zeit("45296,5", 3), "12:34:56,500");
    EXPECT_EQ(zeit("45296.7", 1), "12:34:57,7");
    EXPECT_EQ(zeit(""), "");
    EXPECT_EQ(zeit("0"), "00:00:00");
    EXPECT_EQ(zeit("86399"), "23:59:59");
}

TEST(StationTime, TickArithmeticAcrossTheWeek)
{
    // 100 - 22118400 is negative, so one week is added: -22118300 + 154828800 = 132710500.
    EXPECT_EQ(DifTimeKd(100, 22118400), 132710500);
    // The largest first argument accepted with 0: adding a week of ticks to it gives exactly
    // 2147483647, the upper end of 32 bits. One more is refused.
    EXPECT_EQ(DifTimeKd(1992654847, 0), 1992654847);
    EXPECT_FALSE(DifTimeKd(1992654848, 0).has_value());
    EXPECT_EQ(AddTimeKd(2147483647, 0), 2147483647);
    EXPECT_FALSE(AddTimeKd(2147483647, 1).has_value());
    // A sum below the 32-bit range gives 0, whereas one above it gives no value.
    EXPECT_EQ(AddTimeKd(-2147483647, -2), 0);
    EXPECT_EQ(TicksOfWeek(At(2026, 12, 20, 0, 0, 1, 500)), 256 + 128) << "Sunday is day 0";
}

TEST_F(StationTimeEvents, RangeFaultsRaiseError106)
{
    EXPECT_EQ(Call(KdCommId::AddTimeKd, {Variant(2147483647), Variant(1)}).ToLong(), 0);
    EXPECT_EQ(Call(KdCommId::DifTimeKd, {Variant(1992654848), Variant(0)}).ToLong(), 0);
    // Passed as a floating-point number because 2147483648 is one more than a 32-bit integer can
    // hold. The result still has the four bytes asked for.
    EXPECT_EQ(Call(KdCommId::NumToBin, {Variant(2147483648.0), Variant(std::uint8_t{4})}).ToBytes(), ByteArray(4, 0));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"106 AddTimeKd value too large", "106 DifTimeKd value too large",
                                                  "106 NumToBin (Num=2147483648 no Convert to Bin)"}));
}

TEST(StationTime, SetTimeDataForTheCurrentSecond)
{
    struct Row
    {
        const char *name;
        QDateTime now;
        int baud;
        bool remote;
        bool extended;
        ByteArray data;
    };
    // Monday is day 1, so its byte is 2 in the morning and 3 in the afternoon. 14:00:05 is 7205
    // seconds after noon, or 1C 25. The clock's 90 ms are 23/256 of a second, but 25 is sent, and
    // 39 in remote mode, so the value runs ahead of the clock. Without the extended protocol that
    // last byte is left out.
    const Row rows[] = {
        {"Monday afternoon", At(2026, 12, 21, 14, 0, 5, 90), 38400, false, true,
         {0x1A, 0x0C, 0x15, 0x03, 0x1C, 0x25, 0x19}},
        {"remote mode at 38400", At(2026, 12, 21, 9, 0, 0, 90), 38400, true, true,
         {0x1A, 0x0C, 0x15, 0x02, 0x7E, 0x90, 0x27}},
        {"noon is the morning half", At(2026, 12, 20, 12, 0, 0, 90), 38400, false, false,
         {0x1A, 0x0C, 0x14, 0x00, 0xA8, 0xC0}},
        {"4800 baud remote", At(2026, 12, 20, 0, 0, 1, 50), 4800, true, true, {0x1A, 0x0C, 0x14, 0x00, 0x00, 0x01, 0x2C}},
    };
    for (const Row &row : rows) {
        // Lives for one row only, so that each row sees its own time.
        FixedClock clock(row.now);
        EXPECT_EQ(makeTimeData(row.baud, row.remote, row.extended), row.data) << row.name;
    }
}
