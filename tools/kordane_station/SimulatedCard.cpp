/*
 * Encodes the time records and text fields of the card models and keeps bytes written by the
 * station apart from the modelled memory. ReadBlock() asks the model for a block and lays the
 * written bytes over it, so these win over the model's fields.
 */
#include "tools/kordane_station/SimulatedCard.h"

QByteArray SimulatedCard::Record(int code, const CardTime &time)
{
    const bool afternoon = time.secondsOfDay >= 43200;
    const int halfDaySeconds = time.secondsOfDay - (afternoon ? 43200 : 0);
    // Seconds count within the half day to fit 16 bits. Code 300 (0x12C) sets bit 6 here and
    // leaves 2C for the next byte.
    const int td = (afternoon ? 1 : 0) | (time.dayOfWeek & 0x07) << 1 | (time.weekCounter & 0x03) << 4 |
                   ((code >> 8) & 0x01) << 6 | ((code >> 9) & 0x01) << 7;
    QByteArray record;
    record.append(static_cast<char>(td));
    record.append(static_cast<char>(code & 0xFF));
    record.append(static_cast<char>(halfDaySeconds >> 8));
    record.append(static_cast<char>(halfDaySeconds & 0xFF));
    return record;
}

void SimulatedCard::Put(QByteArray &memory, int offset, const QByteArray &bytes)
{
    memory.replace(offset, bytes.size(), bytes);
}

void SimulatedCard::PutText(QByteArray &memory, int offset, int length, const std::string &text)
{
    // Cutting or padding to exactly length bytes keeps the neighbouring fields in place.
    QByteArray field(text.data(), static_cast<qsizetype>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))));
    field.append(length - field.size(), ' ');
    Put(memory, offset, field);
}

void SimulatedCard::WriteMemory(int offset, const QByteArray &bytes)
{
    for (qsizetype index = 0; index < bytes.size(); ++index)
        m_written[offset + static_cast<int>(index)] = bytes[index];
}

QByteArray SimulatedCard::ReadBlock(int number) const
{
    QByteArray block = Block(number);
    const int start = number * BlockLength;
    // The map is sorted by card offset: a byte written at 130 lands at index 2 of block 1.
    for (auto byte = m_written.lower_bound(start);
         byte != m_written.end() && byte->first < start + block.size(); ++byte)
        block[byte->first - start] = byte->second;
    return block;
}
