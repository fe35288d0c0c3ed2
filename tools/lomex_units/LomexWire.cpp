/*
 * Encodes badges, clock times and counters into the bytes that three kinds of unit send. The
 * reading unit's frame is masked as a whole; recorder frames are put together from RecorderHead, a
 * body and RecorderTail, which pads and adds the checksum; ZNK2 records are text that ends in
 * Znk2Record. Lengths are fixed, so missing punches and counters are filled with zeros and the
 * order of the append calls determines where each field lies. The functions keep no state between
 * calls.
 */
#include "tools/lomex_units/LomexWire.h"

#include <cstdio>

namespace LomexWire {

namespace {

// Writes the low byte first and drops what does not fit in count bytes: 300 in two bytes becomes
// 2C 01.
void AppendLittleEndian(QByteArray &bytes, std::uint64_t value, int count)
{
    for (int index = 0; index < count; ++index)
        bytes.append(static_cast<char>((value >> (8 * index)) & 0xFF));
}

void AppendPunches(QByteArray &bytes, const Badge &badge)
{
    // Writes 50 slots of three bytes, 150 in all, whatever the badge holds; punches after the
    // fiftieth are left out.
    for (int index = 0; index < Punches; ++index) {
        const Punch punch = index < static_cast<int>(badge.punches.size()) ? badge.punches[static_cast<std::size_t>(index)]
                                                                           : Punch{};
        bytes.append(static_cast<char>(punch.code));
        AppendLittleEndian(bytes, static_cast<std::uint64_t>(punch.time), 2);
    }
}

void AppendRecorderTime(QByteArray &bytes, const QDateTime &time)
{
    for (int value : {time.date().year() % 100, time.date().month(), time.date().day(), time.time().hour(),
                      time.time().minute(), time.time().second()})
        bytes.append(static_cast<char>(value));
}

QByteArray RecorderHead(char kind, int unit, const QDateTime &time)
{
    // The head is 16 bytes long: four FF, a zero, the kind, two for the unit, six for the time and
    // two zeros. The fields behind it rely on that.
    QByteArray frame(4, '\xFF');
    frame.append('\0');
    frame.append(kind);
    AppendLittleEndian(frame, static_cast<std::uint64_t>(unit), 2);
    AppendRecorderTime(frame, time);
    frame.append(2, '\0');
    return frame;
}

// Pads to n-2 bytes, then the checksum and the last byte.
QByteArray RecorderTail(QByteArray frame, int length)
{
    // The body must not be longer than length - 2. A message brings 176 bytes and gets 56 zeros; a
    // status brings exactly 57 and gets none.
    frame.append(length - 2 - static_cast<int>(frame.size()), '\0');
    frame.append(static_cast<char>(0));
    frame.append('\0');
    // Both closing bytes must be in place first, because RecorderChecksum leaves out the last two
    // bytes of what it is given.
    frame[length - 2] = static_cast<char>(RecorderChecksum(frame));
    return frame;
}

std::string Padded(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

std::string Digits(int value, int width)
{
    // The width is only a minimum: a value with more digits is written in full and pushes the
    // following fields to the right.
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

} // namespace

QByteArray ReadingUnitFrame(const Badge &badge, bool allData)
{
    QByteArray data(2, '\xFF');
    AppendLittleEndian(data, static_cast<std::uint64_t>(badge.number), 4);
    // Without allData the frame ends after the two FF and the four number bytes, six in all.
    if (allData) {
        data.append(static_cast<char>(badge.value1));
        data.append(static_cast<char>(badge.value2));
        data.append(2, '\0');
        AppendPunches(data, badge);
        // 160 bytes are filled by now, so 57 zeros complete the 217.
        data.append(ReadingUnitFrameLength - static_cast<int>(data.size()), '\0');
    }
    // Comes last so that the padding is masked too: on the line the leading FF bytes read 20 and
    // the zeros DF.
    for (char &byte : data)
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ ReadingUnitMask);
    return data;
}

std::uint8_t RecorderChecksum(const QByteArray &frame)
{
    unsigned sum = 0;
    // Skips the checksum byte itself and the one after it, so the same function serves for
    // building a frame and for checking a finished one.
    for (qsizetype index = 0; index + 2 < frame.size(); ++index)
        sum += static_cast<std::uint8_t>(frame[index]);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

QByteArray RecorderMessage(int unit, const QDateTime &time, std::uint32_t messageNumber, const Badge &badge)
{
    QByteArray frame = RecorderHead('M', unit, time);
    AppendLittleEndian(frame, messageNumber, 4);
    AppendLittleEndian(frame, static_cast<std::uint64_t>(badge.number), 3);
    frame.append(static_cast<char>(badge.value1));
    frame.append(static_cast<char>(badge.value2));
    frame.append('\0');
    AppendPunches(frame, badge);
    return RecorderTail(frame, RecorderMessageLength);
}

QByteArray RecorderStatus(int unit, const QDateTime &time, const std::vector<std::uint32_t> &counters, char last)
{
    QByteArray frame = RecorderHead('S', unit, time);
    frame.append(last);
    for (std::size_t index = 0; index < 10; ++index)
        AppendLittleEndian(frame, index < counters.size() ? counters[index] : 0, 4);
    return RecorderTail(frame, RecorderStatusLength);
}

std::string Znk2Time(qint64 milliseconds)
{
    // 754321 ms is 754 s and 321 ms, which gives "012:34.321". Minutes start again at 000 after
    // 999, so the text stays ten characters long for times from zero up.
    const qint64 seconds = milliseconds / 1000;
    return Digits(static_cast<int>(seconds / 60 % 1000), 3) + ":" + Digits(static_cast<int>(seconds % 60), 2) + "." +
           Digits(static_cast<int>(milliseconds % 1000), 3);
}

QByteArray Znk2Record(const std::string &text, int length)
{
    // The length includes CR LF, so a short record has room for 22 characters; longer text is cut
    // to keep the line end in its place.
    return QByteArray::fromStdString(Padded(text, static_cast<std::size_t>(length - 2)) + "\r\n");
}

QByteArray Znk2CardTimeRecord(char letter, const std::string &fields, const std::string &card, qint64 milliseconds)
{
    return Znk2Record(std::string(1, letter) + Padded(fields, 2) + Padded(card, 6) + Znk2Time(milliseconds),
                      Znk2ShortLength);
}

QByteArray Znk2ValuesRecord(const std::string &fields, int value1, int value2)
{
    return Znk2Record("D" + Padded(fields, 2) + " " + Digits(value1, 4) + " " + Digits(value2, 4), Znk2ShortLength);
}

QByteArray Znk2IRecord(const std::string &fields, const std::string &card, int value)
{
    return Znk2Record("I" + Padded(fields, 2) + Padded(card, 6) + "     " + Digits(value, 6), Znk2ShortLength);
}

QByteArray Znk2JRecord(const std::string &fields, const std::string &card, int value1, int value2)
{
    // These fields fill the 22 characters exactly, so value2 must be a single digit; a second one
    // would be cut off.
    return Znk2Record("J" + Padded(fields, 2) + Padded(card, 6) + "    " + Digits(value1, 6) + "  " + Digits(value2, 1),
                      Znk2ShortLength);
}

std::string NibbleText(int byte)
{
    // Nibbles above 9 continue in ASCII after '9' and do not become hex letters: 0x2C gives "2<"
    // and 0x0F gives "0?".
    return {static_cast<char>('0' + ((byte >> 4) & 0x0F)), static_cast<char>('0' + (byte & 0x0F))};
}

QByteArray Znk2PunchRecord(char letter, const std::string &fields, const std::string &card, qint64 milliseconds1,
                           qint64 milliseconds2, const Badge &badge)
{
    std::string text = std::string(1, letter) + Padded(fields, 2) + Padded(card, 6) + Znk2Time(milliseconds1) +
                       Znk2Time(milliseconds2);
    // The number goes out low byte first, as in the binary frames: 300 becomes "2<010000".
    for (int index = 0; index < 4; ++index)
        text += NibbleText(static_cast<int>((badge.number >> (8 * index)) & 0xFF));
    text += NibbleText(badge.value1) + NibbleText(badge.value2) + "    ";
    for (int index = 0; index < Punches; ++index) {
        const Punch punch = index < static_cast<int>(badge.punches.size()) ? badge.punches[static_cast<std::size_t>(index)]
                                                                           : Punch{};
        // Six characters a punch, with the low byte of the time before the high one. The 50 slots
        // bring the text to 345 characters, and Znk2Record pads the rest with blanks.
        text += NibbleText(punch.code) + NibbleText(punch.time & 0xFF) + NibbleText((punch.time >> 8) & 0xFF);
    }
    return Znk2Record(text, Znk2PunchLength);
}

} // namespace LomexWire
