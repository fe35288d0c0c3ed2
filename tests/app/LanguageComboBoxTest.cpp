/*
 * Loads one real and one missing flag picture into the language combo box and checks that choosing
 * goes by language number, with nothing selected until SelectLanguage succeeds.
 */
#include "tests/app/FrameTestFolder.h"
#include "ui/controls/LanguageComboBox.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(LanguageComboBox, ItemsKeepTheFileOrderAndOnlySelectLanguageChoosesOne)
{
    FrameTestFolder folder;
    QPixmap flag(16, 16);
    flag.fill(Qt::blue);
    flag.save(QString::fromStdString(folder.Path() + "/fi.png"));

    CLanguageComboBox languages;
    languages.AddLanguage("1", "Suomi", folder.Path() + "/fi.png");
    languages.AddLanguage("04", "English", folder.Path() + "/missing.png");

    ASSERT_EQ(languages.count(), 2);
    EXPECT_FALSE(languages.itemIcon(0).isNull());
    EXPECT_TRUE(languages.itemIcon(1).isNull());
    std::string selected;
    EXPECT_FALSE(languages.GetSelectedLanguage(selected));
    EXPECT_EQ(selected, "");

    // The item was added as "04" but is found and reported as "4", so numbers match without their
    // leading zero. A number that no item has returns false and leaves the choice alone.
    EXPECT_TRUE(languages.SelectLanguage("4"));
    EXPECT_TRUE(languages.GetSelectedLanguage(selected));
    EXPECT_EQ(selected, "4");
    EXPECT_FALSE(languages.SelectLanguage("6"));
    EXPECT_EQ(languages.currentText().toStdString(), "English");
}

} // namespace
