/*
 * Checks that QtTranslations changes the texts of Qt's standard buttons, and that its effect ends
 * with the object. ButtonTexts builds a new message box after each Install, because the button
 * texts are looked up when the box is made. The tests need Qt's Finnish catalogue on the machine.
 */
#include "platform/QtTranslations.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts of a question box's buttons, without their mnemonic marks.
std::vector<std::string> ButtonTexts()
{
    QMessageBox box(QMessageBox::Question, "", "",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    std::vector<std::string> texts;
    for (const QMessageBox::StandardButton button :
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        texts.push_back(box.button(button)->text().remove('&').toStdString());
    return texts;
}

TEST(QtTranslations, QuestionBoxButtonsFollowTheInstalledLanguage)
{
    QtTranslations translations;
    ASSERT_TRUE(translations.Install("fi")) << "Qt's Finnish catalogue (qt6-translations-l10n) is missing";
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"Kyllä", "Ei", "Peru", "OK"}));
    // An override names the context, the source text and the translation. Only Cancel changes,
    // from Peru to Peruuta; the ampersand marks the shortcut letter and is removed by ButtonTexts.
    ASSERT_TRUE(translations.Install("fi", {{"QPlatformTheme", "Cancel", "&Peruuta"}}));
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"Kyllä", "Ei", "Peruuta", "OK"}))
        << "the program's own wording comes first";
    // Installing a language replaces the earlier one, including the program's own wording for
    // Cancel.
    ASSERT_TRUE(translations.Install("en"));
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"Yes", "No", "Cancel", "OK"}));
    // An unknown language is refused, and the buttons keep their English texts.
    EXPECT_FALSE(translations.Install("xx"));
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"Yes", "No", "Cancel", "OK"}));
}

TEST(QtTranslations, RemovedWithTheObject)
{
    {
        QtTranslations translations;
        ASSERT_TRUE(translations.Install("fi"));
    }
    EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{"Yes", "No", "Cancel", "OK"}));
}

} // namespace
