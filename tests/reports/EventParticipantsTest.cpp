/*
 * Checks which person ids CollectEventParticipants puts into an event, given a grid of courses and
 * rows, persons by row key and a cache of register persons. A test fills these three through the
 * fixture's helpers and then calls ParticipantIds, which runs the collection on a fresh event.
 * Filling has to come first, as the collection sees the data as it stands at that call.
 */
#include "competition/BPersonNode.h"
#include "competition/NameTexts.h"
#include "reports/EventParticipants.h"

#include <gtest/gtest.h>

#include <map>

namespace {

CPerson RegisterPerson(const std::string &id, const std::string &name, const std::string &club)
{
    return CPerson(id, "", "", name, "", "", "3", 0, 0, CClub("7", club, "", "", ""));
}

class EventParticipantsTest : public testing::Test
{
protected:
    void AddRow(CSuperGridCtrl::CTreeItem *course, const std::string &key, const std::string &name,
                const std::string &club)
    {
        auto data = std::make_unique<CItemInfo>();
        data->SetKey(key);
        data->AddSubItemText(name);
        data->AddSubItemText(club);
        grid.InsertItem(course, std::move(data));
    }

    CSuperGridCtrl::CTreeItem *AddCourse(const std::string &name)
    {
        auto data = std::make_unique<CItemInfo>();
        data->SetItemText(name);
        return grid.InsertRootItem(std::move(data));
    }

    void Cache(const CPerson &person)
    {
        // Names are Windows-1252, one byte a letter, so the first byte is the whole first letter,
        // also for Ä; its lower case picks the tree.
        const std::string letter = ToLowerNordicText(person.GetName().substr(0, 1));
        // The tree is made for the first person of a letter, and later ones join it.
        if (cache.FindTree(person.GetName()) == nullptr)
            cache.SetTree(letter, std::make_unique<CBPersonTree>());
        cache.FindTree(person.GetName())->Insert(new CBPersonNode(person));
    }

    std::vector<std::string> ParticipantIds()
    {
        CEvent event;
        CollectEventParticipants(
            grid,
            [this](const std::string &key) -> const CPerson * {
                // A key without a person gives null, which is what the collection gets for the
                // "no-person" row below.
                const auto found = persons.find(key);
                return found == persons.end() ? nullptr : &found->second;
            },
            cache, event);
        std::vector<std::string> ids;
        for (const CPerson &person : event.GetParticipants())
            ids.push_back(person.GetId());
        return ids;
    }

    CSuperGridCtrl grid;
    PersonCache cache;
    std::map<std::string, CPerson> persons;
};

TEST_F(EventParticipantsTest, RegisterPersonInTwoCoursesTakesPartOnce)
{
    persons["a"] = RegisterPerson("11", "Virtanen Matti", "KR");
    // Both keys hold id 11, so the two rows are one participant although their keys differ.
    persons["b"] = RegisterPerson("11", "Virtanen Matti", "KR");
    AddRow(AddCourse("H21"), "a", "Virtanen Matti", "KR");
    AddRow(AddCourse("H35"), "b", "Virtanen Matti", "KR");
    EXPECT_EQ(ParticipantIds(), std::vector<std::string>{"11"});
}

TEST_F(EventParticipantsTest, UnregisteredRowsAreFoundInTheCacheByNameAndClub)
{
    Cache(RegisterPerson("21", "Salo Kaisa", "KR"));
    Cache(RegisterPerson("22", "\xc4ij\xe4l\xe4 Eero", "HS")); // "Äijälä" lives in the tree of "ä"
    CSuperGridCtrl::CTreeItem *course = AddCourse("D21");
    // This row has a person, but with id -1, so the expected id 21 has to come from the cached
    // person of the same name and club.
    persons["unregistered"] = RegisterPerson("-1", "Salo Kaisa", "KR");
    AddRow(course, "unregistered", "Salo Kaisa", "KR");
    AddRow(course, "no-person", "\xc4ij\xe4l\xe4 Eero", "HS");
    AddRow(course, "other-club", "Salo Kaisa", "OK77");
    AddRow(course, "no-name", "", "KR");
    // Four rows give two ids: Salo of OK77 and the row without a name add none of their own.
    EXPECT_EQ(ParticipantIds(), (std::vector<std::string>{"21", "22"}));
}

TEST_F(EventParticipantsTest, CourseWithoutCompetitorsGivesNoone)
{
    AddCourse("Rata 1");
    EXPECT_TRUE(ParticipantIds().empty());
}

} // namespace
