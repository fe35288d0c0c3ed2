#pragma once

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class VqtReading;

// Decodes one complete reading-unit frame, recorder message or ZNK2 record into the badge record,
// and a recorder status frame into the status record; writes the line to the log and raises the
// event that hands it to the host. Positions are 1-based; a position beyond the end reads as 0.
class VqtDecoder
{
public:
    // Badge numbers above this count as 0.
    static constexpr std::int32_t HighestBadgeNumber = 999999;

    explicit VqtDecoder(VqtReading &control) : m_control(control) {}

    void DecodeBadge(const std::string &text);
    void Interpretbuff(const std::string &frame);
    // False for an empty buffer; else whether the sum of characters 1..n-2 modulo 256 equals the
    // character at checksumPosition (n-1).
    static bool ChecksumOk(std::string_view buffer, std::size_t length, std::size_t checksumPosition);

private:
    void DecodeReadingUnit(const std::string &text, std::int32_t badgeNumber);
    void DecodeRecorderMessage(const std::string &text, std::int32_t badgeNumber);
    void DecodeZnk2Record(const std::string &text);
    void ReadZnk2Time(const std::string &text, std::size_t position, QDateTime &time, std::int16_t &milliseconds) const;
    void ReadZnk2Punches(const std::string &text);
    void SetClockFromZnk2(const QDateTime &time, std::int16_t milliseconds) const;
    void Report(const std::string &line);

    VqtReading &m_control;
};
