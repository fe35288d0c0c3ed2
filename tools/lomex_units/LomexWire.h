#pragma once

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <string>
#include <vector>

// The units' side of the wire: the frames of the reading unit and the recorder, the text records of
// a ZNK2 unit and the commands the PC sends them.
namespace LomexWire {

struct Punch
{
    int code = 0;
    int time = 0;
};

// What a badge holds: its number, two values and up to 50 punches.
struct Badge
{
    std::int64_t number = 0;
    int value1 = 0;
    int value2 = 0;
    std::vector<Punch> punches;
};

inline constexpr int Punches = 50;
inline constexpr std::uint8_t ReadingUnitMask = 0xDF;
inline constexpr int ReadingUnitFrameLength = 217;
inline constexpr int BadgeNumberFrameLength = 6;
inline constexpr int RecorderMessageLength = 234;
inline constexpr int RecorderStatusLength = 59;
inline constexpr int Znk2ShortLength = 24;
inline constexpr int Znk2PunchLength = 462;
inline constexpr int Znk2HLength = 4;

// Every byte XOR-ed with the line mask; the data start with two 0xFF.
QByteArray ReadingUnitFrame(const Badge &badge, bool allData);

// The sum of bytes 1..n-2 modulo 256 at n-1.
std::uint8_t RecorderChecksum(const QByteArray &frame);
QByteArray RecorderMessage(int unit, const QDateTime &time, std::uint32_t messageNumber, const Badge &badge);
// Ten counters; last is the character at byte 17.
QByteArray RecorderStatus(int unit, const QDateTime &time, const std::vector<std::uint32_t> &counters, char last);

// "MMM:SS.ttt" for a time counted from the unit's zero.
std::string Znk2Time(qint64 milliseconds);
// A record of the given length: the text padded with blanks, CR LF at the end.
QByteArray Znk2Record(const std::string &text, int length);
// A short record (A, B, C, F, G) with card characters 4..9 and the time at 10.
QByteArray Znk2CardTimeRecord(char letter, const std::string &fields, const std::string &card, qint64 milliseconds);
QByteArray Znk2ValuesRecord(const std::string &fields, int value1, int value2);
QByteArray Znk2IRecord(const std::string &fields, const std::string &card, int value);
QByteArray Znk2JRecord(const std::string &fields, const std::string &card, int value1, int value2);
QByteArray Znk2PunchRecord(char letter, const std::string &fields, const std::string &card, qint64 milliseconds1,
                           qint64 milliseconds2, const Badge &badge);
// Each byte as two characters, one nibble each, "0" to "?".
std::string NibbleText(int byte);

} // namespace LomexWire
