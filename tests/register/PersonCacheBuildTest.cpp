/*
 * Builds the main frame's person cache from a register and checks in which letter tree the persons
 * land. Starting the frame publishes its cache, and building does nothing while no cache is
 * published, so StartFrame has to come before BuildPersonCache.
 */
#include "app/MainFrame.h"
#include "register/PersonCache.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

namespace {

class PersonCacheBuildTest : public RegisterFixture
{
protected:
    // Called once a test has made its register or pointed away from it, so the frame starts with
    // that state settled.
    void StartFrame()
    {
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->InitFromSettings();
    }

    FrameTestFolder program;
    // Declared after the program folder, so the frame is destroyed before the folder is removed.
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(PersonCacheBuildTest, EveryPersonWithAClubLandsInTheTreeOfItsInitial)
{
    MakeRegister(Schema::Shipped);
    // The raw string is interrupted for the name with \xC5, because escapes are not translated
    // inside raw strings.
    Execute(R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (1, 1, 12, 'Aho Kalle');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (2, 1, 13, 'aalto aino');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (3, 1, 14, ')"
            "\xC5kerman \xC5sa"
            R"(');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (4, 1, 15, '1 Numero');
)");
    StartFrame();
    ASSERT_EQ(PersonCache::Published(), &frame->m_personCache);
    frame->BuildPersonCache();
    ASSERT_NE(frame->m_personCache.FindTree("a"), nullptr);
    // Aho and aalto share one tree whatever the case of the letter. A letter without persons still
    // has a tree with a count of 0, whereas a digit has no tree at all.
    EXPECT_EQ(frame->m_personCache.FindTree("A")->GetCount(), 2);
    EXPECT_EQ(frame->m_personCache.FindTree("\xE5")->GetCount(), 1);
    EXPECT_EQ(frame->m_personCache.FindTree("z")->GetCount(), 0);
    EXPECT_EQ(frame->m_personCache.FindTree("1"), nullptr);
    frame->FreePersonCache();
    EXPECT_TRUE(frame->m_personCache.IsEmpty());
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(PersonCacheBuildTest, UnreachableRegisterLeavesEveryTreeEmpty)
{
    PointAtMissingRegister();
    StartFrame();
    frame->BuildPersonCache();
    EXPECT_EQ(frame->m_personCache.FindTree("a")->GetCount(), 0);
    // The failure is reported once, not once per letter.
    EXPECT_EQ(MessageCount(), 1u);
}

TEST_F(PersonCacheBuildTest, UnpublishedCacheIsNotBuilt)
{
    CMainFrame unstarted;
    // Withdrawn after the frame is constructed, so nothing is published at the time of the build.
    PersonCache::Publish(nullptr);
    unstarted.BuildPersonCache();
    EXPECT_TRUE(unstarted.m_personCache.IsEmpty());
}

} // namespace
