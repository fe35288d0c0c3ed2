/*
 * Checks that the guard sets number format and alignment on a stream for the length of a block and
 * puts the earlier settings back when it is destroyed.
 */
#include "competition/StreamMuotoilu.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace {

TEST(StreamMuotoilu, FixedPrecisionInsideBlockAndRestoredAfter)
{
    std::ostringstream stream;
    stream << std::setfill('*');
    {
        CStreamMuotoilu guard(stream, 2, true);
        stream << 3.0 << ' ';
        // The fill is changed inside the block too; the star before 2.5 shows that it is restored
        // along with the precision.
        stream << std::setfill('0') << std::setw(6) << 1.5 << ' ';
    }
    stream << std::setw(4) << 2.5;
    EXPECT_EQ(stream.str(), "3.00 001.50 *2.5");
}

TEST(StreamMuotoilu, AlignmentReplacesPrevious)
{
    std::ostringstream stream;
    {
        CStreamMuotoilu guard(stream, 6, false);
        guard.SetAlignment(-1);
        stream << std::setw(4) << 7 << '|';
        guard.SetAlignment(1);
        stream << std::setw(4) << 7 << '|';
        // Zero puts the padding between sign and digits, so -7 in width 4 becomes "-  7".
        guard.SetAlignment(0);
        stream << std::setw(4) << -7 << '|';
    }
    stream << std::setw(3) << 1;
    EXPECT_EQ(stream.str(), "7   |   7|-  7|  1");
}

} // namespace
