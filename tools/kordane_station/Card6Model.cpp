/*
 * Builds the blocks of a simulated card on request: block 0 with number, times and names, block 1
 * with further personal texts, and any other number as 32 punch records. BlockOfPunch and
 * PunchBlock use the same order table in opposite directions, so they must keep agreeing on it.
 */
#include "tools/kordane_station/Card6Model.h"

namespace {

// Each entry is the block for the next 32 punches: punches 1 to 64 go to blocks 6 and 7, and only
// then does block 2 follow. Six blocks hold 192 punches.
constexpr int PunchBlockOrder[] = {6, 7, 2, 3, 4, 5};

QByteArray RecordOrEmpty(int code, const std::optional<CardTime> &time)
{
    return time ? SimulatedCard::Record(code, *time) : SimulatedCard::EmptyRecord();
}

} // namespace

QByteArray Card6Model::NumberBytes() const
{
    QByteArray bytes(1, '\0');
    // Three bytes, high byte first: 500000 gives 00 07 A1 20 with the leading zero.
    bytes.append(static_cast<char>(m_number >> 16));
    bytes.append(static_cast<char>((m_number >> 8) & 0xFF));
    bytes.append(static_cast<char>(m_number & 0xFF));
    return bytes;
}

int Card6Model::BlockOfPunch(int punch)
{
    // The punch counts from 1 and must lie within 1 to 192, since the index is not checked. Punch
    // 33 gives index 1 and so block 7.
    return PunchBlockOrder[(punch - 1) / 32];
}

QByteArray Card6Model::Block(int number) const
{
    if (number == 0)
        return Block0();
    if (number == 1)
        return Block1();
    return PunchBlock(number);
}

QByteArray Card6Model::Block0() const
{
    QByteArray block(BlockLength, '\0');
    Put(block, 10, NumberBytes());
    block[18] = static_cast<char>(punches.size());
    Put(block, 20, RecordOrEmpty(finishCode, finish));
    Put(block, 24, RecordOrEmpty(0, start));
    Put(block, 28, RecordOrEmpty(0, check));
    Put(block, 32, RecordOrEmpty(0, clear));
    block[42] = static_cast<char>(startNumber >> 8);
    block[43] = static_cast<char>(startNumber & 0xFF);
    PutText(block, 44, 4, person.className);
    PutText(block, 48, 20, person.surName);
    PutText(block, 68, 20, person.firstName);
    PutText(block, 88, 4, person.country);
    PutText(block, 92, 36, person.club);
    return block;
}

QByteArray Card6Model::Block1() const
{
    // Filled with blanks, unlike the zeros of block 0; bytes 124 to 127 belong to no text.
    QByteArray block(BlockLength, ' ');
    PutText(block, 0, 16, person.uid);
    PutText(block, 16, 16, person.phoneMobile);
    PutText(block, 32, 36, person.email);
    PutText(block, 68, 20, person.street);
    PutText(block, 88, 16, person.city);
    PutText(block, 104, 8, person.zip);
    PutText(block, 112, 4, person.sex);
    PutText(block, 116, 8, person.dayOfBirth);
    return block;
}

QByteArray Card6Model::PunchBlock(int number) const
{
    QByteArray block;
    int place = 0;
    // Finds which run of 32 punches the block holds; a number outside the table leaves place at 6,
    // and the block then consists of empty records.
    while (place < 6 && PunchBlockOrder[place] != number)
        ++place;
    for (int record = 0; record < 32; ++record) {
        // Block 2 has place 2, so its first record is index 64, the 65th punch. Records past the
        // last punch are filled with empty ones to keep the count at 32.
        const std::size_t punch = static_cast<std::size_t>(place * 32 + record);
        block.append(place < 6 && punch < punches.size() ? Record(punches[punch].code, punches[punch].time)
                                                          : EmptyRecord());
    }
    return block;
}
