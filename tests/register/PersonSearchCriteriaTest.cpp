/*
 * Checks how five search fields are laid out as ten text arguments, in which -1 stands for a field
 * that is not searched by. Name, club and card go to positions 1, 2 and 0, counted from 0, area
 * and type to 8 and 9, and positions 3 to 7 stay -1.
 */
#include "register/PersonSearchCriteria.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::array<std::string, 10>;

TEST(PersonSearchCriteriaTest, EmptyCriteriaAreRefusedAndTheRestBecomeTheTenSearchArguments)
{
    struct Case
    {
        const char *label;
        CPersonSearchCriteria criteria;
        bool empty;
        Arguments arguments;
    };
    // An empty text and -1 both mean unused. The quote in O'Brien and the wildcards in K_R% come
    // through unchanged, so no escaping happens at this stage.
    const Case cases[] = {
        {"nothing", {"", "", "", "", -1}, true, {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}},
        {"all marked unused",
         {"-1", "-1", "-1", "-1", -1},
         true,
         {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}},
        {"only a type",
         {"", "", "", "", 2},
         false,
         {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "2"}},
        {"only an area",
         {"", "", "", "FSO", -1},
         false,
         {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "FSO", "-1"}},
        {"name, club and card",
         {"O'Brien", "K_R%", "12", "", -1},
         false,
         {"12", "O'Brien", "K_R%", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}},
        {"everything",
         {"\xC4ij\xE4l\xE4", "HS", "7", "Uusimaa", 4},
         false,
         {"7", "\xC4ij\xE4l\xE4", "HS", "-1", "-1", "-1", "-1", "-1", "Uusimaa", "4"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.criteria.IsEmpty(), c.empty) << c.label;
        EXPECT_EQ(c.criteria.SearchArguments(), c.arguments) << c.label;
    }
}

} // namespace
