/*
 * Checks the frame checksum test of the decoder on one good status frame built by the wire helper
 * and on damaged, missing, short and minimal buffers.
 */
#include "components/lomexvqt/VqtDecoder.h"
#include "tools/lomex_units/LomexWire.h"
#include "tools/lomex_units/ReadingUnit.h"

#include <gtest/gtest.h>

TEST(VqtDecoder, TheChecksumIsTheSumOfAllButTheLastTwoBytesAtTheSecondLast)
{
    const QByteArray status =
        LomexWire::RecorderStatus(17, QDateTime(QDate(2003, 4, 5), QTime(18, 47, 31)), {5, 5, 1}, '1');
    const std::string frame = status.toStdString();
    std::string damaged = frame;
    damaged[20] = static_cast<char>(damaged[20] + 1);
    struct Case
    {
        const char *name;
        std::string buffer;
        std::size_t length;
        bool ok;
    };
    // The third argument of ChecksumOk is a position counted from 1: for length 59 it is 58, index
    // 57. In the three-byte case it is 2, so the second 0x05 must equal the sum of the single byte
    // before it.
    const Case cases[] = {{"a status frame", frame, 59, true},
                          {"a damaged byte", damaged, 59, false},
                          {"an empty buffer", "", 59, false},
                          {"a frame cut before its checksum", frame.substr(0, 40), 59, false},
                          {"three bytes whose first is the sum", std::string("\x05\x05\x00", 3), 3, true}};
    for (const Case &c : cases)
        EXPECT_EQ(VqtDecoder::ChecksumOk(c.buffer, c.length, c.length - 1), c.ok) << c.name;
}
