/*
 * Checks the binary search trees behind clubs, persons and pre-entered cards, and the plain
 * integer tree they share their mechanics with. Nodes are created with new and handed to Insert,
 * which descends without rebalancing, so the insertion order decides the height until Rebalance is
 * called. The tests compare walk order, height and count after inserts, removals and rebalancing,
 * with WalkKeys as the common view of a tree's order. Text written by the pre-entry tree is read
 * back to show that its line order rebuilds a balanced tree.
 */
#include "competition/BClubTree.h"
#include "competition/BPersonTree.h"
#include "competition/BPreinputTree.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

std::vector<std::string> WalkKeys(CBPuu &tree)
{
    auto [nodes, count] = tree.GetNodeArray();
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back(nodes[i]->GetKey());
    }
    return keys;
}

CBEnnakkoonSyotettyjenSolmu *PreEntered(const std::string &card, const std::string &course = "Rata 1")
{
    return new CBEnnakkoonSyotettyjenSolmu(card, "Kilpailija " + card, "OK", course, "10:45:00", 0, 1, 0,
                                           "20.12.2026 09:12:44");
}

CPerson Person(const std::string &name, const std::string &club, const std::string &id = "-1")
{
    return CPerson(id, "", "", name, "", "", "", 0, 0, CClub("", club, "", "", ""));
}

// Height of a plain binary search tree of the keys inserted in this order.
int ReferenceHeight(const std::vector<int> &keys)
{
    // Nodes refer to each other by index, with -1 for no child, so growing the vector breaks no
    // link.
    struct Node
    {
        int key;
        int first = -1;
        int second = -1;
    };
    std::vector<Node> nodes;
    int height = 0;
    for (int key : keys) {
        int depth = 1;
        if (!nodes.empty()) {
            int at = 0;
            while (true) {
                // Each step down adds one to the depth, and an equal key would go to the second
                // side; inserting 2, 3, 1 gives depths 1, 2 and 2.
                ++depth;
                int &next = key < nodes[static_cast<size_t>(at)].key ? nodes[static_cast<size_t>(at)].first
                                                                     : nodes[static_cast<size_t>(at)].second;
                if (next < 0) {
                    // The new node's index, written before the node is appended: the append may
                    // move the vector and leave next dangling.
                    next = static_cast<int>(nodes.size());
                    break;
                }
                at = next;
            }
        }
        nodes.push_back(Node{key});
        height = std::max(height, depth);
    }
    return height;
}

} // namespace

TEST(SearchTreesTest, InsertSetsHeightAndCount)
{
    CBPuu tree;
    EXPECT_EQ(tree.FindByInt(1), nullptr);
    tree.Insert(new CBSolmu(5));
    EXPECT_EQ(tree.GetHeight(), 1);
    EXPECT_EQ(tree.GetCount(), 1);
    tree.Insert(new CBSolmu(3));
    EXPECT_EQ(tree.GetHeight(), 2);
    EXPECT_EQ(tree.GetCount(), 2);
    ASSERT_NE(tree.FindByInt(3), nullptr);
    EXPECT_EQ(tree.FindByInt(3)->GetIntKey(), 3);
}

TEST(SearchTreesTest, WalkOrderAscendsForIntegersAndDescendsForTexts)
{
    CBPuu numbers;
    for (int key : {2, 3, 1}) {
        numbers.Insert(new CBSolmu(key));
    }
    // Integer keys walk upwards, text keys downwards; callers that list clubs must expect SK
    // before AS.
    EXPECT_EQ(WalkKeys(numbers), (std::vector<std::string>{"1", "2", "3"}));

    CBClubTree clubs;
    for (const char *acronym : {"OK", "AS", "SK"}) {
        clubs.Insert(new CBClubNode(CClub("", acronym, "", "", "")));
    }
    EXPECT_EQ(WalkKeys(clubs), (std::vector<std::string>{"SK", "OK", "AS"}));
}

TEST(SearchTreesTest, DuplicateKeysAreRejectedWhereKeysAreUnique)
{
    CBClubTree clubs;
    ASSERT_NE(clubs.Insert(new CBClubNode(CClub("1", "ABC", "First", "", ""))), nullptr);
    // A rejected insert returns null and leaves the first club in place; abc is a different key
    // from ABC, so case counts for acronyms.
    EXPECT_EQ(clubs.Insert(new CBClubNode(CClub("2", "ABC", "Second", "", ""))), nullptr);
    EXPECT_NE(clubs.Insert(new CBClubNode(CClub("3", "abc", "Third", "", ""))), nullptr);
    EXPECT_EQ(clubs.GetCount(), 2);
    EXPECT_EQ(clubs.FindByAcronym("ABC")->GetClub().GetName(), "First");
    EXPECT_EQ(clubs.FindClub(CClub("", "abc", "", "", ""))->GetClub().GetName(), "Third");

    CBPreinputTree preEntered;
    ASSERT_NE(preEntered.Insert(PreEntered("123")), nullptr);
    // Leading zeros do not count in a card number, so 0000123 is the same key as 123.
    EXPECT_EQ(preEntered.Insert(PreEntered("0000123")), nullptr);
    EXPECT_EQ(preEntered.GetCount(), 1);
    ASSERT_NE(preEntered.FindByText("0000123"), nullptr);
    EXPECT_EQ(preEntered.FindByText("0000123")->GetKey(), "123");
}

TEST(SearchTreesTest, PersonTreeKeepsHomonymsAndIgnoresCase)
{
    CBPersonTree persons;
    persons.Insert(new CBPersonNode(Person("Aho Anna", "OK", "1")));
    persons.Insert(new CBPersonNode(Person("Virtanen Matti", "ABC", "2")));
    persons.Insert(new CBPersonNode(Person("virtanen matti", "abc", "3")));
    persons.Insert(new CBPersonNode(Person("Virtanen Matti", "ABC", "4")));
    // Split after the escape because b is a hex digit and would be read as part of it.
    persons.Insert(new CBPersonNode(Person("\xD6"
                                           "berg Olli",
                                           "SK", "5")));
    EXPECT_EQ(persons.GetCount(), 5);

    auto [nodes, count] = persons.GetNodeArray();
    std::vector<int> homonymPositions;
    for (int i = 0; i < count; ++i) {
        if (static_cast<CBPersonNode *>(nodes[i])->GetPersonRef().GetId() >= "2" &&
            static_cast<CBPersonNode *>(nodes[i])->GetPersonRef().GetId() <= "4") {
            homonymPositions.push_back(i);
        }
    }
    ASSERT_EQ(homonymPositions.size(), 3u);
    // Three homonyms spanning two positions stand side by side, with no other person between them.
    EXPECT_EQ(homonymPositions.back() - homonymPositions.front(), 2);

    CBPersonNode *found = persons.FindByKey("VIRTANEN MATTI,abc");
    ASSERT_NE(found, nullptr);
    // Of three equal keys, the lookup finds the one inserted first.
    EXPECT_EQ(found->GetPersonCopy().GetId(), "2");
    EXPECT_EQ(persons.FindPerson(Person("Aho Anna", "ok"))->GetPersonCopy().GetId(), "1");
    EXPECT_EQ(persons.FindPerson(Person("Aho Anna", "SK")), nullptr);
}

TEST(SearchTreesTest, RebalanceOfASortedChainKeepsWalkOrder)
{
    CBClubTree clubs;
    for (const char *acronym : {"A", "B", "C", "D", "E", "F", "G"}) {
        clubs.Insert(new CBClubNode(CClub("", acronym, "", "", "")));
    }
    // Sorted input makes a chain of seven levels; rebalancing seven nodes gives 4 at the bottom, 2
    // above and the root, so three levels.
    EXPECT_EQ(clubs.GetHeight(), 7);
    const std::vector<std::string> before = WalkKeys(clubs);
    clubs.Rebalance();
    EXPECT_EQ(clubs.GetHeight(), 3);
    EXPECT_EQ(clubs.GetCount(), 7);
    EXPECT_EQ(WalkKeys(clubs), before);
    EXPECT_EQ(clubs.GetRoot()->GetKey(), "D");
    EXPECT_NE(clubs.FindByAcronym("A"), nullptr);
}

TEST(SearchTreesTest, InsertBuildsTheTreeOfAPlainDescentInAnyOrder)
{
    std::vector<std::vector<int>> orders = {
        {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {3, 1, 5, 0, 6, 2, 4}, {1, 9, 2, 8, 3, 7, 4, 6, 5}};
    // A fixed seed makes the shuffled order repeatable from run to run.
    std::mt19937 random(7);
    std::vector<int> shuffled(200);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    orders.push_back(shuffled);
    for (const std::vector<int> &order : orders) {
        CBPuu tree;
        for (int key : order) {
            tree.Insert(new CBSolmu(key));
        }
        std::vector<int> sorted = order;
        // Sorted as numbers before conversion, since as texts 10 would come before 2.
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected;
        for (int key : sorted) {
            expected.push_back(std::to_string(key));
        }
        EXPECT_EQ(tree.GetHeight(), ReferenceHeight(order)) << order.size();
        EXPECT_EQ(WalkKeys(tree), expected);
        for (int key : order) {
            EXPECT_NE(tree.FindByInt(key), nullptr) << key;
        }
    }
}

TEST(SearchTreesTest, RemoveRelinksTheTree)
{
    CBPuu tree;
    for (int key : {50, 30, 70, 20, 40, 35, 45, 60}) {
        tree.Insert(new CBSolmu(key));
    }
    EXPECT_FALSE(tree.Remove(CBSolmu(99)));
    EXPECT_EQ(tree.GetCount(), 8);

    ASSERT_TRUE(tree.Remove(CBSolmu(50)));
    // The replacement is the largest key of the first subtree, reached from 30 by way of 40 to 45;
    // taking it keeps the walk order.
    EXPECT_EQ(tree.GetRoot()->GetIntKey(), 45);
    EXPECT_EQ(tree.GetRoot()->m_parent, nullptr);
    EXPECT_EQ(tree.GetCount(), 7);
    EXPECT_EQ(WalkKeys(tree), (std::vector<std::string>{"20", "30", "35", "40", "45", "60", "70"}));

    ASSERT_TRUE(tree.Remove(CBSolmu(30))); // replacement 20 is its first child
    EXPECT_EQ(WalkKeys(tree), (std::vector<std::string>{"20", "35", "40", "45", "60", "70"}));
    // Node 20 moved up into the place of 30, so the rest of that subtree must now point to it as
    // parent.
    EXPECT_EQ(tree.FindByInt(40)->m_parent->GetIntKey(), 20);
    ASSERT_TRUE(tree.Remove(CBSolmu(70)));
    tree.Insert(new CBSolmu(80));
    tree.Insert(new CBSolmu(10));
    EXPECT_EQ(WalkKeys(tree), (std::vector<std::string>{"10", "20", "35", "40", "45", "60", "80"}));
    tree.DeleteAll();
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.FindByInt(45), nullptr);
    // An emptied tree must answer lookups and removals without a root.
    EXPECT_FALSE(tree.Remove(CBSolmu(45)));
}

TEST(SearchTreesTest, WriteAllWritesMiddleFirst)
{
    CBPreinputTree empty;
    std::ostringstream nothing;
    empty.WriteAll(nothing);
    EXPECT_EQ(nothing.str(), "");

    CBPreinputTree tree;
    for (const char *card : {"1", "2", "3", "4", "5", "6", "7"}) {
        tree.Insert(PreEntered(card));
    }
    std::ostringstream out;
    tree.WriteAll(out);
    std::istringstream lines(out.str());
    std::string first;
    std::getline(lines, first);
    // Cards inserted in ascending order form a chain, yet card 4 is written first; getline removes
    // the line feed and leaves the carriage return.
    EXPECT_EQ(first, "\"E\",0000004|Rata 1|Kilpailija 4|OK|10:45:00|0|0|20.12.2026 09:12:44|1|\r");

    CBPreinputTree reread;
    std::string line;
    std::istringstream again(out.str());
    while (std::getline(again, line)) {
        // The card number is the seven digits after the four leading characters. Lines are
        // inserted in the order written, so middle-first writing gives height 3 instead of 7.
        reread.Insert(PreEntered(line.substr(4, 7)));
    }
    EXPECT_EQ(reread.GetHeight(), 3);
}

TEST(SearchTreesTest, PreEnteredRecordKeepsItsFieldsApart)
{
    CBEnnakkoonSyotettyjenSolmu person("4321", "Yksi|Kaksi", "OK", "Rata 1", "10:45:00", 1, 0, 1, "x");
    std::ostringstream out;
    person.Write(out);
    // The bar separates fields, so one inside the name is written as a blank. The last 0 is the
    // main card user flag, behind the added time.
    EXPECT_EQ(out.str(), "\"E\",0004321|Rata 1|Yksi Kaksi|OK|10:45:00|1|1|x|0|\r\n");
    EXPECT_TRUE(person.IsLoanCard());
    EXPECT_TRUE(person.IsNoTime());
    EXPECT_FALSE(person.IsMainCardUser());
    EXPECT_FALSE(person.IsRegisterPerson());
    person.SetRegisterPerson(true);
    EXPECT_TRUE(person.IsRegisterPerson());
}

TEST(SearchTreesTest, CountCourseMembersMatchesExactly)
{
    CBPreinputTree tree;
    tree.Insert(PreEntered("1", "Rata 1"));
    tree.Insert(PreEntered("2", "Rata 2"));
    tree.Insert(PreEntered("3", "Rata 1"));
    tree.Insert(PreEntered("4", "rata 1"));
    EXPECT_EQ(tree.CountCourseMembers("Rata 1"), 2);
    EXPECT_EQ(tree.CountCourseMembers("Rata 3"), 0);
}

TEST(SearchTreesTest, PrintRangeNumbersTheKeysInRange)
{
    CBPuu tree;
    for (int key : {5, 2, 8, 1, 9}) {
        tree.Insert(new CBSolmu(key));
    }
    std::ostringstream out;
    // Both ends belong to the range, so 2 and 8 are printed and 1 and 9 are not.
    tree.PrintRange(out, 2, 8);
    std::istringstream lines(out.str());
    std::vector<std::string> keys;
    int previousNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        int number = std::stoi(line);
        // Zero means no line seen yet; the first number is not fixed, only that the following ones
        // count up by one.
        if (previousNumber != 0) {
            EXPECT_EQ(number, previousNumber + 1);
        }
        previousNumber = number;
        keys.push_back(line.substr(line.find(": ") + 2));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"2\r", "5\r", "8\r"}));
}

namespace {

// A person node orders a key as the key's Nordic lower-case copy compares with the node's, byte
// by byte: case and the Nordic capitals ignored, bytes above 127 after ASCII, a prefix first.
TEST(SearchTreesTest, PersonNodeComparesKeysAsTheirLowerCaseBytes)
{
    // A result of 1 means the key sorts before the node, -1 after it. The key virtanen aiti,ok
    // gives 1 because a is below \xE4 as an unsigned byte; \xC5 lowers to \xE5, just above \xE4,
    // and gives -1.
    const CBPersonNode node(Person("Virtanen \xC4iti", "OK"));
    const struct
    {
        const char *key;
        int order;
    } cases[] = {
        {"virtanen \xE4iti,ok", 0},  {"VIRTANEN \xC4ITI,OK", 0}, {"virtanen \xE4iti,o", 1},
        {"virtanen \xE4iti,oka", -1}, {"virtanen aiti,ok", 1},    {"virtanen \xF6iti,ok", -1},
        {"", 1},                     {"w", -1},                  {"virtanen \xC5iti,ok", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(node.Compare(SearchKey{c.key}), c.order) << c.key;
}

} // namespace
