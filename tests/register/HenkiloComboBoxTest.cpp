/*
 * Types into the combo box through key events and checks its list, its text and the fields bound
 * to it. The first letter fills the list from the matching tree of the published cache, further
 * letters select within that list, and closing the popup writes the chosen name and club to the
 * bound targets. The cache is reached through a static pointer, so SetUp publishes it and TearDown
 * withdraws it. Names in the cache are Latin-1 bytes, while typed text is Unicode.
 */
#include "register/PersonCache.h"
#include "ui/controls/HenkiloComboBox.h"

#include "competition/BPersonNode.h"
#include "competition/Person.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The person's id doubles as the club id, as the tests look only at the club text.
CPerson Person(const std::string &id, const std::string &name, const std::string &club)
{
    return CPerson(id, "", "", name, "", "", "", 0, 0, CClub(id, club, "", "", ""));
}

class HenkiloComboBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AddToCache("a", Person("5", "Aho Anna", "ABC"));
        AddToCache("a", Person("6", "Ahonen Pekka", "XYZ"));
        // The tree is filed under the small ö although the name begins with the capital one.
        AddToCache("\xF6", Person("7", "\xD6hman Olli", "OK"));
        PersonCache::Publish(&cache);
        combo.BindNameText(&nameText);
        combo.BindClubWindow(&club);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }

    // The cache is a member of the fixture, so the static pointer would dangle after the test.
    void TearDown() override { PersonCache::Publish(nullptr); }

    void AddToCache(const std::string &letter, const CPerson &person)
    {
        // SetTree takes over the new tree, so it is looked up again to get a pointer for the
        // insertion.
        CBPersonTree *tree = cache.FindTree(letter);
        if (!tree) {
            cache.SetTree(letter, std::make_unique<CBPersonTree>());
            tree = cache.FindTree(letter);
        }
        tree->Insert(new CBPersonNode(person));
    }

    // Sends one key press per character and carries the letter in the event text with key code 0,
    // so ö needs no key code of its own.
    void Type(const QString &text)
    {
        for (QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(combo.lineEdit(), &press);
        }
    }

    void ClearText()
    {
        combo.lineEdit()->selectAll();
        QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
    }

    PersonCache cache;
    std::string nameText;
    QLineEdit club;
    // Declared last and therefore destroyed first, while the cache and the bound fields still
    // exist.
    CHenkiloComboBox combo;
};

TEST_F(HenkiloComboBoxTest, FirstLetterFillsTheListInAscendingOrder)
{
    Type("a");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.GetItemText(0), "Aho Anna");
    EXPECT_EQ(combo.GetItemClub(1), "XYZ");
    EXPECT_EQ(combo.DisplayText(1), "Ahonen Pekka, XYZ");
    EXPECT_EQ(combo.lineEdit()->text(), "a");
}

TEST_F(HenkiloComboBoxTest, CapitalNordicLetterFindsTheSmallLetterTree)
{
    Type(QString::fromUtf8("Ö"));
    ASSERT_EQ(combo.count(), 1);
    // The new person appears only if the small letter reads the same tree as the capital did and
    // the emptied text makes the list load afresh.
    AddToCache("\xF6", Person("8", "\xF6rn Eva", "OK"));
    ClearText();
    Type(QString::fromUtf8("ö"));
    EXPECT_EQ(combo.count(), 2);
}

TEST_F(HenkiloComboBoxTest, SecondCharacterKeepsTheListUntilTheTextIsEmptied)
{
    Type("a");
    // Added after the list was filled, so a count of 2 means the old list is kept and 3 means it
    // was read again.
    AddToCache("a", Person("9", "Aalto Aino", "ABC"));
    Type("h");
    EXPECT_EQ(combo.count(), 2);
    ClearText();
    Type("a");
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(HenkiloComboBoxTest, TypingEmptiesTheClubAndChoosingWritesItBack)
{
    club.setText("OLD");
    // The fourth letter rules out Aho Anna, so the text is completed to Ahonen Pekka with id 6.
    // The club stays empty until the popup closes.
    Type("Ahon");
    EXPECT_EQ(club.text(), "");
    EXPECT_EQ(combo.lineEdit()->text(), "Ahonen Pekka");
    EXPECT_EQ(combo.GetSelectedPersonId(), 6);
    combo.hidePopup();
    EXPECT_EQ(nameText, "Ahonen Pekka");
    EXPECT_EQ(club.text(), "XYZ");
}

TEST_F(HenkiloComboBoxTest, ClosingWithoutSelectionChangesNothing)
{
    Type("b");
    // Set after the typing, because typing empties the club field. No tree exists for b, so there
    // is nothing to select.
    nameText = "kept";
    club.setText("KEPT");
    combo.hidePopup();
    EXPECT_EQ(combo.GetSelectedPersonId(), CHenkiloComboBox::kNoSelection);
    EXPECT_EQ(nameText, "kept");
    EXPECT_EQ(club.text(), "KEPT");
}

TEST_F(HenkiloComboBoxTest, WithoutPublishedCacheTheListStaysEmpty)
{
    PersonCache::Publish(nullptr);
    Type("a");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.lineEdit()->text(), "a");
}

TEST(PersonCacheTest, BucketIsTheNordicLowerCaseInitial)
{
    PersonCache cache;
    // Every letter gets a tree, so a null result below means that the initial has no bucket.
    for (char letter : PersonCache::Letters())
        cache.SetTree(std::string(1, letter), std::make_unique<CBPersonTree>());
    EXPECT_EQ(PersonCache::Letters().size(), 31u);
    EXPECT_EQ(cache.FindTree("\xC5sa"), cache.FindTree("\xE5"));
    EXPECT_EQ(cache.FindTree("Zorro"), cache.FindTree("z"));
    EXPECT_NE(cache.FindTree("z"), nullptr);
    EXPECT_EQ(cache.FindTree(""), nullptr);
    EXPECT_EQ(cache.FindTree("1"), nullptr);
    // Ü is not among the 31 letters, unlike å and ö.
    EXPECT_EQ(cache.FindTree("\xDC"), nullptr);
    cache.Free();
    EXPECT_TRUE(cache.IsEmpty());
}

} // namespace
