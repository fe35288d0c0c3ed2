/*
 * Puts simulated cards into a simulated station and checks what the control reports about them
 * through its properties. A test inserts a card, waits for the inserted code, calls the read
 * method for that series and waits for the code that marks the end; after that the card's data can
 * be read as text. The station's transcript shows which blocks were asked for, and the received
 * codes show how often a readout completed. Tests that use several cards in turn remove each and
 * wait for E7 before the next goes in, and they clear the events in between so that counts start
 * at zero.
 */
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/Card5Model.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/CardXModel.h"

#include <algorithm>
#include <functional>

namespace {

// The time counts from midnight, so 36000 is 10:00:00.
CardTime At(int secondsOfDay, int dayOfWeek = 2)
{
    return CardTime{secondsOfDay, dayOfWeek, 0, 0, {}};
}

// Punch n, counted from 1, gets code 30 + n and lies n - 1 minutes after the first. With the
// default start, punch 40 has code 70 and time 36000 + 39 * 60 = 38340, which is 10:39:00. The
// codes start over at 31 after 200 punches. Expected values throughout the tests are derived from
// this pattern.
std::vector<CardPunch> Punches(int count, int firstSecond = 36000)
{
    std::vector<CardPunch> punches;
    for (int index = 0; index < count; ++index)
        punches.push_back({31 + index % 200, At(firstSecond + 60 * index)});
    return punches;
}

class CardReadout : public StationFixture
{
protected:
    // The base fixture has to be set up before the station can be opened. Clearing the events
    // afterwards removes those of the opening, so a test sees what its own card caused. If the
    // assertion fails, GoogleTest does not run the test body.
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_EQ(OpenStation().ToLong(), -1);
        ClearEvents();
    }

    // Inserts the card, starts the read on the card-inserted reply and waits for the read's end.
    bool Read(std::shared_ptr<SimulatedCard> card, DispId read, Arguments arguments, const std::string &doneCode)
    {
        // The code has to be taken before the card is moved into the station, because the pointer
        // is null after the move.
        const std::string inserted = card->InsertedCode() == 0xE5 ? "E5" : card->InsertedCode() == 0xE6 ? "E6" : "E8";
        station.InsertCard(std::move(card));
        if (!WaitForReceive(inserted))
            return false;
        Call(read, std::move(arguments));
        const bool done = WaitForReceive(doneCode);
        // Runs before callers count completions, so that they do not count right after the first
        // one and miss a second.
        Settle();
        return done;
    }

    // The blocks the control asked for, in order.
    std::vector<int> RequestedBlocks(const std::string &code) const
    {
        std::vector<int> blocks;
        for (const std::string &entry : station.Transcript())
            if (entry.rfind("PC> " + code + " ", 0) == 0)
                blocks.push_back(std::stoi(entry.substr(7, 2), nullptr, 16));
        return blocks;
    }

    // Counts since the events were last cleared. Tests use it to show that a card made of several
    // blocks is reported once and not once per block.
    int Completions(const std::string &code) const
    {
        const auto codes = ReceivedCodes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }

    // The index goes in as a 16-bit value and starts at 1 for the first punch.
    std::string Punch(DispId property, int index) { return Text(property, {Variant(static_cast<std::int16_t>(index))}); }
};

} // namespace

TEST_F(CardReadout, Series5CardWithTimedAndUntimedPunches)
{
    auto card = std::make_shared<Card5Model>(1, 12345);
    card->startNumber = 77;
    card->start = 36000;
    // 50415 is 14:00:15. Less 12 hours, or 43200 seconds, 7215 remain, which is the expected
    // 02:00:15.
    card->finish = 50415;
    card->check = 35940;
    // The first 30 punches carry times and those after them do not. Punch 30 is at 36100 + 29 * 60
    // = 37840, which is 10:30:40, while punch 32 has its code 62 and an empty time.
    card->punches = Punches(32, 36100);
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_5, {}, "B1"));
    EXPECT_EQ(Text(KdCommId::KdC_No), "12345");
    EXPECT_EQ(Text(0x68030044), "77");
    EXPECT_EQ(Text(KdCommId::KdC_StartTime), "10:00:00");
    EXPECT_EQ(Text(KdCommId::KdC_FinishTime), "02:00:15") << "series 5 keeps a 12-hour clock";
    EXPECT_EQ(Text(0x68030040), "09:59:00");
    EXPECT_EQ(Text(KdCommId::KdC_FinishCodeNumber), "");
    // This property gives the start time in 1/256 seconds: 36000 * 256 = 9216000.
    EXPECT_EQ(Text(0x6803003A), std::to_string(36000 * 256));
    EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), "32");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 1), "31");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingTimes, 1), "10:01:40");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 30), "60");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingTimes, 30), "10:30:40");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 32), "62") << "an untimed punch";
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingTimes, 32), "");
    // An index past the last punch gives an empty text and no error.
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 33), "") << "beyond the counter";
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingDates, 1), "");
}

TEST_F(CardReadout, Series5RCardCarriesTextsInsteadOfTimes)
{
    auto card = std::make_shared<Card5Model>('R', 1234);
    card->person.surName = "Virtanen";
    card->person.club = "OK Vilkas";
    card->start = 36000;
    card->finish = 40000;
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_5, {}, "B1"));
    // The number is filled to five digits after the letter, so 1234 becomes R01234.
    EXPECT_EQ(Text(KdCommId::KdC_No), "R01234");
    // The field is 20 characters wide: 8 for the name and 12 blanks. The control leaves trimming
    // to its user.
    EXPECT_EQ(Text(KdCommId::KdC_SurName), "Virtanen" + std::string(12, ' ')) << "texts keep their padding";
    EXPECT_EQ(Text(KdCommId::KdC_Club).substr(0, 9), "OK Vilkas");
    // The model has a start time, but it reads as empty on this kind of card. The finish time
    // remains available: 40000 is 11:06:40.
    EXPECT_EQ(Text(KdCommId::KdC_StartTime), "");
    EXPECT_EQ(Text(KdCommId::KdC_FinishTime), "11:06:40");
}

TEST_F(CardReadout, Series5OnALegacyStation)
{
    // The set-up has already opened the station in extended mode. It must be opened again after
    // the switch, and the events of that are cleared once more.
    station.SetExtended(false);
    ASSERT_EQ(OpenStation().ToLong(), -1);
    ClearEvents();
    auto card = std::make_shared<Card5Model>(2, 100);
    card->punches = Punches(3);
    station.InsertCard(card);
    ASSERT_TRUE(WaitForReceive("46"));
    // Until the card is read, the number property holds this notice in place of a number. Code
    // that takes the number on the inserted event must expect it.
    EXPECT_EQ(Text(KdCommId::KdC_No), "KdCard5 in");
    Call(KdCommId::Read_KdC_5);
    ASSERT_TRUE(WaitForReceive("31"));
    // Series 2 puts its digit in front: 2 * 100000 + 100 = 200100. For series 1 nothing is added,
    // as 12345 in the first test shows.
    EXPECT_EQ(Text(KdCommId::KdC_No), "200100");
    EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), "3");
}

TEST_F(CardReadout, AnUnaskedSeries5ImageIsRefusedWithoutAnAutoSendList)
{
    station.InsertCard(std::make_shared<Card5Model>(1, 5));
    ASSERT_TRUE(WaitForReceive("E5"));
    // No read was called, so this image comes unasked. The completion code still arrives, but an
    // error is reported with it.
    station.SendBlocksUnasked({0});
    ASSERT_TRUE(WaitForReceive("B1"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"012 NoAutoSend"});
}

TEST_F(CardReadout, Series6ReadsOnlyTheBlocksItsPunchesNeed)
{
    struct Row
    {
        const char *name;
        int argument;
        int punches;
        std::vector<int> blocks;
    };
    // A punch block holds 32 punches, so 33 need a second block and 70 need three, in the order 6,
    // 7, 2. Block 0 comes first in any case, and the argument for personal data adds block 1 right
    // after it.
    const Row rows[] = {
        {"no punches", Punch_0_blocks, 0, {0}},
        {"one block of punches", Punch_0_blocks, 32, {0, 6}},
        {"one more punch", Punch_0_blocks, 33, {0, 6, 7}},
        {"personal data, no punches", Punch_1_blocks, 0, {0, 1}},
        {"personal data and 70 punches", Punch_1_blocks, 70, {0, 1, 6, 7, 2}},
    };
    // A new number for each row makes sure that a value left over from the previous card cannot
    // pass the checks.
    int number = 500000;
    for (const Row &row : rows) {
        auto card = std::make_shared<Card6Model>(++number);
        card->punches = Punches(row.punches, 40000);
        card->person.email = "anna@example.org";
        card->person.dayOfBirth = "19840229";
        // The transcript keeps growing through the rows, so the position before the read marks
        // where this row's requests begin.
        const std::size_t transcript = station.Transcript().size();
        ClearEvents();
        ASSERT_TRUE(Read(card, KdCommId::Read_KdC_6, {Variant(row.argument)}, "E1")) << row.name;
        std::vector<int> blocks;
        // A request starts with PC>, a blank, the two-digit code and another blank, seven
        // characters in all. The two characters from position 7 are the block number in
        // hexadecimal.
        for (std::size_t entry = transcript; entry < station.Transcript().size(); ++entry)
            if (station.Transcript()[entry].rfind("PC> E1 ", 0) == 0)
                blocks.push_back(std::stoi(station.Transcript()[entry].substr(7, 2), nullptr, 16));
        EXPECT_EQ(blocks, row.blocks) << row.name;
        EXPECT_EQ(Completions("E1"), 1) << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_No), std::to_string(number)) << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), std::to_string(row.punches)) << row.name;
        if (row.punches > 0) {
            EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, row.punches), std::to_string(30 + row.punches))
                << row.name;
        }
        if (row.argument == Punch_1_blocks) {
            EXPECT_EQ(Text(0x68030047).substr(0, 16), "anna@example.org") << row.name;
            // Series 6 gives the date as day, month and year with dots. For series X the same
            // property returns the text 19840229 unchanged.
            EXPECT_EQ(Text(0x68030045), "29.02.1984") << row.name;
        }
        station.RemoveCard();
        ASSERT_TRUE(WaitForReceive("E7"));
    }
}

TEST_F(CardReadout, Series6AllBlocksAsTheHostReadsThem)
{
    auto card = std::make_shared<Card6Model>(2000000);
    card->person.surName = "Korhonen";
    card->person.firstName = "Liisa";
    card->person.club = "Rasti";
    card->start = At(36000);
    card->finish = At(40000);
    card->finish->subSecond = 0;
    card->finishCode = 100;
    card->punches = Punches(40);
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_6, {Variant(AutoSend_Blocks)}, "E1"));
    EXPECT_EQ(Completions("E1"), 1) << "all eight blocks complete once, with block 7";
    EXPECT_EQ(Text(KdCommId::KdC_SurName).substr(0, 8), "Korhonen");
    EXPECT_EQ(Text(KdCommId::KdC_FirstName).substr(0, 5), "Liisa");
    EXPECT_EQ(Text(KdCommId::KdC_StartTime), "10:00:00");
    EXPECT_EQ(Text(KdCommId::KdC_FinishTime), "11:06:40");
    EXPECT_EQ(Text(KdCommId::KdC_FinishCodeNumber), "100");
    EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), "40");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingTimes, 40), "10:39:00");
    // Punch 33 is the first one of the second punch block, so a wrong step from one block to the
    // next would show here.
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 33), "63");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingDates, 1), "");
}

TEST_F(CardReadout, Series6FinishWithASubSecondByte)
{
    auto card = std::make_shared<Card6Model>(7);
    card->finish = At(36000);
    // The low byte 0x80 is 128 of 256 parts of a second, which appears as .500 in the finish time.
    // The code number then has to stay empty.
    card->finishCode = 0x200 | 0x80;
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_6, {Variant(Punch_0_blocks)}, "E1"));
    EXPECT_EQ(Text(KdCommId::KdC_FinishCodeNumber), "");
    EXPECT_EQ(Text(KdCommId::KdC_FinishTime), "10:00:00.500");
}

TEST_F(CardReadout, Series6BlocksSentByAnAutoSendingStation)
{
    // Initializes again with a fourth argument, 0167, naming the blocks that the station will send
    // by itself. The port is then opened separately.
    ASSERT_EQ(Call(KdCommId::Initialize, {Variant(StationPort), Variant(38400), Variant(ms_no), Variant("0167")}).ToLong(), -1);
    host.SetProperty(KdCommId::PortOpen, Variant(true));
    ClearEvents();
    auto card = std::make_shared<Card6Model>(424242);
    card->punches = Punches(40);
    station.InsertCard(card);
    ASSERT_TRUE(WaitForReceive("E6"));
    // No read method is called here. Of the 40 punches 32 fit in block 6 and 8 in block 7, and the
    // four blocks together must give one completion.
    station.SendBlocksUnasked({0, 1, 6, 7});
    ASSERT_TRUE(WaitForReceive("E1"));
    Settle();
    EXPECT_EQ(Completions("E1"), 1);
    EXPECT_EQ(Text(KdCommId::KdC_No), "424242");
    EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), "40");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 40), "70");
}

TEST_F(CardReadout, SeriesXBlocksReadByCardSeries)
{
    struct Row
    {
        const char *name;
        int series;
        int punches;
        std::vector<int> blocks;
    };
    // The series decides where punches lie and thus which blocks are needed. Series 1 holds 18
    // punches in block 0 but needs block 1 for 30, series 2 needs block 1 even for 5, and series
    // 15 keeps them in blocks from 4 on, 32 to a block, so 40 take blocks 4 and 5.
    const Row rows[] = {
        {"series 1 within block 0", Series1, 18, {0}},
        {"series 1 into block 1", Series1, 30, {0, 1}},
        {"series 2", Series2, 5, {0, 1}},
        {"series 6 within block 0", Series6, 9, {0}},
        {"series 6 into block 1", Series6, 12, {0, 1}},
        {"series 4", Series4, 20, {0, 1}},
        {"series 15", Series15, 40, {0, 4, 5}},
    };
    int number = 3000000;
    for (const Row &row : rows) {
        auto card = std::make_shared<CardXModel>(row.series, ++number);
        card->person.firstName = "Anna";
        card->person.surName = "Virtanen";
        card->punches = Punches(row.punches);
        // Every punch gets a date, yet the check below expects it from series 6 alone. The other
        // series must give an empty text.
        for (CardPunch &punch : card->punches)
            punch.time.date = QDate(2013, 7, 15);
        card->stationNumber = 1035;
        card->start = At(35000);
        card->finish = At(45000);
        const std::size_t transcript = station.Transcript().size();
        ClearEvents();
        ASSERT_TRUE(Read(card, KdCommId::Read_KdC_CardX, {Variant(CardX_Punch_Blocks)}, "EF")) << row.name;
        std::vector<int> blocks;
        for (std::size_t entry = transcript; entry < station.Transcript().size(); ++entry)
            if (station.Transcript()[entry].rfind("PC> EF ", 0) == 0)
                blocks.push_back(std::stoi(station.Transcript()[entry].substr(7, 2), nullptr, 16));
        EXPECT_EQ(blocks, row.blocks) << row.name;
        EXPECT_EQ(Completions("EF"), 1) << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_No), std::to_string(number)) << row.name;
        EXPECT_EQ(Text(0x68030061), std::to_string(row.series)) << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_FirstName), "Anna") << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_SurName), "Virtanen") << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), std::to_string(row.punches)) << row.name;
        EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, row.punches), std::to_string(30 + row.punches)) << row.name;
        EXPECT_EQ(Punch(KdCommId::KdC_PunchingTimes, 1).substr(0, 8), "10:00:00") << row.name;
        EXPECT_EQ(Punch(KdCommId::KdC_PunchingDates, 1), row.series == Series6 ? "15.07.2013" : "") << row.name;
        EXPECT_EQ(Text(KdCommId::KdC_FinishTime), "12:30:00") << row.name;
        station.RemoveCard();
        ASSERT_TRUE(WaitForReceive("E7"));
    }
}

TEST_F(CardReadout, SeriesXPersonalFieldsAndValues)
{
    auto card = std::make_shared<CardXModel>(Series4, 123456);
    // The values are assigned by position and must follow the order of the fields in the person
    // type. A field inserted there would shift them without a compiler error, as they are texts.
    card->person = {"Anna", "Virtanen", "OK Vilkas", "FIN", "", "N", "19840229", "anna@example.org", "0401234567",
                    "Tampere", "Katu 1", "33100", ""};
    // Four pairs, addressed from 1. Index 2 of one property gives 3, the first value of the second
    // pair, and index 4 of the other gives 600, the second value of the fourth. The pair of 0xFFFF
    // stands for an empty one and reads as an empty text.
    card->courseValues = {{{1, 2}, {3, 4}, {0xFFFF, 0xFFFF}, {500, 600}}};
    card->timeToLive[0] = 12;
    card->timeToLive[1] = 34;
    card->punches = Punches(3);
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_CardX, {Variant(CardX_Punch_BlocksP)}, "EF"));
    EXPECT_EQ(Text(0x6803005F), "12.34");
    EXPECT_EQ(Text(KdCommId::KdC_Club), "OK Vilkas");
    EXPECT_EQ(Text(0x68030046), "N");
    EXPECT_EQ(Text(0x68030045), "19840229");
    EXPECT_EQ(Text(0x68030047), "anna@example.org");
    EXPECT_EQ(Text(0x68030048), "0401234567");
    EXPECT_EQ(Text(0x6803004C), "Tampere");
    EXPECT_EQ(Text(0x6803004B), "Katu 1");
    EXPECT_EQ(Text(0x6803004D), "33100");
    EXPECT_EQ(Text(0x6803004F), "FIN");
    // The length has to be given, because a string built from the literal alone would end at the
    // first zero byte.
    EXPECT_EQ(Text(0x68030060), std::string("AB\0\0", 4));
    EXPECT_EQ(Text(0x68030035, {Variant(std::int16_t{2})}), "3");
    EXPECT_EQ(Text(0x68030034, {Variant(std::int16_t{4})}), "600");
    EXPECT_EQ(Text(0x68030035, {Variant(std::int16_t{3})}), "") << "an empty pattern";
}

TEST_F(CardReadout, ASeries15CardReadAsTheHostReadsItCompletesOnceWithItsPunches)
{
    auto card = std::make_shared<CardXModel>(Series15, 777777);
    card->person.firstName = "Pekka";
    card->person.surName = "Laine";
    card->person.club = "Suunta";
    card->punches = Punches(40);
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_CardX, {Variant(CardX_AutoSend_Blocks)}, "EF"));
    // Waits on after the read has ended, so that a second EF from a later block would be counted
    // below.
    Settle(100);
    EXPECT_EQ(Completions("EF"), 1) << "blocks 0, 1, 4 and 5 give one EF";
    EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), "40");
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 40), "70");
    // Punch 33 is the first in block 5: 36000 + 32 * 60 = 37920, which is 10:32:00.
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingTimes, 33), "10:32:00");
    EXPECT_EQ(Text(KdCommId::KdC_Club), "Suunta");
    EXPECT_EQ(Text(KdCommId::KdC_SurName), "Laine");
}

TEST_F(CardReadout, OtherSeriesXCardsReadAsTheHostReadsThemCompleteWithBlock1)
{
    auto card = std::make_shared<CardXModel>(Series1, 5555);
    card->person.firstName = "Eva";
    card->person.surName = "Berg";
    card->punches = Punches(25);
    ASSERT_TRUE(Read(card, KdCommId::Read_KdC_CardX, {Variant(CardX_AutoSend_Blocks)}, "EF"));
    Settle(100);
    EXPECT_EQ(Completions("EF"), 1);
    EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 25), "55");
}

TEST_F(CardReadout, AReadoutThatStopsShortIsAskedAgainOnceOrEndsAsACardRemoved)
{
    struct Row
    {
        const char *name;
        // A function that makes a card from a number, because each row needs two: one that meets
        // the fault and one that is read after it.
        std::function<std::shared_ptr<SimulatedCard>(int)> card;
        DispId read;
        int blocks;
        std::function<void(StationSimulator &)> fault;
        bool completes;
        std::vector<int> requested;
    };
    const auto card6 = [](int number) {
        auto card = std::make_shared<Card6Model>(number);
        card->person.surName = "Korhonen";
        card->punches = Punches(40);
        return std::shared_ptr<SimulatedCard>(card);
    };
    const auto card15 = [](int punches) {
        // The punch count is captured by value, since the inner function is called after the outer
        // one has returned.
        return [punches](int number) {
            auto card = std::make_shared<CardXModel>(Series15, number);
            card->person.firstName = "Pekka";
            card->person.surName = "Korhonen";
            card->punches = Punches(punches);
            return std::shared_ptr<SimulatedCard>(card);
        };
    };
    // Block 8 is the request for the whole card. A block that fails or is missing after it may be
    // asked for once more by its own number, as in 8, 0 or 8, 4. A second failure ends the
    // readout, as does the loss of block 6 when it was asked for by number. With 20 punches on
    // series 15, the lost punch block is not asked for again.
    const Row rows[] = {
        {"series 6, block 0 fails its CRC once",
         card6,
         KdCommId::Read_KdC_6,
         AutoSend_Blocks,
         [](StationSimulator &s) { s.DamageBlock(0); },
         true,
         {8, 0}},
        {"series 6, block 0 fails its CRC twice",
         card6,
         KdCommId::Read_KdC_6,
         AutoSend_Blocks,
         [](StationSimulator &s) { s.DamageBlock(0, 2); },
         false,
         {8, 0}},
        {"series 6, a punch block never comes",
         card6,
         KdCommId::Read_KdC_6,
         Punch_0_blocks,
         [](StationSimulator &s) { s.LoseBlock(6); },
         false,
         {0, 6}},
        {"series 15, the first of two punch blocks lost",
         card15(40),
         KdCommId::Read_KdC_CardX,
         CardX_AutoSend_Blocks,
         [](StationSimulator &s) { s.LoseBlock(4); },
         true,
         {8, 4}},
        {"series 15, its only punch block never comes",
         card15(20),
         KdCommId::Read_KdC_CardX,
         CardX_AutoSend_Blocks,
         [](StationSimulator &s) { s.LoseBlock(4); },
         false,
         {8}},
    };
    int number = 600000;
    for (const Row &row : rows) {
        const bool cardX = row.read == KdCommId::Read_KdC_CardX;
        const std::string done = cardX ? "EF" : "E1";
        const std::size_t transcript = station.Transcript().size();
        ClearEvents();
        auto card = row.card(++number);
        station.InsertCard(card);
        ASSERT_TRUE(WaitForReceive(cardX ? "E8" : "E6")) << row.name;
        // The fault is set between insertion and read, so that it hits the readout and not the
        // detection of the card.
        row.fault(station);
        Call(row.read, {Variant(row.blocks)});
        // The readout ends with the done code or with E7. The time limit lies one second beyond
        // the stall limit of the control, because a lost block is noticed only when that has run
        // out.
        ASSERT_TRUE(WaitFor([&] { return Completions(done) + Completions("E7") > 0; },
                            KdReadoutGuard::StallMilliseconds + 1000))
            << row.name;
        Settle();
        std::vector<int> requested;
        const std::string asked = "PC> " + done + " ";
        for (std::size_t entry = transcript; entry < station.Transcript().size(); ++entry)
            if (station.Transcript()[entry].rfind(asked, 0) == 0)
                requested.push_back(std::stoi(station.Transcript()[entry].substr(7, 2), nullptr, 16));
        EXPECT_EQ(requested, row.requested) << row.name;
        EXPECT_EQ(Completions(done), row.completes ? 1 : 0) << row.name;
        // The card is still in the station here, so an E7 at this point was raised by the control
        // to end the broken readout.
        EXPECT_EQ(Completions("E7"), row.completes ? 0 : 1) << row.name;
        if (row.completes) {
            EXPECT_EQ(Text(KdCommId::KdC_No), std::to_string(number)) << row.name;
            EXPECT_EQ(Text(KdCommId::KdC_SurName).substr(0, 8), "Korhonen") << row.name;
            EXPECT_EQ(Punch(KdCommId::KdC_PunchingCodeNumbers, 40), "70") << row.name;
        } else {
            EXPECT_EQ(Text(KdCommId::KdC_No), "") << row.name << ": no card number left for the host";
            EXPECT_EQ(Text(KdCommId::KdC_PunchingCounter), "") << row.name;
        }
        station.RemoveCard();
        // The events have not been cleared since the fault. Removing the card adds one E7, so a
        // broken readout comes to two and a completed one to one.
        ASSERT_TRUE(WaitFor([&] { return Completions("E7") == (row.completes ? 1 : 2); })) << row.name;
        ClearEvents();
        // The station must take the next card normally. This would fail if the control kept blocks
        // or a pending repeat request from the broken readout.
        ASSERT_TRUE(Read(row.card(++number), row.read, {Variant(row.blocks)}, done))
            << row.name << ": the next card";
        EXPECT_EQ(Text(KdCommId::KdC_No), std::to_string(number)) << row.name;
        station.RemoveCard();
        ASSERT_TRUE(WaitForReceive("E7")) << row.name;
    }
}
