#pragma once

#include "tools/lomex_units/LomexWire.h"
#include "tools/lomex_units/UnitLine.h"

// The Lomex reading unit: sends one frame for each badge held to it, all data (217 bytes) or the
// badge number alone (6 bytes). It takes no commands; whatever the PC sends is only noted.
class ReadingUnit : public QObject
{
    Q_OBJECT

public:
    explicit ReadingUnit(QObject *parent = nullptr);

    UnitLine &Line() { return m_line; }
    const std::string &DevicePath() const { return m_line.DevicePath(); }
    bool IsOpen() const { return m_line.IsOpen(); }

    void SetBadgeNumberOnly(bool badgeNumberOnly) { m_allData = !badgeNumberOnly; }
    void ReadBadge(const LomexWire::Badge &badge);
    // A badge with the number, values 2 and 1, a start record and count punches from code 31 on.
    static LomexWire::Badge TypicalBadge(std::int64_t number, int punches = 3);
    // Bytes the PC sent to the unit, which answers none.
    const QByteArray &ReceivedFromPc() const { return m_received; }

private:
    UnitLine m_line;
    bool m_allData = true;
    QByteArray m_received;
};
