/*
 * Lays out a card's whole 1024-byte image from the model's fields and cuts the requested 128-byte
 * block out of it. Memory() fills the header, then the personal text, then the punches, at offsets
 * that PunchArea() and TextLength() choose by series. The image is built anew for each Block()
 * call, so a changed field shows in the next read without any refresh.
 */
#include "tools/kordane_station/CardXModel.h"

namespace {

constexpr int CardBytes = 8 * SimulatedCard::BlockLength;
constexpr int TextStart = 32;

QByteArray RecordOrEmpty(int code, const std::optional<CardTime> &time)
{
    return time ? SimulatedCard::Record(code, *time) : SimulatedCard::EmptyRecord();
}

} // namespace

QByteArray CardXModel::NumberBytes() const
{
    // The number takes three bytes behind the series, high byte first: series 6 with number
    // 8000000 (0x7A1200) gives 06 7A 12 00.
    QByteArray bytes;
    bytes.append(static_cast<char>(m_series));
    bytes.append(static_cast<char>(m_number >> 16));
    bytes.append(static_cast<char>((m_number >> 8) & 0xFF));
    bytes.append(static_cast<char>(m_number & 0xFF));
    return bytes;
}

// Keep in step with TextLength(): the text starts at byte 32, so 24 bytes of it end at 56 and 104
// end at 136. In series 4, 128 bytes of text end at 160 and 16 bytes of course values follow,
// hence 176.
int CardXModel::PunchArea() const
{
    switch (m_series) {
    case 2:
        return 136;
    case 1:
    case 6:
        return 56;
    case 4:
        return 176;
    default:
        return 4 * BlockLength;
    }
}

int CardXModel::TextLength() const
{
    switch (m_series) {
    case 1:
    case 6:
        return 24;
    case 2:
        return 104;
    default:
        return 128;
    }
}

std::string CardXModel::PersonalText() const
{
    std::string text = person.firstName + ";" + person.surName + ";";
    if (m_series == 4 || m_series == 15) {
        for (const std::string *field : {&person.sex, &person.dayOfBirth, &person.club, &person.email,
                                         &person.phoneMobile, &person.city, &person.street, &person.zip,
                                         &person.country})
            text += *field + ";";
        text += "AB;";
    }
    return text;
}

QByteArray CardXModel::DatedRecord(const CardPunch &punch) const
{
    const QDate date = punch.time.date;
    const bool afternoon = punch.time.secondsOfDay >= 43200;
    const int halfDaySeconds = punch.time.secondsOfDay - (afternoon ? 43200 : 0);
    // Station number, year and month straddle byte borders. Station 31 on the morning of 15 June
    // 2018 has year bits 2 and month 6, which gives 00 07 C9 9E after the code; in the afternoon
    // the last byte is 9F.
    const int year = (date.year() - 2000) & 0x0F;
    const int month = date.month();
    QByteArray record;
    record.append(static_cast<char>(punch.code & 0xFF));
    record.append(static_cast<char>((stationNumber >> 10) & 0xFF));
    record.append(static_cast<char>((stationNumber >> 2) & 0xFF));
    record.append(static_cast<char>((stationNumber & 0x03) << 6 | year << 2 | (month >> 2)));
    record.append(static_cast<char>((month & 0x03) << 6 | date.day() << 1 | (afternoon ? 1 : 0)));
    record.append(static_cast<char>(halfDaySeconds >> 8));
    record.append(static_cast<char>(halfDaySeconds & 0xFF));
    record.append(static_cast<char>(punch.time.subSecond));
    return record;
}

QByteArray CardXModel::Memory() const
{
    QByteArray memory(CardBytes, '\xFF');
    Put(memory, 0, QByteArray(TextStart, '\0'));
    Put(memory, 8, RecordOrEmpty(0, check));
    Put(memory, 12, RecordOrEmpty(0, start));
    Put(memory, 16, RecordOrEmpty(finishCode, finish));
    // A dated record is as long as two plain ones and counts twice, so five series 6 punches store
    // 10.
    const std::size_t counted = m_series == 6 ? punches.size() * 2 : punches.size();
    memory[22] = static_cast<char>(counted);
    Put(memory, 24, NumberBytes());
    memory[28] = static_cast<char>(timeToLive[0]);
    memory[29] = static_cast<char>(timeToLive[1]);
    PutText(memory, TextStart, TextLength(), PersonalText());
    if (m_series == 4)
        for (std::size_t value = 0; value < courseValues.size(); ++value) {
            const int offset = 160 + 4 * static_cast<int>(value);
            for (int part = 0; part < 2; ++part) {
                const int number = part == 0 ? courseValues[value].first : courseValues[value].second;
                memory[offset + 2 * part] = static_cast<char>(number >> 8);
                memory[offset + 2 * part + 1] = static_cast<char>(number & 0xFF);
            }
        }
    int offset = PunchArea();
    for (const CardPunch &punch : punches) {
        const QByteArray record = m_series == 6 ? DatedRecord(punch) : Record(punch.code, punch.time);
        // Stops before a record that would run past the image, which must stay at 1024 bytes;
        // series 15 has room for 512 / 4 = 128 punches.
        if (offset + record.size() > CardBytes)
            break;
        Put(memory, offset, record);
        offset += static_cast<int>(record.size());
    }
    return memory;
}

QByteArray CardXModel::Block(int number) const
{
    return Memory().mid(number * BlockLength, BlockLength);
}

std::vector<int> CardXModel::AutoSendBlocks() const
{
    std::vector<int> blocks{0, 1};
    // A punch block is sent only when the blocks before it are full: 32 punches need block 4
    // alone, the 33rd adds block 5.
    if (m_series == 15)
        for (int block = 4; block < 8 && static_cast<std::size_t>((block - 4) * 32) < punches.size(); ++block)
            blocks.push_back(block);
    return blocks;
}
