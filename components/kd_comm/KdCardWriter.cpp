/*
 * Turns personal data or bonus values into write commands for the card in the station and starts
 * sending them. Write_Kd6 addresses the card by block, line and 4-byte word, Write_KdCardX by
 * 4-byte page; both collect commands in m_writes, which SendQueued appends to the shared cmdQueue
 * before sending the last one. Because the highest slot goes out first, commands leave in the
 * reverse of the order in which they are queued. Write_KdCardX_Bonus bypasses the queue with a
 * single command. A started write returns true; Fail empties the queue and returns 0.
 */
#include "components/kd_comm/KdCardWriter.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "platform/automation/AutomationError.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t NameBlock = 0;
constexpr std::uint8_t PersonalBlock = 1;
constexpr std::uint8_t PageWrite = 0xEA;
constexpr std::uint8_t FirstTextPage = 8;
constexpr std::uint8_t LastPageBeforeValues = 39;
constexpr int PageLength = 4;
constexpr std::size_t DayOfBirthLength = 8;
constexpr std::size_t SexLength = 4;
constexpr double LowestBonusCard = 4000000;
constexpr double HighestBonusCard = 4999999;

using KdConversions::TextOf;

// Text that does not convert counts as 0, which Write_KdCardX reports as a missing card and
// Write_KdCardX_Bonus rejects as outside its card range.
double NumberOf(const std::string &text)
{
    try {
        return Variant(text).ToDouble();
    } catch (const AutomationError &) {
        return 0;
    }
}

// The bytes of a text argument; a number stands as its decimal text.
ByteArray TextBytes(const Variant &value)
{
    if (value.IsNumeric() && value.GetType() != Variant::Type::Boolean)
        return KdConversions::toBytes(Variant(value.ToString()));
    return KdConversions::toBytes(value);
}

// Characters first to last (from 1) of a field.
ByteArray Characters(const ByteArray &field, int first, int last)
{
    // There is no bounds check, so the field must hold at least last bytes; callers pass padded
    // fields or the eight date digits. Characters 5 to 8 of "19900307" are "0307".
    return ByteArray(field.begin() + first - 1, field.begin() + last);
}

ByteArray Joined(std::initializer_list<ByteArray> parts)
{
    ByteArray joined;
    for (const ByteArray &part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// An argument that is not given yields no value rather than blanks, so its words on the card stay
// untouched. Callers cut fixed positions out of the result and rely on the full length.
std::optional<ByteArray> PaddedText(const Variant &value, std::size_t length)
{
    if (!value.IsGiven())
        return std::nullopt;
    return KdConversions::padBytes(TextBytes(value), length);
}

// The sex right-aligned in four characters, filled with '0' on the left; longer texts keep their
// first four characters.
ByteArray SexBytes(const Variant &value)
{
    ByteArray text = TextBytes(value);
    // Cutting comes first because the fill count below is unsigned and would wrap for a text
    // longer than four. "M" becomes "000M" and "female" becomes "fema".
    text.resize(std::min(text.size(), SexLength));
    text.insert(text.begin(), SexLength - text.size(), '0');
    return text;
}

bool IsBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char character) { return character == ' '; });
}

std::optional<std::string> DateDigits(const QDate &date)
{
    // The year range keeps the result at exactly eight digits, which QueueDayOfBirth cuts into two
    // words.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return date.toString("yyyyMMdd").toStdString();
}

// "YYYYMMDD" of a date value or a date text (d.M.yyyy); eight characters without '.' stand as they
// are and a blank text is eight blanks.
std::optional<std::string> DayOfBirthText(const Variant &value)
{
    // Date values count days from 30 December 1899 and floor drops the time of day: 2.75 gives 1
    // January 1900, "19000101".
    if (value.GetType() == Variant::Type::Date)
        return DateDigits(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value.ToDouble()))));
    if (value.GetType() != Variant::Type::String)
        return std::nullopt;
    const std::string &text = value.StringValue();
    // The check for '.' matters because "7.3.1990" also has eight characters; it must be parsed
    // into "19900307" and not be taken as it stands.
    if (text.size() == DayOfBirthLength && text.find('.') == std::string::npos)
        return text;
    // An empty text also counts as blank here, so it overwrites the stored date with blanks
    // instead of failing.
    if (IsBlank(text))
        return std::string(DayOfBirthLength, ' ');
    return DateDigits(QDate::fromString(QString::fromLatin1(text.c_str()).trimmed(), "d.M.yyyy"));
}

// The start number as four big-endian bytes: a text by its value rounded to a whole number, any
// value that is neither text nor number as 0.
std::optional<ByteArray> StartNumberBytes(const Variant &value)
{
    // Starting from 0 covers the values that are neither text nor number, Booleans included. The
    // text "1234" ends up as the bytes 00 00 04 D2.
    Variant number(std::int32_t{0});
    if (value.GetType() == Variant::Type::String) {
        try {
            number = Variant(std::nearbyint(value.ToDouble()));
        } catch (const AutomationError &) {
            return std::nullopt;
        }
    } else if (value.IsNumeric() && value.GetType() != Variant::Type::Boolean) {
        number = value;
    }
    ByteArray bytes;
    if (!KdConversions::NumToBin(number, 4, bytes))
        return std::nullopt;
    return bytes;
}

struct CardXLimits
{
    // When false, only the first name and surname may be given.
    bool allFields;
    // Counted before the closing ';' is added. With 126 characters the text fills at most 32
    // pages, 8 to 39, and so ends just below the value pages.
    std::size_t longestText;
};

std::optional<CardXLimits> LimitsOf(int series)
{
    switch (series) {
    case Series2:
        return CardXLimits{false, 96};
    case Series1:
    case Series6:
        return CardXLimits{false, 24};
    case Series4:
    case Series15:
        return CardXLimits{true, 126};
    default:
        return std::nullopt;
    }
}

} // namespace

bool KdCardWriter::IsWriteCode(std::uint8_t code)
{
    return code == 0xE2 || code == 0xE4 || code == PageWrite || code == 'b' || code == 'd';
}

// Series-6 cards.

Variant KdCardWriter::Write_Kd6(const Kd6Fields &fields)
{
    KdCommState &state = m_control.m_state;
    const bool extended = m_control.IsExtended();
    // Both codes must be set before anything is queued, since Line and Word put them at the front
    // of each command.
    m_lineCode = extended ? 0xE2 : 'b';
    m_wordCode = extended ? 0xE4 : 'd';
    state.bNur1malWrite = false;
    state.EmptyQueue();
    // Queued first, the date of birth goes out last. An unreadable date ends the call before
    // anything has been sent.
    if (fields.dayOfBirth.IsGiven() && !QueueDayOfBirth(fields.dayOfBirth))
        return FailWith(KdCommError::InvalidDayOfBirth, "DayOfBirth??" + TextOf(fields.dayOfBirth));
    QueuePersonalBlock(fields);
    QueueNameBlock(fields);
    if (fields.startNo.IsGiven()) {
        const std::optional<ByteArray> startNo = StartNumberBytes(fields.startNo);
        // A start number that cannot be turned into four bytes ends the write with 0 and raises no
        // error, unlike a bad date of birth.
        if (!startNo)
            return Fail();
        Word(NameBlock, 2, 2, *startNo);
    }
    return SendQueued();
}

bool KdCardWriter::QueueDayOfBirth(const Variant &value)
{
    const std::optional<std::string> digits = DayOfBirthText(value);
    if (!digits)
        return false;
    const ByteArray bytes(digits->begin(), digits->end());
    // Month and day go to word 2 and the year to word 1: "19900307" is queued as "0307", then
    // "1990". Sex has word 0 of the same line, so separate word writes let either be changed
    // alone.
    Word(PersonalBlock, 7, 2, Characters(bytes, 5, 8));
    Word(PersonalBlock, 7, 1, Characters(bytes, 1, 4));
    return true;
}

void KdCardWriter::QueuePersonalBlock(const Kd6Fields &fields)
{
    if (fields.sex.IsGiven())
        Word(PersonalBlock, 7, 0, SexBytes(fields.sex));
    const Field city = PaddedText(fields.city, 16);
    const Field zip = PaddedText(fields.zip, 8);
    const Field street = PaddedText(fields.street, 20);
    const Field email = PaddedText(fields.email, 36);
    QueueLine(PersonalBlock, 6, {{{&city, 9}, {&city, 13}, {&zip, 1}, {&zip, 5}}});
    QueueLine(PersonalBlock, 5, {{{&street, 13}, {&street, 17}, {&city, 1}, {&city, 5}}});
    QueueLine(PersonalBlock, 4, {{{&email, 33}, {&street, 1}, {&street, 5}, {&street, 9}}});
    if (email) {
        Line(PersonalBlock, 3, Characters(*email, 17, 32));
        Line(PersonalBlock, 2, Characters(*email, 1, 16));
    }
    if (const Field mobilePhone = PaddedText(fields.mobilePhone, 16))
        Line(PersonalBlock, 1, *mobilePhone);
    if (const Field userId = PaddedText(fields.userId, 16))
        Line(PersonalBlock, 0, *userId);
}

void KdCardWriter::QueueNameBlock(const Kd6Fields &fields)
{
    const Field club = PaddedText(fields.club, 36);
    const Field firstName = PaddedText(fields.firstName, 20);
    const Field country = PaddedText(fields.country, 4);
    const Field surName = PaddedText(fields.surName, 20);
    if (club) {
        Line(NameBlock, 7, Characters(*club, 21, 36));
        Line(NameBlock, 6, Characters(*club, 5, 20));
    }
    QueueLine(NameBlock, 5, {{{&firstName, 13}, {&firstName, 17}, {&country, 1}, {&club, 1}}});
    // Words queued singly here run from 0 to 3 and therefore go out from 3 to 0, the opposite of
    // the other mixed lines.
    QueueLine(NameBlock, 4, {{{&surName, 17}, {&firstName, 1}, {&firstName, 5}, {&firstName, 9}}}, true);
    if (surName)
        Line(NameBlock, 3, Characters(*surName, 1, 16));
    if (const Field className = PaddedText(fields.className, 4))
        Word(NameBlock, 2, 3, *className);
}

void KdCardWriter::QueueLine(std::uint8_t block, std::uint8_t line, const LineLayout &words,
                             bool ascendingWords)
{
    // Dereferences the field's optional, so it may be called only after has_value has been
    // checked.
    const auto wordBytes = [](const WordSource &source) {
        return Characters(**source.field, source.firstCharacter, source.firstCharacter + PageLength - 1);
    };
    if (std::all_of(words.begin(), words.end(),
                    [](const WordSource &source) { return source.field->has_value(); })) {
        Line(block, line,
             Joined({wordBytes(words[0]), wordBytes(words[1]), wordBytes(words[2]), wordBytes(words[3])}));
        return;
    }
    for (int step = 0; step < 4; ++step) {
        const int word = ascendingWords ? step : 3 - step;
        const WordSource &source = words[static_cast<std::size_t>(word)];
        if (source.field->has_value())
            Word(block, line, static_cast<std::uint8_t>(word), wordBytes(source));
    }
}

void KdCardWriter::Line(std::uint8_t block, std::uint8_t line, const ByteArray &data)
{
    m_writes.push_back(Joined({{m_lineCode, block, line}, data}));
}

void KdCardWriter::Word(std::uint8_t block, std::uint8_t line, std::uint8_t word, const ByteArray &data)
{
    m_writes.push_back(Joined({{m_wordCode, block, line, word}, data}));
}

// Series-X cards.

Variant KdCardWriter::Write_KdCardX(const CardXFields &fields)
{
    KdCommState &state = m_control.m_state;
    state.bNur1malWrite = false;
    state.EmptyQueue();
    // KdCardXReadout fills this property from block 0 of the card, so a readout normally comes
    // before the write.
    const int series = static_cast<int>(NumberOf(m_control.m_properties.KdC_SeriesCardX));
    if (series == 0)
        return FailWith(KdCommError::CardXMissing, "CardX missing");
    const std::optional<CardXLimits> limits = LimitsOf(series);
    if (!limits)
        return FailWith(KdCommError::WrongCardSeries, "CardSeries:" + std::to_string(series));
    std::optional<ByteArray> text = CardXText(fields, series);
    if (!text)
        return FailWith(KdCommError::OnlyNamesExpected, "Write Card: only names expects");
    if (text->size() > limits->longestText)
        return FailWith(KdCommError::CardTextTooLong,
                        "Write Card: " + std::to_string(text->size()) + " long than " +
                            std::to_string(limits->longestText) + " characters");
    // SplitText applies reConvertPrint under the same condition when reading; the two must stay in
    // step or names change between writing and reading.
    if (!state.codePageDiffers)
        *text = KdConversions::toCardCodePage(*text);
    // The closing ';' ends the last field, but a text that already has the longest length loses it
    // again in the resize.
    text->push_back(';');
    text->resize(std::min(text->size(), limits->longestText));
    // With a complete field list the readout finds these two bytes right after the closing ';', as
    // the start of its twelfth part.
    if (series == Series4)
        text->insert(text->end(), 2, 0);
    QueuePages(*text);
    return SendQueued();
}

// The fields joined by ';': the names on every series, the other nine only on series 4 and 15;
// empty when another series is given more than the names.
std::optional<ByteArray> KdCardWriter::CardXText(const CardXFields &fields, int series)
{
    ByteArray text;
    const auto append = [&text](const Variant &value) {
        if (value.IsGiven()) {
            const ByteArray bytes = TextBytes(value);
            text.insert(text.end(), bytes.begin(), bytes.end());
        }
    };
    append(fields.firstName);
    // Separators are written even for fields not given, because the readout finds fields by
    // position. The full list has ten, and the closing one makes eleven, so SplitText returns
    // twelve parts.
    text.push_back(';');
    append(fields.surName);
    const Variant *details[] = {&fields.sex,    &fields.yearOfBirth, &fields.club,
                                &fields.email,  &fields.mobilePhone, &fields.city,
                                &fields.street, &fields.zip,         &fields.country};
    // Dereferenced without a check: the series must already have passed LimitsOf, as it has in
    // Write_KdCardX.
    if (!LimitsOf(series)->allFields) {
        if (std::any_of(std::begin(details), std::end(details),
                        [](const Variant *value) { return value->IsGiven(); }))
            return std::nullopt;
        return text;
    }
    for (const Variant *value : details) {
        text.push_back(';');
        append(*value);
    }
    return text;
}

void KdCardWriter::QueuePages(const ByteArray &text)
{
    // Ten bytes become pages 8, 9 and 10, the last filled with two zeros. Page 10 is sent first
    // and page 8 last.
    for (std::size_t start = 0; start < text.size(); start += PageLength) {
        ByteArray page(text.begin() + static_cast<std::ptrdiff_t>(start),
                       text.begin() + static_cast<std::ptrdiff_t>(std::min(start + PageLength, text.size())));
        page.resize(PageLength, 0);
        m_writes.push_back(
            Joined({{PageWrite, static_cast<std::uint8_t>(FirstTextPage + start / PageLength)}, page}));
    }
}

Variant KdCardWriter::Write_KdCardX_Bonus(std::uint8_t indexYear, std::int32_t courseValue,
                                          std::int32_t performanceValue)
{
    // Pages outside 40-43 hold the personal text and the punches.
    if (indexYear < 1 || indexYear > 4)
        throw AutomationError(AutomationError::SubscriptOutOfRange, "Subscript out of range");
    KdCommState &state = m_control.m_state;
    // Set only for this single command; the queued writes and Fail set it to false.
    state.bNur1malWrite = true;
    state.EmptyQueue();
    const std::string &cardNo = m_control.m_properties.KdC_No;
    const double number = NumberOf(cardNo);
    if (number < LowestBonusCard || number > HighestBonusCard)
        return FailWith(KdCommError::WrongCardSeries, "CardSeries CardNo:" + cardNo);
    // Each value is sent as two bytes, high byte first: 300 becomes 01 2C. Bits above the lowest
    // 16 are dropped.
    const auto high = [](std::int32_t value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); };
    const auto low = [](std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); };
    // Index 1 addresses page 40 and index 4 page 43. Page 40 starts at byte 160 of the card, where
    // KdCardXReadout reads the first pair of values.
    return Send({PageWrite, static_cast<std::uint8_t>(LastPageBeforeValues + indexYear), high(courseValue),
                 low(courseValue), high(performanceValue), low(performanceValue)});
}

// Sending.

Variant KdCardWriter::SendQueued()
{
    // With no argument given there is nothing to write, and the call returns 0 without an error.
    if (m_writes.empty())
        return Fail();
    std::vector<ByteArray> &queue = m_control.m_state.cmdQueue;
    queue.insert(queue.end(), m_writes.begin(), m_writes.end());
    return Send(queue.back());
}

Variant KdCardWriter::Send(const ByteArray &command)
{
    // A closed port makes Command report "021" and drop the queue: nothing went out.
    const bool portOpen = m_control.m_port.PortOpen();
    m_control.m_readoutGuard.Stop();
    m_control.Command(Variant(command));
    if (!portOpen)
        return Variant(std::int32_t{0});
    // Marked as running only when the port was open, so a command that never left does not count
    // as a write in progress.
    m_control.m_state.cardWriteRun = CardWriteRun::Running;
    return Variant(true);
}

Variant KdCardWriter::Fail()
{
    KdCommState &state = m_control.m_state;
    state.bNur1malWrite = false;
    state.EmptyQueue();
    return Variant(std::int32_t{0});
}

Variant KdCardWriter::FailWith(const char *number, const std::string &description)
{
    // The flag and queue are reset before the error is raised, so whoever handles it finds no
    // leftover commands.
    Fail();
    m_control.RaiseError(number, description);
    return Variant(std::int32_t{0});
}
