/*
 * Checks that retired grid rows and persons are freed step by step as a share of everything
 * retired. Row data that counts its destructions shows when rows really go, while Waiting gives
 * what is left, rows and persons together. A course is freed whole with its competitors, so a step
 * can free more than its share.
 */
#include "competition/RetiredWorkspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// Row data that counts its own destruction.
class CountedInfo : public CItemInfo
{
public:
    explicit CountedInfo(int &destroyed) : m_destroyed(destroyed) {}
    ~CountedInfo() override { ++m_destroyed; }

private:
    int &m_destroyed;
};

class RetiredWorkspaceTest : public testing::Test
{
protected:
    // A course row with the number of competitor rows under it.
    std::unique_ptr<CTreeItem> Course(int competitors)
    {
        auto course = std::make_unique<CTreeItem>(std::make_unique<CountedInfo>(destroyedRows));
        for (int i = 0; i < competitors; ++i)
            course->AdoptChild(std::make_unique<CTreeItem>(std::make_unique<CountedInfo>(destroyedRows)));
        return course;
    }

    // Courses of 3 and 2 competitors and three persons: ten to free.
    void RetireTen()
    {
        CRetiredWorkspace::Rows rows;
        rows.push_back(Course(3));
        rows.push_back(Course(2));
        std::map<std::string, CPerson> persons;
        for (const char *key : {"a", "b", "c"})
            persons[key] = CPerson();
        retired.Retire(std::move(rows), std::move(persons));
    }

    // Declared before retired and so destroyed after it: rows still waiting at the end add to this
    // counter from their destructors.
    int destroyedRows = 0;
    CRetiredWorkspace retired;
};

TEST_F(RetiredWorkspaceTest, SharesFreeWholeCoursesFromTheLastThenThePersons)
{
    RetireTen();
    struct Step
    {
        double share;
        size_t waiting;
        int destroyedRows;
    };
    // A share of 0.1 asks for one of ten, but the course goes whole with 3; 0.31 asks for more
    // than 3, so the next course of 4 goes too.
    const Step steps[] = {
        {-0.5, 10, 0}, {0.0, 10, 0}, {0.1, 7, 3}, // the last course with its two competitors
        {0.3, 7, 3},   {0.31, 3, 7},              // then the first with its three
        {0.8, 0, 7},   {1.5, 0, 7},               // then the persons
    };
    for (const Step &step : steps) {
        retired.FreeUpTo(step.share);
        EXPECT_EQ(retired.Waiting(), step.waiting) << step.share;
        EXPECT_EQ(destroyedRows, step.destroyedRows) << step.share;
    }
}

TEST_F(RetiredWorkspaceTest, SharesCountAnewOnceEverythingWasFreed)
{
    RetireTen();
    retired.FreeUpTo(1.0);
    RetireTen();
    retired.FreeUpTo(0.5);
    EXPECT_EQ(retired.Waiting(), 3u);
    // Seven rows from each batch; persons are not counted.
    EXPECT_EQ(destroyedRows, 14);
}

TEST_F(RetiredWorkspaceTest, WhatIsRetiredWhileOthersWaitJoinsThemAndFreeAllEmptiesBoth)
{
    RetireTen();
    retired.FreeUpTo(0.1);
    RetireTen();
    EXPECT_EQ(retired.Waiting(), 17u);
    // Half of 20 is 10: the 3 freed earlier plus courses of 3 and 4 rows.
    retired.FreeUpTo(0.5);
    EXPECT_EQ(retired.Waiting(), 10u) << "20 retired in all: 10 freed";
    retired.FreeAll();
    EXPECT_EQ(retired.Waiting(), 0u);
    EXPECT_EQ(destroyedRows, 14);
}

} // namespace
