/*
 * Puts bytes on a pseudo-terminal the way a faulty serial line would. Each send is noted in the
 * transcript, cut up according to the faults set and queued as pieces, which one single-shot timer
 * writes in order. Bytes coming in are noted and passed on by signal.
 */
#include "tools/lomex_units/UnitLine.h"

UnitLine::UnitLine(QObject *parent) : QObject(parent), m_terminal(std::make_unique<PseudoTerminal>())
{
    m_devicePath = m_terminal->SlavePath();
    connect(m_terminal.get(), &PseudoTerminal::ReadyRead, this, &UnitLine::OnReadyRead);
    m_pieceTimer.setSingleShot(true);
    connect(&m_pieceTimer, &QTimer::timeout, this, &UnitLine::WriteNextPiece);
}

UnitLine::~UnitLine() = default;

std::string UnitLine::Hex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

void UnitLine::OnReadyRead()
{
    if (!IsOpen())
        return;
    const QByteArray bytes = m_terminal->ReadAll();
    if (bytes.isEmpty())
        return;
    Note("PC> " + Hex(bytes));
    emit Received(bytes);
}

void UnitLine::SetChunking(int bytes, int pauseMilliseconds)
{
    m_chunkBytes = bytes;
    m_chunkPause = pauseMilliseconds;
}

void UnitLine::SendRaw(const QByteArray &bytes)
{
    Note("UNIT> raw " + Hex(bytes));
    Schedule(bytes, 0);
}

void UnitLine::Send(const QByteArray &frame)
{
    QByteArray bytes = m_junk + frame;
    if (!m_junk.isEmpty())
        Note("UNIT> junk " + Hex(m_junk));
    m_junk.clear();
    Note("UNIT> " + Hex(frame));
    // The close wins over splitting and chunking. The transcript has the whole frame although half
    // goes out: of 217 bytes, 108.
    if (m_closeInFrame) {
        m_closeInFrame = false;
        Note("line closed mid-frame");
        Schedule(bytes.left(bytes.size() / 2), 0, true);
        return;
    }
    if (m_splitPause >= 0) {
        const int pause = m_splitPause;
        m_splitPause = -1;
        const qsizetype half = bytes.size() / 2;
        Schedule(bytes.left(half), 0);
        Schedule(bytes.mid(half), pause);
        return;
    }
    if (m_chunkBytes <= 0) {
        Schedule(bytes, 0);
        return;
    }
    // A chunk size of 100 turns 217 bytes into pieces of 100, 100 and 17, with the pause before
    // the second and the third.
    for (qsizetype start = 0; start < bytes.size(); start += m_chunkBytes)
        Schedule(bytes.mid(start, m_chunkBytes), start == 0 ? 0 : m_chunkPause);
}

void UnitLine::Schedule(const QByteArray &bytes, int pauseBefore, bool closeAfter)
{
    m_pieces.push_back({bytes, pauseBefore, closeAfter});
    // The timer is started only for a piece that finds the queue empty; otherwise WriteNextPiece
    // starts it for the next one.
    if (!m_pieceTimer.isActive() && m_pieces.size() == 1)
        m_pieceTimer.start(m_pieces.front().pauseBefore);
}

void UnitLine::WriteNextPiece()
{
    if (m_pieces.empty())
        return;
    const Piece piece = m_pieces.front();
    m_pieces.pop_front();
    if (IsOpen())
        m_terminal->Write(piece.bytes);
    if (piece.closeAfter)
        Close();
    if (!m_pieces.empty())
        m_pieceTimer.start(m_pieces.front().pauseBefore);
}

void UnitLine::Close()
{
    // Pieces queued behind the closing one are dropped unsent.
    m_pieces.clear();
    QTimer::singleShot(50, this, [this] { m_terminal.reset(); });
}
