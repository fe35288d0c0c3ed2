/*
 * Builds a menu bar and a tool bar from small tables and checks that both work through the
 * router's actions. The fixture supplies texts by text id, records the command ids that are
 * dispatched, and lets one flag decide whether command 30004 is enabled. The tests find menus by
 * position, trigger actions, and run the update by hand or leave it to an idle event loop.
 */
#include "kit/CommandRouter.h"
#include "kit/LanguageTexts.h"
#include "kit/MenuBuilder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <vector>

namespace {

// A command has its command id first and its text id second; a popup has only a text id.
const std::vector<MenuItem> kMenu = {
    MenuItem::Popup(63226, {MenuItem::Command(30086, 63246), MenuItem::Command(30064, 63240),
                            MenuItem::Popup(63485, {MenuItem::Command(30135, 0)}), MenuItem::Separator(),
                            MenuItem::Command(63075, 63245)}),
    MenuItem::Popup(63227, {MenuItem::Command(30004, 63230), MenuItem::Command(30096, 63247)}),
};
// 30121 is in no menu, so its action comes from the tool bar alone.
const ToolbarTable kToolbar = {30086, 30064, ID_SEPARATOR, 30004, 30096, 30121};

class MenuBuilderTest : public testing::Test
{
protected:
    MenuBuilderTest() : router(&window)
    {
        // The source must be set before the bars are built, because the titles are read while
        // building.
        LanguageTexts::SetSource([](int textId) -> std::string {
            switch (textId) {
            case 63226: return "&Tiedosto";
            case 63246: return "&Uusi";
            case 63485: return "Viimeisimm\xE4t tiedostot";
            case 63230: return "&Purku";
            default: return "";
            }
        });
        router.SetDispatcher([this](int id) { dispatched.push_back(id); });
        router.SetUpdateHandler([this](CommandUpdate &update) {
            if (update.Id() == 30004)
                update.Enable(recorderEnabled);
        });
        MenuBuilder::BuildMenuBar(window.menuBar(), kMenu, router);
        MenuBuilder::BuildToolBar(window.addToolBar("main"), kToolbar, router, {});
    }
    // The source outlives the window, so it is removed here to keep these texts out of later
    // tests.
    ~MenuBuilderTest() override { LanguageTexts::SetSource({}); }

    QMainWindow window;
    CommandRouter router;
    std::vector<int> dispatched;
    bool recorderEnabled = false;
};

TEST_F(MenuBuilderTest, MenusFollowTheTableByPosition)
{
    QMenu *file = MenuBuilder::PopupAt(window.menuBar(), 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().size(), 5);
    EXPECT_TRUE(file->actions()[3]->isSeparator());
    // The menu holds the router's own action, so a text or state set through the router shows in
    // the menu too.
    EXPECT_EQ(file->actions()[0], router.Action(30086));
    QMenu *recent = MenuBuilder::PopupAt(file, 2);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->actions().front(), router.Action(30135));
    // Position 0 holds a command and not a popup, and position 5 is past the end; both give null.
    EXPECT_EQ(MenuBuilder::PopupAt(file, 0), nullptr);
    EXPECT_EQ(MenuBuilder::PopupAt(window.menuBar(), 5), nullptr);
}

TEST_F(MenuBuilderTest, TextsComeFromTextIdsAndEmptyTextsKeepTheOld)
{
    QMenu *file = MenuBuilder::PopupAt(window.menuBar(), 0);
    EXPECT_EQ(file->title(), "&Tiedosto");
    EXPECT_EQ(router.Action(30086)->text(), "&Uusi");
    EXPECT_EQ(MenuBuilder::PopupAt(file, 2)->title(), QString::fromUtf8("Viimeisimmät tiedostot"));

    // The source has no text for 63240, the text id of this command, so applying the texts must
    // leave Avaa in place.
    router.Action(30064)->setText("Avaa");
    MenuBuilder::ApplyTexts(&window);
    EXPECT_EQ(router.Action(30064)->text(), "Avaa");

    // A command added this way brings its text and no text id, so the path must survive
    // ApplyTexts.
    QAction *recentFile = MenuBuilder::AddCommand(MenuBuilder::PopupAt(file, 2), 30136, "/k/kisa.dat", router);
    MenuBuilder::ApplyTexts(&window);
    EXPECT_EQ(recentFile->text(), "/k/kisa.dat");
}

TEST_F(MenuBuilderTest, EveryCommandReachesTheOneDispatcher)
{
    router.Action(30086)->trigger();
    router.Action(30121)->trigger();
    QMenu *recent = MenuBuilder::PopupAt(MenuBuilder::PopupAt(window.menuBar(), 0), 2);
    MenuBuilder::AddCommand(recent, 30138, "/k/b.dat", router)->trigger();
    EXPECT_EQ(dispatched, (std::vector<int>{30086, 30121, 30138}));
}

TEST_F(MenuBuilderTest, UpdateHandlerDecidesEnablingAndDirectEnablingLastsUntilTheNextUpdate)
{
    router.UpdateCommands();
    EXPECT_FALSE(router.Action(30004)->isEnabled());
    EXPECT_TRUE(router.Action(30096)->isEnabled());

    // The update handler leaves 30096 alone, so the next update enables it again and this setting
    // is lost.
    router.Enable(30096, false);
    EXPECT_FALSE(router.Action(30096)->isEnabled());
    recorderEnabled = true;
    router.UpdateCommands();
    EXPECT_TRUE(router.Action(30004)->isEnabled());
    EXPECT_TRUE(router.Action(30096)->isEnabled());
}

TEST_F(MenuBuilderTest, IdleEventLoopRunsTheUpdate)
{
    // The flag is false and nothing below calls UpdateCommands, so only the update run by the idle
    // loop can disable the action again.
    router.Enable(30004, true);
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(router.Action(30004)->isEnabled());
}

} // namespace
