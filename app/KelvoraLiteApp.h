#pragma once

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CTerminationClose;
class CTerminationSignals;
class Profile;

// The application: starts the program with its main window, the command-line file and the splash.
class CKelvoraLiteApp
{
public:
    static constexpr int SPLASH_MILLISECONDS = 1500;

    // modulePath: the running program's full path (empty: the running executable's).
    explicit CKelvoraLiteApp(std::string modulePath = {});
    virtual ~CKelvoraLiteApp();

    // arguments: the command line, the program name first. False ends the program.
    bool InitInstance(const std::vector<std::string> &arguments);

    CMainFrame *MainFrame() const { return m_mainFrame.get(); }
    // The framework's profile; its recent-file list is read but never shown.
    const Profile *FrameworkProfile() const { return m_profile.get(); }

private:
    void InstallTerminationSignals();

    std::string m_modulePath;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CTerminationClose> m_terminationClose;
    std::unique_ptr<CTerminationSignals> m_terminationSignals;
};
