/*
 * Pins down how a Variant converts to numbers, texts and bytes, when it counts as given and when
 * two are equal. Conversions that must fail run inside lambdas, and the number of the resulting
 * automation error is compared.
 */
#include "tests/platform/AutomationErrorNumber.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/Variant.h"

#include <gtest/gtest.h>

#include <functional>


TEST(Variant, NumbersConvertWithHalvesToEvenAndRangeChecks)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Variant(2.5).ToInteger(), 2);
    EXPECT_EQ(Variant(3.5).ToInteger(), 4);
    EXPECT_EQ(Variant("255").ToByte(), 255);
    EXPECT_EQ(Variant(std::int32_t{-1}).ToLong(), -1);
    // True converts to -1, not 1, as is customary in Automation.
    EXPECT_EQ(Variant(true).ToInteger(), -1);
    EXPECT_EQ(ErrorNumberOf([] { Variant(256).ToByte(); }), AutomationError::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Variant(-1).ToByte(); }), AutomationError::Overflow);
    // The limit is that of a signed 16-bit number, 32767.
    EXPECT_EQ(ErrorNumberOf([] { Variant(40000).ToInteger(); }), AutomationError::Overflow);
    EXPECT_EQ(ErrorNumberOf([] { Variant("abc").ToLong(); }), AutomationError::TypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Variant::Missing().ToLong(); }), AutomationError::TypeMismatch);
}

TEST(Variant, TextsAndBytes)
{
    EXPECT_EQ(Variant(std::int16_t{12}).ToString(), "12");
    EXPECT_EQ(Variant(true).ToString(), "True");
    EXPECT_EQ(Variant().ToString(), "");
    EXPECT_EQ(Variant("AB").ToBytes(), (ByteArray{0x41, 0x42}));
    // A byte value becomes an array of one byte, while the plain integer 5 below is refused as a
    // type mismatch.
    EXPECT_EQ(Variant(std::uint8_t{7}).ToBytes(), ByteArray{7});
    EXPECT_EQ(ErrorNumberOf([] { Variant(5).ToBytes(); }), AutomationError::TypeMismatch);
    // Currency is held as an integer scaled by 10000, so 42949672950000 stands for 4294967295.
    EXPECT_EQ(Variant::FromCurrency(42949672950000).ToDouble(), 4294967295.0);
}

TEST(Variant, GivenAndEquality)
{
    EXPECT_FALSE(Variant::Missing().IsGiven());
    EXPECT_FALSE(Variant::Null().IsGiven());
    EXPECT_FALSE(Variant().IsGiven());
    // An empty text is still a given value, unlike the missing, null and default ones above.
    EXPECT_TRUE(Variant("").IsGiven());
    // Numbers compare by value across their types, but a text doesn't equal the number it spells.
    EXPECT_EQ(Variant(std::int16_t{1}), Variant(1.0));
    EXPECT_FALSE(Variant("1") == Variant(1));
    EXPECT_EQ(Variant(ByteArray{}), Variant(ByteArray{}));
}
