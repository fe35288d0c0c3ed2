#pragma once

#include "tools/kordane_station/SimulatedCard.h"

#include <optional>

// A series-6 card: eight blocks; block 0 the number, records and names, block 1 the personal data,
// blocks 6, 7, 2, 3, 4, 5 the punches, 32 a block.
class Card6Model : public SimulatedCard
{
public:
    explicit Card6Model(int number) : m_number(number) {}

    int startNumber = 0;
    std::optional<CardTime> start;
    std::optional<CardTime> finish;
    std::optional<CardTime> check;
    std::optional<CardTime> clear;
    int finishCode = 0;
    std::vector<CardPunch> punches;
    CardPerson person;

    std::uint8_t InsertedCode() const override { return 0xE6; }
    QByteArray NumberBytes() const override;
    std::uint8_t ReadCode() const override { return 0xE1; }
    QByteArray Block(int number) const override;
    std::vector<int> AutoSendBlocks() const override { return {0, 1, 2, 3, 4, 5, 6, 7}; }
    void Clear() override
    {
        punches.clear();
        start.reset();
        finish.reset();
        check.reset();
    }

    // The punch block that holds punch i (1-based), and the place of the punch in it.
    static int BlockOfPunch(int punch);

private:
    QByteArray Block0() const;
    QByteArray Block1() const;
    QByteArray PunchBlock(int number) const;

    int m_number;
};
