#pragma once

#include "platform/automation/Variant.h"

#include <QDate>

#include <cstdint>
#include <string>

class KdComm;

// Decodes the time records of cards and stations (punches, start, finish, check and clear records,
// the station clock, transmitted and backup punches) into the control's properties, and turns
// card-number bytes into the card number text.
class KdPunchDecoder
{
public:
    // Record indexes besides the punches 0-192 and the dated punches 1001-1192.
    enum RecordIndex
    {
        StationPunch = -7,
        TriggerPunch = -6,
        StationClock = -5,
        FinishRecord = -4,
        StartRecord = -3,
        CheckRecord = -2,
        ClearRecord = -1,
        DatedPunchBase = 1000,
    };
    // The seconds of a backup record that was never set.
    static constexpr std::int32_t NotSetSeconds = 15658734;
    // Sub-second kinds: none, 1/20 s, 1/256 s.
    enum SubSecondMode
    {
        NoSubSeconds = 0,
        Twentieths = 1,
        Ticks = 2
    };

    explicit KdPunchDecoder(KdComm &control) : m_control(control) {}

    void decodePunch(std::uint8_t mode, int n, std::uint8_t replyCode, const ByteArray &record);

    // The card number of the last four bytes; series 0 (series X), 5, 6 or -1 (unknown).
    static std::string cardNoText(int series, const ByteArray &numberBytes);
    static std::string aGibKdSNr(const Variant &record);
    // True for firmware known to be 554 or older: backup records in the older layout, no card clearing.
    static bool IsOldFirmware(const std::string &software);
    static std::string recordDate(const ByteArray &dateBytes, int n);
    static std::int32_t recordSeconds(const ByteArray &record);
    std::string punchCodeNo(const ByteArray &codeBytes) const;

private:
    struct Decoded
    {
        std::string code;
        std::string dayOfWeek;
        std::string weekCounter;
        std::string time;
        std::int32_t ticks = 0;
        std::string date;
        bool dated = false;
    };

    static QDate RecordQDate(std::uint8_t s0, std::uint8_t dm, int n);
    bool IsEmptyRecord(std::uint8_t replyCode, const ByteArray &record) const;
    bool UsesDatedLayout(int n) const;
    Decoded Decode(std::uint8_t mode, int n, std::uint8_t replyCode, const ByteArray &record);
    void Store(int n, const Decoded &decoded, const ByteArray &record);
    void StoreCardRecord(int n, const Decoded &decoded, const ByteArray &record);

    KdComm &m_control;
};
