#pragma once

#include "tools/kordane_station/SimulatedCard.h"

#include <optional>

// A series-5 card: 128 bytes with a 12-hour clock, up to 30 timed and 6 untimed punches, or the
// personal texts of an 'R' card.
class Card5Model : public SimulatedCard
{
public:
    // numberSeries 1 keeps a 16-bit number; 0 and 2-6 add numberSeries x 100000; 'R' and 'U' are
    // letters in front.
    Card5Model(std::uint8_t numberSeries, int number) : m_numberSeries(numberSeries), m_number(number) {}

    int startNumber = 0;
    std::optional<int> start;
    std::optional<int> finish;
    std::optional<int> check;
    // Punches 1-30 carry times (seconds of the day, kept as 12-hour seconds); 31-36 codes only.
    std::vector<CardPunch> punches;
    CardPerson person;

    std::uint8_t InsertedCode() const override { return 0xE5; }
    QByteArray NumberBytes() const override;
    std::uint8_t ReadCode() const override { return 0xB1; }
    QByteArray Block(int number) const override;
    std::vector<int> AutoSendBlocks() const override { return {0}; }
    void Clear() override
    {
        punches.clear();
        start.reset();
        finish.reset();
        check.reset();
    }

private:
    std::uint8_t m_numberSeries;
    int m_number;
};
