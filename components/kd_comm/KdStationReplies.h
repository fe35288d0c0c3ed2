#pragma once

#include <cstdint>
#include <string>

class KdComm;
class KdSystemBlock;

// Station replies that carry data about the station: the clock reply (with the PC clock stamps and,
// for SetPcTimeWithStation, the PC clock set from the station), the system data (with the clear-card
// and protocol-switch steps that follow it), the backup memory and the baud-rate acknowledgement.
class KdStationReplies
{
public:
    explicit KdStationReplies(KdComm &control) : m_control(control) {}

    void ClockReply();
    void SystemData();
    void BackupMemory();
    void BaudReply();

private:
    // What one system-data reply says of the battery besides the kept capacity.
    struct BatteryUse
    {
        double used = 0;
        double volt = 0;
    };

    void StampPcClock();
    void SetPcClockFromStation();
    void ExtendedSystemData();
    void ExtendedStationFields(const KdSystemBlock &block);
    void LegacySystemData();
    void SetBatteryDate(std::uint8_t year, std::uint8_t month, std::uint8_t day);
    void SetBatteryText(const BatteryUse &battery);
    void SetSoftware(const std::string &software);
    void SetProtocolByte(std::uint8_t byte);
    void BackupRecord();

    KdComm &m_control;
};
