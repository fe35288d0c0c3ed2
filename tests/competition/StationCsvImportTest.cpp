/*
 * Checks how station readouts in CSV form become recorder batch lines. The fixture feeds a data
 * file through the importer with a fixed clock and a fake host, then compares the lines and what
 * the host was told. Other tests call the parsing and formatting steps directly, to look at a
 * single readout between the two. What courses the host's grid holds matters, because a missing
 * finish code is taken from there.
 */
#include "competition/StationCsvImport.h"
#include "tests/competition/FakeWorkspaceHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds the empty tail of a batch line: one zero pair for each place from punches + 2 to 48, then
// a closing field. Two punches give 45 pairs, none gives 47.
std::string Padding(int punches)
{
    std::string padding;
    for (int pair = punches + 2; pair <= 48; ++pair)
        padding += ",000,00000";
    return padding + ",0000000";
}

class StationCsvImportTest : public testing::Test
{
protected:
    std::vector<std::string> Import()
    {
        std::ifstream file(std::string(KELVORA_TEST_DATA) + "/workspace/station.csv", std::ios::binary);
        return CStationCsvImport(host).ReadBatchLines(file, now);
    }

    // Each test gets a new fixture, so the grid has no course unless the test adds one.
    FakeWorkspaceHost host;
    const QDateTime now{QDate(2026, 12, 21), QTime(14, 0, 0)};
};

TEST_F(StationCsvImportTest, ReadoutsBecomeRecorderBatchLines)
{
    // The last code, 100, is what the second readout takes as its finish code.
    host.grid.AddCourse("Rata 1", "031,032,100,", "");
    const std::vector<std::string> lines = Import();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\"M\",\"0\",\"0\",\"123456\",\"21.12.2026 10:45:12\",\"21.12.2026 10:45:12\",123456,"
                        "0000,0000,000,00000,031,00300,032,01230,100,02700,250,02712" +
                            Padding(2));
    // Times are seconds from the start: with punches at 11:50:00 and 12:40:00 written as 01200 and
    // 04200, the start is 11:30:00, and the readout at 13:16:00 gives 06360.
    EXPECT_EQ(lines[1], "\"M\",\"0\",\"0\",\"99912\",\"21.12.2026 13:16:00\",\"21.12.2026 13:16:00\",99912,"
                        "0000,0000,000,00000,031,01200,032,04200,100,06300,250,06360" +
                            Padding(2))
        << "a card without a finish code is corrected for 12 hours and takes the course's finish code";
    // Without a start time the count runs from midnight, so 12:00:00 becomes 43200.
    EXPECT_EQ(lines[2], "\"M\",\"0\",\"0\",\"555\",\"21.12.2026 12:00:00\",\"21.12.2026 12:00:00\",555,"
                        "0000,0000,000,00000,250,43200" +
                            Padding(0))
        << "a short line gives empty values and no punches";
    EXPECT_EQ(host.cardsInUse, (std::vector<std::string>{"123456", "99912", "555"}));
    EXPECT_EQ(host.progressSteps, 4);
}

TEST_F(StationCsvImportTest, FinishCodeStaysAPlaceholderWithoutAMatchingCourse)
{
    const std::vector<std::string> lines = Import();
    ASSERT_EQ(lines.size(), 3u);
    // The grid is empty here, so 999 stays where the matching course would have put 100.
    EXPECT_NE(lines[1].find(",032,04200,999,06300,250,"), std::string::npos);
}

TEST_F(StationCsvImportTest, NamesClubsAndCardsKeepCapitalXAnd999)
{
    std::ifstream file(std::string(KELVORA_TEST_DATA) + "/workspace/station.csv", std::ios::binary);
    std::string header;
    std::string first;
    std::string second;
    std::getline(file, header);
    std::getline(file, first);
    std::getline(file, second);
    // This card number begins with 999 and the names with X, so replacing such characters across
    // the whole line would spoil them. The codes are still unpadded at this stage; the batch line
    // writes 31 as 031.
    const ReadoutRecord readout = CStationCsvImport::ParseReadout(second);
    EXPECT_EQ(readout.GetFullName(), "Xylo Xavier");
    EXPECT_EQ(readout.club, "XK");
    EXPECT_EQ(readout.card, "99912");
    EXPECT_EQ(readout.punchCodes, (std::vector<std::string>{"31", "32"}));
    EXPECT_EQ(readout.punchTimes, (std::vector<std::string>{"11:50:00", "12:40:00"}));
    const std::string line = CStationCsvImport::FormatBatchLine(readout, {}, now);
    EXPECT_EQ(line.substr(0, 12), "\"M\",\"0\",\"0\",");
    EXPECT_NE(line.find("\"99912\""), std::string::npos);
}

TEST(StationCsvReadout, PunchCountIsBoundedByTheFieldsOfTheLine)
{
    std::ifstream file(std::string(KELVORA_TEST_DATA) +
                       "/../fuzz/station_csv/reproducers/huge-punch-count.csv");
    std::string header, hugeCount, negativeCount;
    std::getline(file, header);
    std::getline(file, hugeCount);
    std::getline(file, negativeCount);
    // The stated punch count does not decide how much is read: a huge one yields just the punch
    // that the line holds, a negative one yields none.
    EXPECT_EQ(CStationCsvImport::ParseReadout(hugeCount).punchCodes, std::vector<std::string>{"31"});
    EXPECT_TRUE(CStationCsvImport::ParseReadout(negativeCount).punchCodes.empty());
}

} // namespace
