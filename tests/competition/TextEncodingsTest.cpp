/*
 * Checks conversion from UTF-8 to Latin-1 in place and from UTF-16 to UTF-8. What Latin-1 cannot
 * hold becomes a question mark, while a broken surrogate makes the UTF-16 conversion give an empty
 * text.
 */
#include "texts/TextEncodings.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case
{
    const char *name;
    std::string utf8;
    std::string latin1;
};

// Found by GoogleTest through the argument type, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const Utf8Case &row, std::ostream *stream)
{
    *stream << row.name;
}

class Utf8ToLatin1Table : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8ToLatin1Table, Converts)
{
    std::string text = GetParam().utf8;
    EXPECT_EQ(Utf8ToLatin1(text), 0);
    EXPECT_EQ(text, GetParam().latin1);
}

// A character outside Latin-1 gives one question mark, not one per byte: the three bytes of the
// euro sign become "?". The four-byte literal is split before "b", which would otherwise be read
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToLatin1Table,
    testing::Values(Utf8Case{"Ascii", "Kelvora", "Kelvora"},
                    Utf8Case{"NordicLetters", "T\xC3\xB6\xC3\xA4\xC3\x85", "T\xF6\xE4\xC5"},
                    Utf8Case{"TopOfLatin1", "\xC3\xBF", "\xFF"},
                    Utf8Case{"EuroSignAboveLatin1", "5 \xE2\x82\xAC", "5 ?"},
                    Utf8Case{"FourByteCharacter",
                             "a\xF0\x9F\x98\x80"
                             "b",
                             "a?b"},
                    Utf8Case{"TruncatedSequence", "x\xC3", "x?"},
                    Utf8Case{"StrayContinuation", "\x80y", "?y"}, Utf8Case{"Empty", "", ""}),
    [](const testing::TestParamInfo<Utf8Case> &info) { return std::string(info.param.name); });

TEST(WideToUtf8, ConvertsAndRejectsBrokenSurrogates)
{
    EXPECT_EQ(WideToUtf8(u"A\u00e4\u20ac"), "A\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToUtf8(u""), "");
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800))), "");
}

} // namespace
