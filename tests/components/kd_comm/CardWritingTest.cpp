/*
 * Runs the control's card-write calls against a simulated station and checks three things: the
 * queued commands, the frame on the line, and what the card holds when it is read back. A write
 * call builds its commands into slots from 1 upwards and sends the highest slot at once. Each
 * acknowledgement then releases the slot below, and the last one is reported as the receive event.
 * Tests that inspect the queue therefore silence the station first, while tests that read back
 * insert a card, write, wait for the completion code and then read. Refused writes, a closed port,
 * a pulled card and lost or damaged replies cover the ways a run can end early.
 */
#include "components/kd_comm/FrameFormat.h"
#include "platform/automation/AutomationError.h"
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/CardXModel.h"
#include "tools/kordane_station/StationWire.h"

#include <QDate>

#include <algorithm>
#include <functional>

namespace {

// Builds an expected command: the numbers become single bytes, then the text follows byte for byte
// without a terminator. Bytes({0xE4, 1, 7, 2}, "0315") gives eight bytes, the four numbers and
// four characters.
ByteArray Bytes(std::initializer_list<int> head, const std::string &text = {})
{
    ByteArray bytes;
    for (int value : head)
        bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Cuts or blank-fills to exactly the given length, as the fixed-width fields of a series-6 card
// need. Padded("Berg", 16) is "Berg" and twelve blanks; an empty text gives blanks throughout.
std::string Padded(const std::string &text, std::size_t length)
{
    std::string padded = text.substr(0, length);
    padded.resize(length, ' ');
    return padded;
}

// Automation dates count days from 30 December 1899, so 15 March 2001 becomes 36965.0.
Variant DateValue(int year, int month, int day)
{
    return Variant::FromDate(static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day))));
}

// Every field of a series-6 card, 17 writes.
struct Kd6Person
{
    Variant startNo{std::int32_t{123}};
    Variant className{"H21"};
    // Seventeen characters, one more than a 16-byte line write holds, so the final "n" falls into
    // the following write. The pulled-card test relies on this split.
    Variant surName{"Virtanen-Korhonen"};
    Variant firstName{"Anna-Maria Kaarina"};
    Variant country{"FIN"};
    Variant club{"Orienteering Club Vilkas of Tampere"};
    Variant userId{"U-77"};
    Variant mobilePhone{"+358401234567"};
    // 34 characters, so the address runs past two full lines of 16 into the last four-byte word of
    // its 36-byte field.
    Variant email{"anna.virtanen-korhonen@example.org"};
    Variant zip{"33100"};
    Variant city{"Tampere-Hervanta"};
    Variant street{"H\xE4meenkatu 12 B 4"};
    Variant sex{"F"};
    Variant dayOfBirth{"15.03.2001"};
};

class CardWriting : public StationFixture
{
protected:
    // The port is open and the event log empty when a test body starts, so events seen later come
    // from the test's own calls. OpenStation() reports success as -1, the automation value for
    // true.
    void SetUp() override
    {
        StationFixture::SetUp();
        ASSERT_EQ(OpenStation().ToLong(), -1);
        ClearEvents();
    }

    // Inserts the card and waits for the station's report of it.
    void Insert(const std::shared_ptr<SimulatedCard> &card)
    {
        // The code expected from an extended station depends on the card, E6 or E8, whereas a
        // legacy station reports 66 for either. The mode is read from the control's state, so the
        // station must have been opened in its current mode before this is called. A failed ASSERT
        // here leaves only this helper, not the calling test.
        const std::uint8_t code = card->InsertedCode();
        station.InsertCard(card);
        const bool legacy = !Control().State().stationExtended;
        ASSERT_TRUE(WaitForReceive(legacy ? "66" : code == 0xE6 ? "E6" : "E8"));
        ClearEvents();
    }

    Variant WriteKd6(const Kd6Person &person)
    {
        return Control().Write_Kd6(person.startNo, person.className, person.surName, person.firstName,
                                   person.country, person.club, person.userId, person.mobilePhone,
                                   person.email, person.zip, person.city, person.street, person.sex,
                                   person.dayOfBirth);
    }

    // Returns the pending commands in slot order without slot 0, which holds no write. The last
    // element is the one sent first. Slot 0 has to exist, since the copy starts one past the
    // beginning.
    std::vector<ByteArray> Queued() const
    {
        const std::vector<ByteArray> &queue = Control().State().cmdQueue;
        return std::vector<ByteArray>(queue.begin() + 1, queue.end());
    }

    // Gives the control a card series and number through its properties, with no card in the
    // station, so the series and number checks can be tested by themselves. User mode is off only
    // while the two values are set.
    void SetCard(const std::string &series, const std::string &number)
    {
        host.SetUserMode(false);
        host.SetProperty(0x68030061, Variant(series));
        host.SetProperty(KdCommId::KdC_No, Variant(number));
        host.SetUserMode(true);
    }

    // The const helpers need the fixture's non-const accessor. Casting const away is legal because
    // the test object itself is never created const.
    KdComm &Control() const { return const_cast<CardWriting *>(this)->StationFixture::Control(); }
    const KdCommProperties &Card() const { return Control().Properties(); }
};

// One write call and the complete queue it must leave, listed from slot 1 upwards, so the last
// entry is also the frame expected on the line.
struct QueueCase
{
    const char *name;
    std::function<Variant(KdComm &)> write;
    std::vector<ByteArray> queued;
};

} // namespace

TEST_F(CardWriting, TheWritesAreQueuedFromSlotOneAndTheHighestSlotIsSentFirst)
{
    // Without answers no acknowledgement takes a slot off the queue, so the whole list can still
    // be compared after the call.
    station.StaySilent(1000);
    // An omitted argument leaves its field on the card alone. An empty text is different: it
    // writes the field, as the blank day of birth shows with two words of four blanks.
    const Variant m = Variant::Missing();
    // Month and day sit in slot 1 and the year in slot 2, so the year goes out first. Three
    // spellings of the same date must all produce this pair.
    const std::vector<ByteArray> dayOfBirth{Bytes({0xE4, 1, 7, 2}, "0315"), Bytes({0xE4, 1, 7, 1}, "2001")};
    const QueueCase cases[] = {
        {"day of birth as eight digits",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, m, Variant("20010315")); },
         dayOfBirth},
        {"day of birth as a date text",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, m, Variant("15.03.2001")); },
         dayOfBirth},
        {"day of birth as a date value",
         [&](KdComm &k) {
             // The Variant's date type matters here: a plain integer in this argument is refused,
             // as the refusal table shows.
             return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, m, DateValue(2001, 3, 15));
         },
         dayOfBirth},
        {"a blank day of birth",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, m, Variant("")); },
         {Bytes({0xE4, 1, 7, 2}, "    "), Bytes({0xE4, 1, 7, 1}, "    ")}},
        {"first name and surname",
         [&](KdComm &k) { return k.Write_Kd6(m, m, Variant("Berg"), Variant("Anna")); },
         {Bytes({0xE4, 0, 5, 1}, "    "), Bytes({0xE4, 0, 5, 0}, "    "),
          Bytes({0xE2, 0, 4}, "    Anna        "), Bytes({0xE2, 0, 3}, Padded("Berg", 16))}},
        {"first name alone goes word by word upwards",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, Variant("Anna-Maria Kaarina")); },
         {Bytes({0xE4, 0, 5, 1}, "na  "), Bytes({0xE4, 0, 5, 0}, "aari"), Bytes({0xE4, 0, 4, 1}, "Anna"),
          Bytes({0xE4, 0, 4, 2}, "-Mar"), Bytes({0xE4, 0, 4, 3}, "ia K")}},
        {"club and country without a first name",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, Variant("FIN"), Variant("OK Vilkas")); },
         {Bytes({0xE2, 0, 7}, Padded("", 16)), Bytes({0xE2, 0, 6}, Padded("ilkas", 16)),
          Bytes({0xE4, 0, 5, 3}, "OK V"), Bytes({0xE4, 0, 5, 2}, "FIN ")}},
        {"sex as the text 1",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, Variant("1")); },
         {Bytes({0xE4, 1, 7, 0}, "0001")}},
        {"sex as a number",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, Variant(std::int16_t{1})); },
         {Bytes({0xE4, 1, 7, 0}, "0001")}},
        {"a long sex keeps four characters",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, Variant("Female")); },
         {Bytes({0xE4, 1, 7, 0}, "Fema")}},
        {"an empty sex",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, Variant("")); },
         {Bytes({0xE4, 1, 7, 0}, "0000")}},
        {"a start number text is rounded",
         [&](KdComm &k) { return k.Write_Kd6(Variant("12.6")); },
         {Bytes({0xE4, 0, 2, 2, 0, 0, 0, 13})}},
        {"a start number and a numeric class",
         [&](KdComm &k) { return k.Write_Kd6(Variant(std::int32_t{300}), Variant(std::int32_t{21})); },
         {Bytes({0xE4, 0, 2, 3}, "21  "), Bytes({0xE4, 0, 2, 2, 0, 0, 1, 0x2C})}},
        {"city and zip, city and no street",
         [&](KdComm &k) {
             return k.Write_Kd6(m, m, m, m, m, m, m, m, m, Variant("33100"), Variant("Tampere"));
         },
         {Bytes({0xE2, 1, 6}, "        33100   "), Bytes({0xE4, 1, 5, 3}, "ere "),
          Bytes({0xE4, 1, 5, 2}, "Tamp")}},
        {"zip alone",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, Variant("33100-99")); },
         {Bytes({0xE4, 1, 6, 3}, "0-99"), Bytes({0xE4, 1, 6, 2}, "3310")}},
        {"street alone",
         [&](KdComm &k) {
             return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, Variant("Katu 1234567 Talo AB"));
         },
         {Bytes({0xE4, 1, 5, 1}, "o AB"), Bytes({0xE4, 1, 5, 0}, " Tal"), Bytes({0xE4, 1, 4, 3}, "4567"),
          Bytes({0xE4, 1, 4, 2}, " 123"), Bytes({0xE4, 1, 4, 1}, "Katu")}},
        {"e-mail alone",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, Variant("a@b.fi")); },
         {Bytes({0xE4, 1, 4, 0}, "    "), Bytes({0xE2, 1, 3}, Padded("", 16)),
          Bytes({0xE2, 1, 2}, Padded("a@b.fi", 16))}},
    };
    // The rows share one control, so comparing the full queue also shows that a shorter row keeps
    // no slots from a longer one before it, for instance one sex word after the four slots of club
    // and country.
    for (const QueueCase &row : cases) {
        const Variant result = row.write(Control());
        EXPECT_TRUE(result == Variant(true)) << row.name;
        EXPECT_EQ(Queued(), row.queued) << row.name;
        // The highest slot must already be on the line when the call returns, framed but otherwise
        // unchanged.
        EXPECT_EQ(Control().State().lastFrame, FrameFormat::makeSendArray(row.queued.back())) << row.name;
    }
    EXPECT_TRUE(Errors().empty());
}

// Text for these cards is one run of fields, each followed by ';' and the first name leading,
// closed by two zero bytes and cut into four-byte pages. "Anna;Berg;" is 10 bytes, with the zeros
// 12, and so fills pages 8, 9 and 10. Page 8 takes slot 1, which means the last page is sent
// first.
TEST_F(CardWriting, CardXTextIsCutIntoPagesFromPageEight)
{
    station.StaySilent(1000);
    SetCard("1", "123456");
    EXPECT_TRUE(Control().Write_KdCardX(Variant("Berg"), Variant("Anna")) == Variant(true));
    EXPECT_EQ(Queued(), (std::vector<ByteArray>{Bytes({0xEA, 8}, "Anna"), Bytes({0xEA, 9}, ";Ber"),
                                                Bytes({0xEA, 10, 'g', ';', 0, 0})}));

    EXPECT_TRUE(Control().Write_KdCardX(Variant("Berg")) == Variant(true));
    EXPECT_EQ(Queued(), (std::vector<ByteArray>{Bytes({0xEA, 8}, ";Ber"), Bytes({0xEA, 9, 'g', ';', 0, 0})}))
        << "the ';' after the first name also without one";

    SetCard("4", "4123456");
    // Eleven fields have ten ';' between them, so 116 letters make 126 bytes. The two zero bytes
    // bring that to 128, which is 32 pages of four.
    EXPECT_TRUE(Control().Write_KdCardX(Variant(std::string(116, 'x'))) == Variant(true)) << "126 bytes";
    const std::vector<ByteArray> pages = Queued();
    ASSERT_EQ(pages.size(), 32u) << "the final ';' cut, two zero bytes: pages 8-39";
    EXPECT_EQ(pages.back(), Bytes({0xEA, 39, ';', ';', 0, 0}));

    SetCard("15", "123456");
    // The Latin-1 bytes C4 and E9 must reach the card as 8E and 82. Series-6 writes pass such
    // bytes through unchanged. The first ';' ends the first name and the second ends the omitted
    // surname.
    EXPECT_TRUE(Control().Write_KdCardX(Variant::Missing(), Variant("\xC4\xE9")) == Variant(true));
    EXPECT_EQ(Queued().front(), Bytes({0xEA, 8, 0x8E, 0x82, ';', ';'})) << "the card's code page";

    SetCard("4", "4123456");
    // Pair 2 lives in page 41, and both numbers go into that one page as 16-bit values, high byte
    // first. 0x0102 and 0x0304 make the byte order visible.
    EXPECT_TRUE(Control().Write_KdCardX_Bonus(2, 0x0102, 0x0304) == Variant(true));
    EXPECT_EQ(Control().State().lastFrame, FrameFormat::makeSendArray(Bytes({0xEA, 41, 1, 2, 3, 4})));
    EXPECT_TRUE(Control().State().bNur1malWrite);
    EXPECT_TRUE(Errors().empty());
}

// A refused call returns the number 0 of type Long instead of true. Some refusals also raise an
// error event and others are silent, so each row lists the exact errors expected, with an empty
// list meaning none.
TEST_F(CardWriting, RefusedWritesSendNothingAndLeaveTheQueueEmpty)
{
    struct RefusedCase
    {
        const char *name;
        std::string series, cardNo;
        std::function<Variant(KdComm &)> write;
        std::vector<std::string> errors;
    };
    const Variant m = Variant::Missing();
    // The lengths in the messages count the separators but not the closing ';': 4 + 1 + 20 gives
    // 25 for the two names, and 120 + 10 gives 130 for eleven fields. The value-pair rows stand
    // just outside 4000000-4999999, while the accepted calls elsewhere use 4123456.
    const RefusedCase cases[] = {
        {"day of birth xx",
         "",
         "",
         [&](KdComm &k) {
             // Both arguments are bad, yet only the date is reported. A start number that does not
             // convert is refused without an event, as the "abc" row shows on its own.
             return k.Write_Kd6(Variant("Nr 1"), m, m, m, m, m, m, m, m, m, m, m, m, Variant("xx"));
         },
         {"006 DayOfBirth??xx"}},
        {"day of birth 31.02.2001",
         "",
         "",
         [&](KdComm &k) { return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, m, Variant("31.02.2001")); },
         {"006 DayOfBirth??31.02.2001"}},
        {"day of birth as a number",
         "",
         "",
         [&](KdComm &k) {
             // An integer is not taken as a day count, although a date value holding a number of
             // days is accepted.
             return k.Write_Kd6(m, m, m, m, m, m, m, m, m, m, m, m, m, Variant(std::int32_t{5}));
         },
         {"006 DayOfBirth??5"}},
        {"a start number that does not convert",
         "",
         "",
         [&](KdComm &k) { return k.Write_Kd6(Variant("abc"), Variant("H21"), Variant("Berg")); },
         {}},
        {"a negative start number",
         "",
         "",
         [&](KdComm &k) { return k.Write_Kd6(Variant(std::int32_t{-1})); },
         {}},
        {"no field", "", "", [&](KdComm &k) { return k.Write_Kd6(); }, {}},
        {"no series-X card",
         "",
         "",
         [&](KdComm &k) { return k.Write_KdCardX(Variant("Berg")); },
         {"015 CardX missing"}},
        {"an unknown card series",
         "3",
         "12",
         [&](KdComm &k) { return k.Write_KdCardX(Variant("Berg")); },
         {"014 CardSeries:3"}},
        {"a club on a series-2 card",
         "2",
         "12",
         [&](KdComm &k) { return k.Write_KdCardX(Variant("Berg"), Variant("Anna"), m, Variant("OK")); },
         {"017 Write Card: only names expects"}},
        {"a year of birth on a series-6 card",
         "6",
         "12",
         [&](KdComm &k) {
             // The year is the eleventh argument. Series 2 and 6 take first name and surname here,
             // so a single further field is enough to refuse the call.
             return k.Write_KdCardX(Variant("Berg"), m, m, m, m, m, m, m, m, m, Variant("1984"));
         },
         {"017 Write Card: only names expects"}},
        {"names too long for a series-1 card",
         "1",
         "12",
         [&](KdComm &k) { return k.Write_KdCardX(Variant(std::string(20, 'b')), Variant("Anna")); },
         {"016 Write Card: 25 long than 24 characters"}},
        {"130 bytes on a series-15 card",
         "15",
         "12",
         [&](KdComm &k) { return k.Write_KdCardX(Variant(std::string(120, 's'))); },
         {"016 Write Card: 130 long than 126 characters"}},
        {"value pair on card 3999999",
         "4",
         "3999999",
         [&](KdComm &k) { return k.Write_KdCardX_Bonus(1, 1, 1); },
         {"014 CardSeries CardNo:3999999"}},
        {"value pair on card 5000000",
         "4",
         "5000000",
         [&](KdComm &k) { return k.Write_KdCardX_Bonus(4, 1, 1); },
         {"014 CardSeries CardNo:5000000"}},
    };
    for (const RefusedCase &row : cases) {
        SetCard(row.series, row.cardNo);
        // Puts a leftover command into slot 1. Without it the empty-queue check below would pass
        // even if a refused write never touched the queue.
        Control().makeCommandArray(1, 0xE4, 9, 9, Variant(std::uint8_t{9}));
        ClearEvents();
        // Taken right before the call, so an equal frame afterwards means that nothing went out in
        // between.
        const ByteArray frameBefore = Control().State().lastFrame;
        const Variant result = row.write(Control());
        EXPECT_TRUE(result.GetType() == Variant::Type::Long && result.ToLong() == 0) << row.name;
        EXPECT_EQ(Errors(), row.errors) << row.name;
        EXPECT_EQ(Control().State().QueueTop(), 0) << row.name;
        EXPECT_FALSE(Control().State().bNur1malWrite) << row.name;
        EXPECT_EQ(Control().State().lastFrame, frameBefore) << row.name << ": nothing sent";
    }
}

// The card is valid for value pairs, which leaves the index as the only reason to fail. A bad
// index throws an automation error and raises no error event, unlike a bad card number, which
// returns 0 and does raise one. 0 and 5 are the nearest values on either side of the range.
TEST_F(CardWriting, AValuePairOutsideOneToFourFailsWithoutSending)
{
    SetCard("4", "4123456");
    const ByteArray frameBefore = Control().State().lastFrame;
    for (std::uint8_t index : {0, 5}) {
        try {
            Call(KdCommId::Write_KdCardX_Bonus,
                 {Variant(index), Variant(std::int32_t{1}), Variant(std::int32_t{2})});
            ADD_FAILURE() << "value pair " << int(index) << " was accepted";
        } catch (const AutomationError &error) {
            EXPECT_EQ(error.Number(), AutomationError::SubscriptOutOfRange);
        }
    }
    EXPECT_EQ(Control().State().lastFrame, frameBefore);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CardWriting, AClosedPortReportsPortNotOpenAndTheWriteFails)
{
    // Closing comes before ClearEvents(), so only errors from the two write calls are counted.
    host.SetProperty(KdCommId::PortOpen, Variant(false));
    ClearEvents();
    const Variant result = Call(KdCommId::Write_Kd6, {Variant(std::int32_t{5})});
    EXPECT_TRUE(result.GetType() == Variant::Type::Long && result.ToLong() == 0);
    // Without an accepted card the second call would stop at the card number check and never get
    // as far as the closed port.
    SetCard("4", "4123456");
    const Variant bonus =
        Call(KdCommId::Write_KdCardX_Bonus,
             {Variant(std::uint8_t{1}), Variant(std::int32_t{1}), Variant(std::int32_t{2})});
    EXPECT_TRUE(bonus.GetType() == Variant::Type::Long && bonus.ToLong() == 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"021 PortNotOpen", "021 PortNotOpen"}));
    EXPECT_EQ(Control().State().QueueTop(), 0);
    EXPECT_FALSE(Control().State().bNur1malWrite);
    EXPECT_EQ(Control().State().cardWriteRun, CardWriteRun::None);
}

// Writes the full person, waits for the single completion, then reads the card back, once for each
// station protocol. The completion carries the code of slot 1, the last command sent, which is a
// word write: E4, or 64 in legacy mode.
TEST_F(CardWriting, EveryFieldOfASeries6CardReadsBackAsWritten)
{
    for (const bool extended : {true, false}) {
        SCOPED_TRACE(extended ? "extended" : "legacy");
        station.SetExtended(extended);
        // SetUp() opened the station before its mode was chosen here, so it is opened again for
        // the control to pick up the new mode.
        ASSERT_EQ(OpenStation().ToLong(), -1);
        auto card = std::make_shared<Card6Model>(500123);
        Insert(card);
        // The counter runs on from the first pass to the second, so only the difference is
        // compared with 17.
        const int takenBefore = station.CardWrites().WritesTaken();
        ASSERT_TRUE(WriteKd6(Kd6Person{}) == Variant(true));
        ASSERT_TRUE(WaitForReceive(extended ? "E4" : "64", 5000));
        EXPECT_EQ(station.CardWrites().WritesTaken() - takenBefore, 17);
        EXPECT_EQ(ReceivedCodes().size(), 1u) << "one completion, with the last acknowledgement";
        ASSERT_TRUE(Control().State().cardWriteRun == CardWriteRun::Ended);

        Call(KdCommId::Read_KdC_6, {Variant(AutoSend_Blocks)});
        ASSERT_TRUE(WaitForReceive(extended ? "E1" : "61"));
        EXPECT_EQ(Card().KdC_StartNo, "123");
        EXPECT_EQ(Card().KdC_Class, "H21 ");
        EXPECT_EQ(Card().KdC_SurName, Padded("Virtanen-Korhonen", 20));
        EXPECT_EQ(Card().KdC_FirstName, Padded("Anna-Maria Kaarina", 20));
        EXPECT_EQ(Card().KdC_Country, "FIN ");
        // The text has 35 characters and the field 36, hence the one trailing blank.
        EXPECT_EQ(Card().KdC_Club, "Orienteering Club Vilkas of Tampere ");
        EXPECT_EQ(Card().KdC_UID, Padded("U-77", 16));
        EXPECT_EQ(Card().KdC_PhoneMobile, Padded("+358401234567", 16));
        EXPECT_EQ(Card().KdC_Email, Padded("anna.virtanen-korhonen@example.org", 36));
        EXPECT_EQ(Card().KdC_Zip, Padded("33100", 8));
        EXPECT_EQ(Card().KdC_City, "Tampere-Hervanta");
        EXPECT_EQ(Card().KdC_Street, Padded("H\xE4meenkatu 12 B 4", 20)) << "no code-page conversion";
        // Sex is filled with zeros on the left to four characters, so "F" reads back as "000F" and
        // an empty value is written as "0000". Longer texts keep their first four characters.
        EXPECT_EQ(Card().KdC_Sex, "000F");
        EXPECT_EQ(Card().KdC_DayOfBirth, "15.03.2001");
        // The card has to be out, and its removal reported, before the next pass changes the mode
        // and inserts a new one.
        station.RemoveCard();
        ASSERT_TRUE(WaitForReceive(extended ? "E7" : "46"));
        ClearEvents();
    }
}

TEST_F(CardWriting, ClubAndCountryLeaveTheFirstNameAsItWas)
{
    auto card = std::make_shared<Card6Model>(500124);
    card->person.firstName = "Liisa-Maria Kaarina";
    card->person.club = "Old club";
    Insert(card);
    const Variant m = Variant::Missing();
    ASSERT_TRUE(Control().Write_Kd6(m, m, m, m, Variant("SWE"), Variant("IFK Lidingo")) == Variant(true));
    ASSERT_TRUE(WaitForReceive("E2")) << "the card gets club 21-36 last";
    Call(KdCommId::Read_KdC_6, {Variant(AutoSend_Blocks)});
    ASSERT_TRUE(WaitForReceive("E1"));
    EXPECT_EQ(Card().KdC_FirstName, Padded("Liisa-Maria Kaarina", 20));
    EXPECT_EQ(Card().KdC_Country, "SWE ");
    EXPECT_EQ(Card().KdC_Club, Padded("IFK Lidingo", 36));
}

// These cards keep delimited text, so values come back without blank padding, unlike the
// fixed-width fields of series 6. Both series accept all eleven fields.
TEST_F(CardWriting, ElevenFieldsOfASeriesXCardReadBackAsWritten)
{
    for (const int series : {Series4, Series15}) {
        SCOPED_TRACE(series);
        auto card = std::make_shared<CardXModel>(series, 4123456);
        Insert(card);
        const Variant written = Control().Write_KdCardX(
            Variant("Virtanen"), Variant("\xC4nne"), Variant("FIN"), Variant("OK Vilkas"),
            Variant("0401234567"), Variant("anna@example.org"), Variant(std::int32_t{33100}),
            Variant("Tampere"), Variant("H\xE4meenkatu 1"), Variant("N"), Variant(std::int16_t{1984}));
        ASSERT_TRUE(written == Variant(true));
        ASSERT_TRUE(WaitForReceive("EA"));
        Call(KdCommId::Read_KdC_CardX, {Variant(CardX_BlocksP)});
        ASSERT_TRUE(WaitForReceive("EF"));
        EXPECT_EQ(Card().KdC_FirstName, "\xC4nne") << "through the card's code page and back";
        EXPECT_EQ(Card().KdC_SurName, "Virtanen");
        EXPECT_EQ(Card().KdC_Sex, "N");
        EXPECT_EQ(Card().KdC_DayOfBirth, "1984") << "a number stands as its decimal text";
        EXPECT_EQ(Card().KdC_Club, "OK Vilkas");
        EXPECT_EQ(Card().KdC_Email, "anna@example.org");
        EXPECT_EQ(Card().KdC_PhoneMobile, "0401234567");
        EXPECT_EQ(Card().KdC_City, "Tampere");
        EXPECT_EQ(Card().KdC_Street, "H\xE4meenkatu 1");
        EXPECT_EQ(Card().KdC_Zip, "33100");
        EXPECT_EQ(Card().KdC_Country, "FIN");
        // Page 8 starts at byte 32 and the text with its separators is 90 bytes long, so the zeros
        // at bytes 122 and 123 still lie in the first 128-byte block.
        const QByteArray block0 = card->ReadBlock(0);
        if (series == Series4) {
            const int end = block0.indexOf("FIN;") + 4;
            EXPECT_EQ(block0.mid(end, 2), QByteArray(2, '\0')) << "two zero bytes follow the text";
        }
        station.RemoveCard();
        ASSERT_TRUE(WaitForReceive("E7"));
    }
}

TEST_F(CardWriting, AValuePairReadsBackFromItsPage)
{
    auto card = std::make_shared<CardXModel>(Series4, 4123456);
    // Distinct numbers in all four pairs let the checks at the end show that the neighbours of
    // pair 2 were left alone.
    card->courseValues = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    card->punches = {{31, CardTime{36000, 2, 0, 0, {}}}};
    Insert(card);
    ASSERT_TRUE(Control().Write_KdCardX_Bonus(2, 1234, 5678) == Variant(true));
    ASSERT_TRUE(WaitForReceive("EA"));
    EXPECT_EQ(station.CardWrites().WritesTaken(), 1);
    // Page 41 times four bytes is card byte 164, which is offset 36 in the second 128-byte block.
    // 1234 is 04D2 and 5678 is 162E.
    EXPECT_EQ(card->ReadBlock(1).mid(164 - 128, 4), QByteArray::fromHex("04D2162E")) << "card bytes 164-167";
    Call(KdCommId::Read_KdC_CardX, {Variant(CardX_Punch_BlocksP)});
    ASSERT_TRUE(WaitForReceive("EF"));
    EXPECT_EQ(Card().KdC_CourseValue[1], "1");
    EXPECT_EQ(Card().KdC_CourseValue[2], "1234");
    EXPECT_EQ(Card().KdC_PerformanceValue[2], "5678");
    EXPECT_EQ(Card().KdC_CourseValue[3], "5");
}

TEST_F(CardWriting, ACardPulledAfterThreeWritesKeepsExactlyThoseWrites)
{
    auto card = std::make_shared<Card6Model>(500125);
    card->person.surName = "Original";
    card->person.city = "Turku";
    Insert(card);
    // The highest slots go first, so the three writes that reach the card are start number, class
    // and surname 1-16.
    station.CardWrites().PullCardAfterWrites(3);
    // True only says that the run was started. Losing the card later shows up as an event, not in
    // this result.
    ASSERT_TRUE(WriteKd6(Kd6Person{}) == Variant(true));
    ASSERT_TRUE(WaitForReceive("E7"));
    // Leaves time for a stray write code to arrive before the event list is compared.
    Settle(100);
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"E7"}) << "no write code";
    EXPECT_EQ(station.CardWrites().WritesTaken(), 3);
    EXPECT_EQ(Control().State().QueueTop(), 0);
    EXPECT_EQ(card->WrittenBytes(), 4u + 4u + 16u) << "start number, class, surname 1-16";

    Call(KdCommId::GetTime);
    ASSERT_TRUE(WaitForReceive("F7")) << "the next command works";
    // The same card object goes back in, so the read shows what the interrupted run left on it.
    Insert(card);
    Call(KdCommId::Read_KdC_6, {Variant(AutoSend_Blocks)});
    ASSERT_TRUE(WaitForReceive("E1"));
    EXPECT_EQ(Card().KdC_StartNo, "123");
    EXPECT_EQ(Card().KdC_Class, "H21 ");
    EXPECT_EQ(Card().KdC_SurName, Padded("Virtanen-Korhone", 20)) << "surname 17-20 was the fourth write";
    // The city belongs to a write that was never sent, so the old value must still be there.
    EXPECT_EQ(Card().KdC_City, Padded("Turku", 16));
}

// Each row stops a run in a different way and then sends an acknowledgement that would have
// continued it. It must neither report a completion nor release another queued write.
TEST_F(CardWriting, AnAcknowledgementAfterTheRunEndedEarlyCompletesNothing)
{
    // beforeWriting prepares the station's behaviour, endRun stops the run once the first write is
    // out, and ended is the receive code or error text that proves it stopped. An empty text means
    // there is nothing to wait for.
    struct EndCase
    {
        const char *name;
        std::function<void()> beforeWriting;
        std::function<void()> endRun;
        std::string ended;
    };
    const EndCase cases[] = {
        {"third NAK", [&] { station.AnswerWithNak(3); }, [] {}, "001 NAK!"},
        {"card out", [&] { station.StaySilent(1); }, [&] { station.RemoveCard(); }, "E7"},
        {"another command", [&] { station.StaySilent(1); }, [&] { Call(KdCommId::GetTime); }, "F7"},
        {"port closed and opened again", [&] { station.StaySilent(1); },
         [&] {
             host.SetProperty(KdCommId::PortOpen, Variant(false));
             host.SetProperty(KdCommId::PortOpen, Variant(true));
         },
         ""},
    };
    const QByteArray lateAck = StationWire::ExtendedReply(0xE4, QByteArray::fromHex("001F"));
    for (const EndCase &row : cases) {
        auto card = std::make_shared<Card6Model>(500126);
        Insert(card);
        row.beforeWriting();
        ASSERT_TRUE(WriteKd6(Kd6Person{}) == Variant(true)) << row.name;
        Settle();
        row.endRun();
        // A third NAK shows up as an error and the other endings as receive codes, so both lists
        // are searched for the same text.
        ASSERT_TRUE(WaitFor([&] {
            const auto codes = ReceivedCodes();
            const auto errors = Errors();
            return row.ended.empty() || std::find(codes.begin(), codes.end(), row.ended) != codes.end() ||
                   std::find(errors.begin(), errors.end(), row.ended) != errors.end();
        })) << row.name;
        // Counted after the run has ended and before the late reply, so any further command must
        // have been triggered by that reply.
        const std::size_t commands = station.CommandCodes().size();
        station.SendRaw(lateAck);
        Settle(100);
        const auto codes = ReceivedCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "E4"), 0) << row.name;
        EXPECT_EQ(station.CommandCodes().size(), commands) << row.name << ": no queued write left later";
        EXPECT_EQ(Control().State().QueueTop(), 0) << row.name;
        // In the card-out row the card is already gone, so this only settles and does not wait for
        // a removal code.
        station.RemoveCard();
        Settle();
        ClearEvents();
    }
}

// Both names together make four writes, so the running total is 4 after the first call and 8 after
// the second. Writes answered with NAK are not counted as taken.
TEST_F(CardWriting, AckFaultsOnTheLine)
{
    const Variant m = Variant::Missing();
    const auto writeNames = [&] { return Control().Write_Kd6(m, m, Variant("Berg"), Variant("Anna")); };
    auto card = std::make_shared<Card6Model>(500127);
    Insert(card);

    station.AnswerWithNak(2);
    ASSERT_TRUE(writeNames() == Variant(true));
    EXPECT_TRUE(WaitForReceive("E4")) << "two NAKs: the write is sent again";
    EXPECT_EQ(station.CardWrites().WritesTaken(), 4);
    EXPECT_TRUE(Errors().empty());

    station.DamageNextCrc();
    ASSERT_TRUE(writeNames() == Variant(true));
    EXPECT_TRUE(WaitForReceive("E4")) << "a dropped acknowledgement still sends the next write";
    EXPECT_EQ(station.CardWrites().WritesTaken(), 8);

    ClearEvents();
    // The station performs the write but its answer never arrives. Unlike a damaged reply, which
    // still moves the queue on, silence leaves the run standing.
    station.CardWrites().LoseAcks(1);
    ASSERT_TRUE(writeNames() == Variant(true));
    Settle(150);
    EXPECT_TRUE(ReceivedCodes().empty()) << "the run waits for the lost acknowledgement";
    EXPECT_EQ(station.CardWrites().WritesTaken(), 9);
    // A new command discards what is left of the waiting run, so the total stays at 9, the single
    // write whose answer was lost.
    Call(KdCommId::GetTime);
    EXPECT_TRUE(WaitForReceive("F7"));
    Settle();
    EXPECT_EQ(station.CardWrites().WritesTaken(), 9) << "the rest of the run was dropped";
}
