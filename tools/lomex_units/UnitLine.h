#pragma once

#include "platform/PseudoTerminal.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// The serial line of a simulated unit: a pseudo-terminal whose master side the unit writes and
// reads, with the faults of a real line applied to what the unit sends (chunks with pauses, junk
// before a frame, a frame split in two, the line closed in the middle of a frame) and a transcript
// of both directions.
class UnitLine : public QObject
{
    Q_OBJECT

public:
    explicit UnitLine(QObject *parent = nullptr);
    ~UnitLine() override;

    bool IsOpen() const { return m_terminal && m_terminal->IsOpen(); }
    const std::string &DevicePath() const { return m_devicePath; }

    // Sends a frame or record with the faults set for it.
    void Send(const QByteArray &frame);
    // Bytes on the line as they are, outside any frame.
    void SendRaw(const QByteArray &bytes);

    // Every frame goes out in pieces of this many bytes, the given pause between them; 0 sends whole.
    void SetChunking(int bytes, int pauseMilliseconds);
    void SendJunkFirst(const QByteArray &junk) { m_junk = junk; }
    // The next frame goes out in two halves with a pause between them.
    void SplitNextFrame(int pauseMilliseconds = 30) { m_splitPause = pauseMilliseconds; }
    // The first half of the next frame is sent, then the line is closed.
    void CloseInNextFrame() { m_closeInFrame = true; }
    // True once every scheduled piece has been written.
    bool Idle() const { return m_pieces.empty(); }

    const std::vector<std::string> &Transcript() const { return m_transcript; }
    void Note(const std::string &line) { m_transcript.push_back(line); }
    static std::string Hex(const QByteArray &bytes);

signals:
    // Bytes the serial port sent.
    void Received(const QByteArray &bytes);

private:
    struct Piece
    {
        QByteArray bytes;
        int pauseBefore = 0;
        bool closeAfter = false;
    };

    void Schedule(const QByteArray &bytes, int pauseBefore, bool closeAfter = false);
    void WriteNextPiece();
    void OnReadyRead();
    void Close();

    std::unique_ptr<PseudoTerminal> m_terminal;
    std::string m_devicePath;
    std::deque<Piece> m_pieces;
    QTimer m_pieceTimer;
    int m_chunkBytes = 0;
    int m_chunkPause = 0;
    QByteArray m_junk;
    int m_splitPause = -1;
    bool m_closeInFrame = false;
    std::vector<std::string> m_transcript;
};
