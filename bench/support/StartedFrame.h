#pragma once

#include "app/MainFrame.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedPrompts.h"
#include "register/RegisterSettings.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>

// A started main window in a program folder of its own, with a copy of the shipped register, and
// scripted prompts.
class StartedFrame
{
    QTemporaryDir m_folder; // first, so that it outlives the window

public:
    StartedFrame()
    {
        std::filesystem::copy_file(ProgramFolder::Path() + "/../program/kelvora.fdb",
                                   Path() + "/kelvora.fdb");
        CRegisterSettings::UseProgramFolder(Path());
        frame.InitProgramFolder(Path() + "/KelvoraLite");
        frame.LoadLanguageStrings();
        frame.InitFromSettings();
        frame.ActivateFrame();
        // As start-up does: the workspace readers look names up in the person cache.
        frame.BuildPersonCache();
    }

    std::string Path() const { return m_folder.path().toStdString(); }

    ScriptedPrompts prompts;
    CMainFrame frame;
};
