#pragma once

#include <QDateTime>

#include <array>
#include <cstdint>
#include <string>

// The badge record: one per control, overwritten for every badge and written as the card line.
struct tBadge
{
    struct Punch
    {
        std::int32_t lCode = 0;
        std::int32_t lTime = 0;
    };
    // Pairs 0..49 are used; pair 50 is never written.
    static constexpr int UsedPunches = 50;

    std::string sKind;
    std::string sField2;
    std::string sField3;
    std::string sCard;
    QDateTime dtTime1;
    std::int16_t iMs1 = 0;
    QDateTime dtTime2;
    std::int16_t iMs2 = 0;
    std::int32_t lBadgeNo = 0;
    std::int32_t lValue1 = 0;
    std::int32_t lValue2 = 0;
    std::array<Punch, UsedPunches + 1> aPunch{};
    std::int32_t lMessageNo = 0;
};

// The status record of the recorder, written as the status line.
struct tStatus
{
    static constexpr int Counters = 10;

    std::string sKind = "S";
    std::string sUnit = "0";
    QDateTime dtTime;
    std::int16_t iMs = 0;
    // Counters 1..10 at 0..9.
    std::array<std::int32_t, Counters> lCounter{};
    std::int16_t iLast = 0;
};
