// The transfer file's layout: headers of courses with competitors, numbered lines, the packed
// times of the punches that follow the legs from the start.
#include "reports/OGraphAppletWriter.h"
#include "competition/Person.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Builds the two sources the writer reads: a grid of courses with competitors below them, and a
// table of persons found by the competitor's key. Tests add courses first, since AddCompetitor
// needs the course item, and call Format last.
class OGraphAppletWriterTest : public testing::Test
{
protected:
    CSuperGridCtrl::CTreeItem *AddCourse(const std::string &name, const std::string &codes,
                                         const std::string &countedLegs)
    {
        auto data = std::make_unique<CItemInfo>();
        data->SetItemText(name);
        data->SetCourseCodes(codes);
        data->SetCountedLegs(countedLegs);
        return grid.InsertRootItem(std::move(data));
    }

    void AddCompetitor(CSuperGridCtrl::CTreeItem *course, const std::string &name,
                       const std::vector<CPunchInfo> &punches, bool inPersonTable = true)
    {
        // Each call adds one person, so the size gives a fresh number and keys never repeat. For a
        // competitor meant to be missing, the person is stored under the key plus "-other", and
        // the lookup by the grid's key finds nothing.
        const std::string key =
            "key-" + std::to_string(persons.size() + 1) + (inPersonTable ? "" : "-missing");
        auto data = std::make_unique<CItemInfo>();
        data->SetItemText("1");
        data->AddSubItemText(name);
        data->SetKey(key);
        grid.InsertItem(course, std::move(data));
        CPerson person;
        person.SetPunches(punches);
        persons.emplace(inPersonTable ? key : key + "-other", person);
    }

    std::string Format() const
    {
        // Returns null for an unknown key; otherwise the pointer refers into the map, whose
        // elements stay in place while the text is formatted.
        return COGraphAppletWriter::Format(grid, [this](const std::string &key) -> const CPerson * {
            const auto found = persons.find(key);
            return found != persons.end() ? &found->second : nullptr;
        });
    }

    CSuperGridCtrl grid;
    std::map<std::string, CPerson> persons;
};

TEST_F(OGraphAppletWriterTest, PunchTimesArePackedWithoutSeparators)
{
    // Minutes and seconds take two digits each, and the hour appears only from 3600 seconds on:
    // 252 is 4:12, packed as 0412, and 3725 is 1:02:05, packed as 10205.
    const std::pair<int, const char *> cases[] = {{3725, "10205"}, {252, "0412"},  {7, "0007"},
                                                  {3600, "10000"}, {3599, "5959"}, {36000, "100000"}};
    for (const auto &[seconds, packed] : cases)
        EXPECT_EQ(COGraphAppletWriter::PackedTime(seconds), packed) << seconds;
}

TEST_F(OGraphAppletWriterTest, CoursesWithCompetitorsGiveHeadersAndNumberedLines)
{
    CSuperGridCtrl::CTreeItem *first = AddCourse("Rata 1", "31|32|33|", "");
    // The second punch of 31, at 700 seconds, does not continue the legs and is passed over; 33 at
    // 932 seconds gives 1532.
    AddCompetitor(first, "Lastname Firstname", {{"31", 252}, {"32", 633}, {"31", 700}, {"33", 932}});
    // The bar separates fields in the file, so one inside a name is written as a blank.
    AddCompetitor(first, "Pipe|Name", {});
    // Without 32 the chain ends after 31, and the later punch of 33 gives no time.
    AddCompetitor(first, "Missed Control", {{"31", 200}, {"33", 800}});
    AddCourse("Tyhjä", "40|", "");
    CSuperGridCtrl::CTreeItem *relay = AddCourse("Viesti", "69|70|87|88|", "69-70|87-88|");
    // The counted legs begin at 69 and not at the start, 0, so no time is written although all
    // four controls were punched.
    AddCompetitor(relay, "Ketju Puuttuu", {{"69", 100}, {"70", 200}, {"87", 300}, {"88", 400}});
    CSuperGridCtrl::CTreeItem *longCourse = AddCourse("Pitkä", "31|32|", "0-31|31-32|");
    AddCompetitor(longCourse, "Tunti Täysi", {{"99", 10}, {"31", 3599}, {"32", 3600}});
    AddCompetitor(longCourse, "Toinen Rivi", {{"31", 7}, {"32", 3725}});
    // With no person behind the key, the line holds just the number and the name.
    AddCompetitor(longCourse, "Ei Henkilöä", {{"31", 7}}, false);

    EXPECT_EQ(Format(), "#Sarja Rata 1\r\n"
                        "1 Lastname Firstname|0412|1033|1532\r\n"
                        "2 Pipe Name\r\n"
                        "3 Missed Control|0320\r\n"
                        "#Sarja Viesti\r\n"
                        "1 Ketju Puuttuu\r\n"
                        "#Sarja Pitkä\r\n"
                        "1 Tunti Täysi|5959|10000\r\n"
                        "2 Toinen Rivi|0007|10205\r\n"
                        "3 Ei Henkilöä\r\n");
}

TEST_F(OGraphAppletWriterTest, EmptyGridGivesAnEmptyFile)
{
    EXPECT_EQ(Format(), "");
}

TEST_F(OGraphAppletWriterTest, WithoutCountedLegsTheCourseLegsAreChainedFromTheStart)
{
    // The codes are joined as text, so the leading zero of 031 stays in both legs. Counted legs,
    // once set, replace the chain made from the codes.
    CSuperGridCtrl::CTreeItem *course = AddCourse("Rata", "031|32|", "");
    EXPECT_EQ(COGraphAppletWriter::SelectedLegs(*course), "0-031|031-32|");
    course->SetCountedLegs("31-32|");
    EXPECT_EQ(COGraphAppletWriter::SelectedLegs(*course), "31-32|");
}

} // namespace
