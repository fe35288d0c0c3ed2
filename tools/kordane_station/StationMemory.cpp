/*
 * Keeps the configuration as 256 bytes and the backup as a growing byte string. Byte() and
 * SetByte() are the guarded way in: they map the legacy addresses onto the shared bytes and ignore
 * or mask what lies outside, and block reads and writes go through them byte by byte. Appending to
 * the backup also updates the end address held in the configuration.
 */
#include "tools/kordane_station/StationMemory.h"

namespace {

constexpr int OperatingModeAddress = 0x71;
constexpr int LegacyOperatingModeAddress = 0xD1;
constexpr int LegacyProtocolAddress = 0xD4;
constexpr char Erased = '\xFF';

// Checks no range and maps no legacy address, so callers must pass addresses inside the array.
void Put(QByteArray &memory, int address, std::initializer_list<int> values)
{
    for (int value : values)
        memory[address++] = static_cast<char>(value);
}

} // namespace

// The array must be filled with erased bytes first, because the lines below only overwrite single
// places in it.
StationMemory::StationMemory() : m_configuration(ConfigurationSize, Erased)
{
    Put(m_configuration, 0x00, {0x00, 0x03, 0x0D, 0x40}); // serial number 200000
    SetFirmware("590");
    Put(m_configuration, 0x0C, {0x8F});                   // product 15
    Put(m_configuration, 0x15, {0x12, 0x06, 0x0F});       // battery changed 15.06.2018
    Put(m_configuration, 0x19, {0x4C, 0xE7, 0x80});       // 1400 mAh in mAs
    Put(m_configuration, 0x34, {0x00, 0x13, 0x3A, 0x20}); // 350 mAh used, in mAs
    Put(m_configuration, 0x3D, {0x00});                   // backup memory not full
    Put(m_configuration, 0x50, {0x9C, 0x13});             // 3.05 V
    Put(m_configuration, OperatingModeAddress, {0x02});
    Put(m_configuration, ProtocolAddress, {0x05}); // extended protocol, communication protocol active
    Put(m_configuration, 0x7E, {0x00, 0x5A});      // active for 90 minutes
    // The legacy view of the active time: two clock records, TD TH TL, 10:00:00 and 11:30:00 on Monday.
    Put(m_configuration, 0xD8, {0x02, 0x8C, 0xA0, 0x02, 0xA1, 0xB8});
    SetLastBackupAddress(0);
}

// Both views share one stored byte: a write to 0xD4 changes 0x74, and with it what
// ExtendedProtocol() returns.
int StationMemory::Resolved(int address)
{
    if (address == LegacyOperatingModeAddress)
        return OperatingModeAddress;
    if (address == LegacyProtocolAddress)
        return ProtocolAddress;
    return address;
}

std::uint8_t StationMemory::Byte(int address) const
{
    const int resolved = Resolved(address);
    if (resolved < 0 || resolved >= ConfigurationSize)
        return 0xFF;
    return static_cast<std::uint8_t>(m_configuration[resolved]);
}

void StationMemory::SetByte(int address, std::uint8_t value)
{
    const int resolved = Resolved(address);
    if (resolved >= 0 && resolved < ConfigurationSize)
        m_configuration[resolved] = static_cast<char>(value);
}

QByteArray StationMemory::Configuration(int address, int count) const
{
    QByteArray bytes;
    // Going through Byte() keeps the legacy addresses and the end right: four bytes from 0xFE are
    // two stored ones and two of 0xFF.
    for (int each = address; each < address + count; ++each)
        bytes.append(static_cast<char>(Byte(each)));
    return bytes;
}

void StationMemory::Write(int address, const QByteArray &bytes)
{
    // Bytes that would fall past the end are dropped by SetByte(); they do not wrap round to
    // address 0.
    for (qsizetype index = 0; index < bytes.size(); ++index)
        SetByte(address + static_cast<int>(index), static_cast<std::uint8_t>(bytes[index]));
}

void StationMemory::SetFirmware(const std::string &firmware)
{
    // All three places are written, so no character of an earlier, longer version stays behind:
    // "59" is stored with a trailing space.
    for (int index = 0; index < 3; ++index)
        SetByte(0x05 + index,
                index < static_cast<int>(firmware.size()) ? static_cast<std::uint8_t>(firmware[index]) : ' ');
}

void StationMemory::SetExtendedProtocol(bool extended)
{
    const std::uint8_t protocol = Byte(ProtocolAddress);
    // Changes bit 0 alone, so 0x05 becomes 0x04 and back, and the other protocol settings survive.
    SetByte(ProtocolAddress, extended ? protocol | 0x01 : protocol & 0xFE);
}

void StationMemory::AppendBackup(const QByteArray &records)
{
    m_backup.append(records);
    SetLastBackupAddress(static_cast<std::uint32_t>(m_backup.size()));
}

QByteArray StationMemory::Backup(int address, int count) const
{
    // An address past the end gives an empty part, so the reply is then all 0xFF and still count
    // bytes long.
    QByteArray bytes = m_backup.mid(address, count);
    bytes.append(count - bytes.size(), Erased);
    return bytes;
}

void StationMemory::SetLastBackupAddress(std::uint32_t address)
{
    // The address is split over two separate places, high half at 0x1C and low half at 0x21:
    // 0x00012345 is stored as 00 01 and 23 45.
    Put(m_configuration, 0x1C, {static_cast<int>(address >> 24), static_cast<int>(address >> 16 & 0xFF)});
    Put(m_configuration, 0x21, {static_cast<int>(address >> 8 & 0xFF), static_cast<int>(address & 0xFF)});
}
