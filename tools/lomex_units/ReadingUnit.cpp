/*
 * Simulates a unit that sends a frame for each badge read and merely collects whatever the PC
 * sends.
 */
#include "tools/lomex_units/ReadingUnit.h"

ReadingUnit::ReadingUnit(QObject *parent) : QObject(parent)
{
    connect(&m_line, &UnitLine::Received, this, [this](const QByteArray &bytes) { m_received += bytes; });
}

void ReadingUnit::ReadBadge(const LomexWire::Badge &badge)
{
    m_line.Note("badge " + std::to_string(badge.number));
    m_line.Send(LomexWire::ReadingUnitFrame(badge, m_allData));
}

LomexWire::Badge ReadingUnit::TypicalBadge(std::int64_t number, int punches)
{
    // The code 0 entry comes on top of the requested punches: asking for two gives three, the
    // others being 31 at 212 and 32 at 272.
    LomexWire::Badge badge{number, 2, 1, {{0, 100}}};
    for (int index = 0; index < punches; ++index)
        badge.punches.push_back({31 + index, 212 + 60 * index});
    return badge;
}
