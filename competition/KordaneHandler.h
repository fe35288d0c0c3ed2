#pragma once

#include "competition/ReadoutRecord.h"
#include "platform/automation/HostedControl.h"

#include <QObject>
#include <QPointer>

#include <string>

class WindowMessage;

// The punch-station handler: a hidden window that hosts the punch-station component, opens the
// station on its port, answers the station's reply codes (clock check, card reads) and hands each
// read card to its owner as a ReadoutRecord (WM_STATION_READOUT); the component's errors reach the
// owner as WM_STATION_ERROR texts. Any window can own one.
class CKordaneHandler : public QObject
{
    Q_OBJECT

public:
    explicit CKordaneHandler(QObject *parent = nullptr);

    // Stores the owner; for an owner, creates the component unless one is hosted already. Nonzero
    // when the component exists.
    int SetOwner(QObject *owner);
    void SetPort(int port) { m_port = port; }
    int Port() const { return m_port; }
    bool IsConnected() const { return m_connected; }
    void SetPortOpen(bool open);
    // The hosted component, for hosting one made by other means.
    HostedControl &Control() { return m_control; }
    bool IsReading() const { return m_reading; }

    void OnStationOpen();
    void OnReceiveComplete(const std::string &command);
    void OnStationReceived(const std::string &code);
    void OnError(const std::string &number, const std::string &description);

    // A card whose finish hour is below its start hour passed noon (12-hour card, reply code
    // "B1") or midnight: its times below the start hour gain 12 or 24 hours ("%02d:%02d:%02d",
    // the fraction dropped). Other values are returned unchanged.
    static std::string FixTime(const std::string &code, const std::string &start, const std::string &finish,
                               const std::string &value);

protected:
    void customEvent(QEvent *event) override;

private:
    void OnComponentEvent(DispId id, Arguments &arguments);
    bool OpenStation();
    void CheckClock();
    void CollectCard(const std::string &code);
    void ReadPunches(const std::string &code, const std::string &start, const std::string &finish);
    Variant Call(DispId id, Arguments arguments = {});
    // The text of a property; "" when the component cannot give it.
    std::string Text(DispId id, Arguments indexes = {});
    void PostError(const std::string &text);

    HostedControl m_control;
    bool m_reading = false;
    ReadoutRecord m_record;
    int m_port = -1;
    QPointer<QObject> m_owner;
    bool m_connected = false;
    // While the station opens, the component's failed set-up is held back, so that a port that
    // cannot be opened is told once.
    bool m_opening = false;
    bool m_setUpFailed = false;
};
