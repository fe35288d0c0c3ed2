/*
 * Installs a setter that collects moments in a vector, calls SetComputerClock and expects that one
 * moment back. Installing returns the setter it replaces, so the last line both restores it and
 * checks it wasn't null.
 */
#include "platform/ComputerClock.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ComputerClock, AnInstalledSetterReceivesEveryMomentInsteadOfTheSystemClock)
{
    std::vector<QDateTime> moments;
    const ComputerClockSetter previous = InstallComputerClockSetter([&](const QDateTime &moment) {
        moments.push_back(moment);
    });
    const QDateTime moment(QDate(2003, 4, 5), QTime(18, 47, 31, 250));
    SetComputerClock(moment);
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments.front(), moment);
    EXPECT_FALSE(InstallComputerClockSetter(previous) == nullptr);
}
