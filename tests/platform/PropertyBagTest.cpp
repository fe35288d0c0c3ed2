/*
 * Checks that PropertyBag stores only values that differ from the default given with them. A value
 * left out is recovered by the default passed when reading, so reader and writer must agree on it.
 */
#include "platform/automation/PropertyBag.h"

#include <gtest/gtest.h>

TEST(PropertyBag, ValuesEqualToTheirDefaultAreNotWritten)
{
    PropertyBag bag;
    bag.WriteProperty("CommPort", std::int16_t{1}, std::int16_t{1});
    bag.WriteProperty("Settings", "38400,n,8,1", "4800,n,8,1");
    bag.WriteProperty("AES_Input", ByteArray{}, ByteArray{});
    EXPECT_EQ(bag.Size(), 1u);
    EXPECT_FALSE(bag.Contains("CommPort"));
    EXPECT_EQ(bag.ReadProperty("Settings", "4800,n,8,1").ToString(), "38400,n,8,1");
    EXPECT_EQ(bag.ReadProperty("CommPort", std::int16_t{1}).ToInteger(), 1);
}

TEST(PropertyBag, WritingTheDefaultAgainRemovesAnEarlierValue)
{
    PropertyBag bag;
    bag.WriteProperty("ToolTip", "x", "");
    // Skipping this write would leave the old "x" to be read back.
    bag.WriteProperty("ToolTip", "", "");
    EXPECT_FALSE(bag.Contains("ToolTip"));
}
