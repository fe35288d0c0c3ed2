#pragma once

#include <string>

class QObject;

// What the recorder sessions dialog asks of the window that hosts the tag reader.
class CRecorderSessionsHost
{
public:
    virtual ~CRecorderSessionsHost() = default;

    // Starts the reader as the recorder, stopping it first; true when it runs.
    virtual bool StartRecorder() = 0;
    virtual std::string SessionLogPath() const = 0;
    // Deletes the session log, names it as the reader's log file and creates it empty.
    virtual void RecreateSessionLog() = 0;
    virtual void SetWantedMessages(int first, int last) = 0;
    virtual void SpoolRecorder(int firstMessage) = 0;
    virtual void AskRecorderMessage(int messageNumber) = 0;
    // The window that the reader's lines are forwarded to (null: none) and the two flags of the
    // line dispatch: waiting for the status line, collecting one record per session.
    virtual void SetSessionQuery(QObject *window, bool headerRequest, bool lineForwarding) = 0;
    virtual void ShowIdleStatus() = 0;
};
