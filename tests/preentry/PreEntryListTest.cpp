/*
 * Checks the text side of the pre-entry list without any window or file: the printed list goes to
 * a string stream, import lines come from one, and file names are plain strings. On import
 * ReadImportLines splits the input into lines, and ParseImportLine turns one line into fields or
 * into nothing.
 */
#include "preentry/PreEntryList.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PreEntryList, ListGroupsByCourseWithWidthsAndShortStartTimes)
{
    // Columns are the time right-aligned in 8, a space, the card right-aligned in 6, a space, and
    // the name padded to 30 with the club directly after it. Longer values are not cut: the
    // 7-digit card pushes the rest one place right, and the long name runs into the club X. Zero
    // seconds are dropped (08.00.00 gives 08.00) while 10.15.30 stays whole. Course B has no rows
    // and leaves only an empty line, without its heading.
    const std::vector<CPreEntryList::ListedCourse> courses{
        {"A", {{"08.00.00", "5", "Virtanen Matti", "AOK"}, {"", "100L", "Korhonen Liisa", "HS"}}},
        {"B", {}},
        {"C", {{"10.15.30", "1234567", "A very long name that is longer than thirty", "X"}}},
    };
    std::ostringstream list;
    CPreEntryList::WriteList(list, courses);
    EXPECT_EQ(list.str(), "A\n\n"
                          "   08.00      5 Virtanen Matti                AOK\n"
                          "           100L Korhonen Liisa                HS\n"
                          "\n"
                          "\n"
                          "C\n\n"
                          "10.15.30 1234567 A very long name that is longer than thirtyX\n"
                          "\n");
}

TEST(PreEntryList, ListFileNameGetsTxtInPlaceOfItsExtension)
{
    // Only what follows the last dot of the file name itself is replaced: x.y.z keeps its first
    // dot, and the dot in the directory a.b is no extension.
    const struct
    {
        const char *chosen;
        const char *written;
    } cases[] = {
        {"/tmp/list.csv", "/tmp/list.txt"},     {"/tmp/list", "/tmp/list.txt"},
        {"/tmp/a.b/list", "/tmp/a.b/list.txt"}, {"/tmp/list.txt", "/tmp/list.txt"},
        {"/tmp/x.y.z", "/tmp/x.y.txt"},         {"list", "list.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CPreEntryList::ListFileName(c.chosen), c.written) << c.chosen;
}

TEST(PreEntryList, ImportLineFieldsAndShortLines)
{
    const auto full =
        CPreEntryList::ParseImportLine("12|A|Virtanen Matti|AOK|08.05|0|1|26.12.2026 10:00:00|1|");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->card, "12");
    EXPECT_EQ(full->course, "A");
    EXPECT_EQ(full->name, "Virtanen Matti");
    EXPECT_EQ(full->club, "AOK");
    EXPECT_EQ(full->startTime, "08.05.00");
    EXPECT_EQ(full->loanCard, 0);
    EXPECT_EQ(full->noTime, 1);
    EXPECT_EQ(full->addedTime, "26.12.2026 10:00:00");
    EXPECT_EQ(full->mainCardUser, 1);

    // Text fields missing from the line repeat the last field that was there, here the course,
    // while the missing flags become 0.
    const auto shortLine = CPreEntryList::ParseImportLine("7|Rata B");
    ASSERT_TRUE(shortLine);
    EXPECT_EQ(shortLine->card, "7");
    EXPECT_EQ(shortLine->course, "Rata B");
    EXPECT_EQ(shortLine->name, "Rata B");
    EXPECT_EQ(shortLine->club, "Rata B");
    EXPECT_EQ(shortLine->startTime, "Rata B");
    EXPECT_EQ(shortLine->addedTime, "Rata B");
    EXPECT_EQ(shortLine->loanCard + shortLine->noTime + shortLine->mainCardUser, 0);

    EXPECT_FALSE(CPreEntryList::ParseImportLine(""));
}

TEST(PreEntryList, ImportLinesTakeCrLfAndLfAndSkipOverlongLines)
{
    // The empty line is kept as an empty string, which ParseImportLine then turns down. The line
    // of 1000 characters is dropped whole, without leaving its tail as a line of its own, and the
    // last line counts without a line end.
    std::istringstream file("1|A\r\n\r\n2|B\n" + std::string(1000, 'x') + "\n3|C");
    const auto lines = CPreEntryList::ReadImportLines(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"1|A", "", "2|B", "3|C"}));
}

} // namespace
