/*
 * Checks where Profile keeps its ini file and what survives from one object to the next. The
 * configuration folder is redirected through XDG_CONFIG_HOME, which must be set before the first
 * Profile is made and is put back at the end.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Profile, LivesUnderTheUsersConfigurationFolderAndKeepsFourRecentFiles)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const std::string expectedPath = home.path().toStdString() + "/Vornhal Solutions Oy/Kelvora Lite.ini";
    {
        // The block ends this object before the next one is made, so the later values must come
        // from the file.
        Profile profile("Vornhal Solutions Oy", "Kelvora Lite");
        EXPECT_EQ(profile.GetPathName(), expectedPath);
        profile.LoadStdProfileSettings(4);
        EXPECT_TRUE(profile.RecentFiles().empty());

        for (int index = 1; index <= 5; ++index)
            ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File" + std::to_string(index),
                                                   index == 2 ? "" : "/k/" + std::to_string(index) + ".dat"));
        ASSERT_TRUE(profile.WriteProfileInt("Settings", "PreviewPages", 1));
        EXPECT_TRUE(std::filesystem::exists(expectedPath));
    }
    Profile again("Vornhal Solutions Oy", "Kelvora Lite");
    again.LoadStdProfileSettings(4);
    // File2 is empty and is skipped without leaving a gap, and File5 lies beyond the limit of
    // four, which leaves 1, 3 and 4.
    EXPECT_EQ(again.RecentFiles(), (std::vector<std::string>{"/k/1.dat", "/k/3.dat", "/k/4.dat"}));
    EXPECT_EQ(again.GetProfileInt("settings", "previewpages", 0), 1);
    if (previous.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

} // namespace
