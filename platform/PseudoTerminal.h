#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>
#include <string>

class QSocketNotifier;

// A pseudo-terminal pair for serial devices simulated in this process: a serial port opens
// SlavePath() while the simulator reads and writes the master side. The slave is kept open here
// as well (in raw mode), so the master stays usable while the port is closed and opened again.
class PseudoTerminal : public QObject
{
    Q_OBJECT

public:
    explicit PseudoTerminal(QObject *parent = nullptr);
    ~PseudoTerminal() override;

    bool IsOpen() const { return m_master >= 0; }
    const std::string &SlavePath() const { return m_slavePath; }

    // Bytes for the serial port to receive; what the terminal cannot take yet is sent as it drains.
    void Write(const QByteArray &bytes);
    // The bytes the serial port sent since the last call.
    QByteArray ReadAll();

signals:
    void ReadyRead();

private:
    void WritePending();

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QByteArray m_pending;
};
