#pragma once

#include "tools/kordane_station/SimulatedCard.h"

#include <array>
#include <optional>

// A series-X card of one of the card series 1, 2, 4, 6 or 15: block 0 with the header, records and
// the start of the personal text (fields separated by ';'), the text continuing into block 1 for the
// longer series, and the punches where the series keeps them (series 6 as dated 8-byte records,
// series 15 in blocks 4-7).
class CardXModel : public SimulatedCard
{
public:
    CardXModel(int series, int number) : m_series(series), m_number(number) {}

    std::optional<CardTime> start;
    std::optional<CardTime> finish;
    std::optional<CardTime> check;
    int finishCode = 0;
    std::uint8_t timeToLive[2] = {5, 0xFF};
    std::vector<CardPunch> punches;
    // Series 6 punches carry the station number and the date.
    int stationNumber = 0;
    CardPerson person;
    std::array<std::pair<int, int>, 4> courseValues{};

    std::uint8_t InsertedCode() const override { return 0xE8; }
    QByteArray NumberBytes() const override;
    std::uint8_t ReadCode() const override { return 0xEF; }
    QByteArray Block(int number) const override;
    // Blocks 0 and 1, and for series 15 the punch blocks its punches need.
    std::vector<int> AutoSendBlocks() const override;
    void Clear() override
    {
        punches.clear();
        start.reset();
        finish.reset();
        check.reset();
    }

    int Series() const { return m_series; }

private:
    QByteArray Memory() const;
    std::string PersonalText() const;
    QByteArray DatedRecord(const CardPunch &punch) const;
    int PunchArea() const;
    int TextLength() const;

    int m_series;
    int m_number;
};
