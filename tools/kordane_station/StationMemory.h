#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>

// The simulated station's own memories: the configuration memory that the system-data commands
// read and write (serial number, firmware, battery, mode, protocol, active time), and the backup
// memory of the punches it recorded.
class StationMemory
{
public:
    static constexpr int ConfigurationSize = 256;

    StationMemory();

    std::uint8_t Byte(int address) const;
    void SetByte(int address, std::uint8_t value);
    // count bytes of the configuration memory from address; addresses past its end read 0xFF.
    QByteArray Configuration(int address, int count) const;
    void Write(int address, const QByteArray &bytes);

    // Three characters, as "590".
    void SetFirmware(const std::string &firmware);
    bool ExtendedProtocol() const { return (Byte(ProtocolAddress) & 0x01) != 0; }
    void SetExtendedProtocol(bool extended);

    // Appends records to the backup memory; the last backup address follows its end.
    void AppendBackup(const QByteArray &records);
    // count bytes of the backup memory from address; bytes never written read 0xFF.
    QByteArray Backup(int address, int count) const;
    int BackupSize() const { return static_cast<int>(m_backup.size()); }

    static constexpr int ProtocolAddress = 0x74;

private:
    // The legacy block at 0xD0 shows the operating mode and the protocol byte at addresses of its own.
    static int Resolved(int address);
    void SetLastBackupAddress(std::uint32_t address);

    QByteArray m_configuration;
    QByteArray m_backup;
};
