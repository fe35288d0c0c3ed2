/*
 * Checks how an event gathers participants and counts them by person type and club. Adding goes by
 * person id and ignores a person already present. Counting is a separate step, so
 * CountParticipants has to run after the last addition and before the counts are read.
 */
#include "register/Event.h"

#include <gtest/gtest.h>

namespace {

// Only the id, type and club id matter to these tests; the name is derived from the id and the
// rest is blank or zero.
CPerson Participant(const std::string &id, const std::string &type, const std::string &clubId)
{
    return CPerson(id, "", "", "N " + id, "", "", type, 0, 0, CClub(clubId, "", "", "", ""));
}

TEST(EventTest, AddsEachRegisterPersonOnce)
{
    CEvent event(3, "20240615", "Rastit", "");
    event.AddParticipant(Participant("5", "1", "1"));
    event.AddParticipant(Participant("6", "3", "1"));
    // Type and club differ from the first person 5, so the id alone decides that this is a
    // duplicate.
    event.AddParticipant(Participant("5", "2", "2"));
    ASSERT_EQ(event.GetParticipantCount(), 2);
    EXPECT_EQ(event.GetParticipants()[0].GetPersonType(), "1") << "the first copy stays";

    const CEvent copy = event;
    EXPECT_EQ(copy.GetParticipantCount(), 2);
    EXPECT_EQ(copy.GetDate(), "20240615");
}

TEST(EventTest, CountsByPersonTypeAndDistinctClubs)
{
    CEvent event;
    EXPECT_EQ(event.GetId(), 0);
    // Types 1 to 4 count as women, girls, men and boys, and type -1 falls into none of them. The
    // clubs 10, 11 and 1 make three, since the empty club id of person 4 is not counted.
    for (const auto &[id, type, club] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"1", "1", "10"},
                                                                        {"2", "2", "10"},
                                                                        {"3", "3", "11"},
                                                                        {"4", "4", ""},
                                                                        {"5", "4", "1"},
                                                                        {"6", "-1", "11"}})
        event.AddParticipant(Participant(id, type, club));
    EXPECT_EQ(event.GetWomenCount(), 0) << "counts wait for CountParticipants";
    event.CountParticipants();
    EXPECT_EQ(event.GetWomenCount(), 1);
    EXPECT_EQ(event.GetGirlsCount(), 1);
    EXPECT_EQ(event.GetMenCount(), 1);
    EXPECT_EQ(event.GetBoysCount(), 2);
    EXPECT_EQ(event.GetClubsCount(), 3) << "clubs 1 and 10 are different ids";
}

} // namespace
