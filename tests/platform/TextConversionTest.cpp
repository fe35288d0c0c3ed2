/*
 * Checks the conversion between code page 1252 bytes and Qt strings in both directions, including
 * bytes without a defined character and characters without a byte. Paths are checked separately,
 * because they are converted as UTF-8 and must keep their bytes.
 */
#include "platform/TextConversion.h"

#include <gtest/gtest.h>

#include <QList>

#include <vector>

namespace {

TEST(TextConversion, MapsCp1252BytesToTheirCharacters)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        char32_t codePoint;
    };
    const std::vector<Case> cases = {
        {"ascii", "A", U'A'},
        {"latin-1 a umlaut", "\xE4", U'ä'},
        {"latin-1 capital O umlaut", "\xD6", U'Ö'},
        {"euro at 0x80", "\x80", U'€'},
        {"en dash at 0x96", "\x96", U'–'},
        {"Y diaeresis at 0x9F", "\x9F", U'Ÿ'},
        {"undefined 0x81 keeps its value", "\x81", char32_t(0x81)},
    };
    for (const Case &row : cases) {
        const QString text = ToQString(row.bytes);
        // toUcs4 counts whole code points, and the size is asserted first because front() needs an
        // element.
        ASSERT_EQ(text.toUcs4().size(), 1u) << row.name;
        EXPECT_EQ(char32_t(text.toUcs4().front()), row.codePoint) << row.name;
        EXPECT_EQ(ToCp1252(text), row.bytes) << row.name;
    }
}

TEST(TextConversion, EveryByteSurvivesARoundTrip)
{
    std::string bytes;
    // Zero is left out, so the claim covers the values 1 to 255.
    for (int value = 1; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    EXPECT_EQ(ToCp1252(ToQString(bytes)), bytes);
}

TEST(TextConversion, CharactersCp1252CannotHoldBecomeQuestionMarks)
{
    // Only ó has a byte in the code page, 0xF3. The literal is split after it because the d would
    // otherwise be read as a further hex digit.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Łódź")), "?\xF3" "d?");
    // The emoji takes two UTF-16 units in a QString but must give a single question mark.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a😀b")), "a?b");
}

TEST(TextConversion, PathsStayUtf8)
{
    const std::string path = "/home/j\xC3\xA4rjest\xC3\xA4j\xC3\xA4/kisa.dat";
    EXPECT_EQ(PathToQString(path), QString::fromUtf8("/home/järjestäjä/kisa.dat"));
    EXPECT_EQ(QStringToPath(PathToQString(path)), path);
}

} // namespace
