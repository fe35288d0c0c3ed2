#include "app/KelvoraLiteApp.h"

#include "app/CustomCommandLineInfo.h"
#include "app/MainFrame.h"
#include "platform/Profile.h"
#include "platform/Sleep.h"
#include "platform/TerminationClose.h"
#include "platform/TerminationSignals.h"
#include "platform/TextConversion.h"
#include "register/DatabaseUpgrade.h"
#include "register/RegisterSettings.h"
#include "register/OneRegisterMessage.h"
#include "resources/FrameTextIds.h"
#include "resources/ProgramIcons.h"
#include "texts/LanguageContext.h"
#include "texts/LanguageString.h"

#include <QApplication>
#include <QSplashScreen>

#include <filesystem>
#include <iostream>

namespace {

// A relative path of the command line is meant against the folder the program was started in,
// before start-up makes the program folder the current one.
std::string PathFromStartFolder(const std::string &path)
{
    if (path.empty())
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

const char *const PROFILE_KEY = "Vornhal Solutions Oy";
const char *const PROFILE_APPLICATION = "KelvoraLite";
constexpr int PROFILE_RECENT_FILES = 4;

} // namespace

CKelvoraLiteApp::CKelvoraLiteApp(std::string modulePath) : m_modulePath(std::move(modulePath)) {}

CKelvoraLiteApp::~CKelvoraLiteApp() = default;

bool CKelvoraLiteApp::InitInstance(const std::vector<std::string> &arguments)
{
    QApplication::setApplicationName(QStringLiteral("Kelvora Lite"));
    QApplication::setOrganizationName(QString::fromUtf8(PROFILE_KEY));
    QApplication::setWindowIcon(ProgramIcon());
    m_profile = std::make_unique<Profile>(PROFILE_KEY, PROFILE_APPLICATION);
    m_profile->LoadStdProfileSettings(PROFILE_RECENT_FILES);

    CCustomCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    m_mainFrame = std::make_unique<CMainFrame>();
    // The window stays hidden until its settings are in; a flash of it would show nothing.
    m_mainFrame->ActivateFrame(false);
    m_mainFrame->m_commandLineFile = PathFromStartFolder(commandLine.FileToOpen());
    m_mainFrame->setWindowTitle(ToQString(LoadLanguageString(text_id::ProgramTitle)));
    m_mainFrame->hide();
    m_terminationClose =
        std::make_unique<CTerminationClose>([frame = m_mainFrame.get()] { frame->CloseWithoutQuestions(); });
    m_terminationSignals =
        std::make_unique<CTerminationSignals>([close = m_terminationClose.get()] { close->Request(); });
    InstallTerminationSignals();

    auto splash = std::make_unique<QSplashScreen>(SplashPicture());
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    Sleep(SPLASH_MILLISECONDS);

    if (m_modulePath.empty())
        m_mainFrame->InitProgramFolder();
    else
        m_mainFrame->InitProgramFolder(m_modulePath);
    // Before the command-line workspace is read, which resolves its persons in the register.
    CRegisterSettings::UseProgramFolder(m_mainFrame->GetProgramFolder());
    m_mainFrame->LoadLanguageStrings();
    m_mainFrame->InitFromSettings();
    m_mainFrame->show();
    m_mainFrame->repaint();
    m_mainFrame->ApplyLanguageToMenus();
    m_mainFrame->ApplyGridHeaderTexts();
    splash.reset();
    {
        const COneRegisterMessage oneMessage;
        CDatabaseUpgrade(CLanguageContext::LanguageSetting(m_mainFrame->Settings())).Run();
        m_mainFrame->BuildPersonCache();
    }
    // Again after the register's engine has set its own handlers, which would swallow both signals.
    InstallTerminationSignals();
    m_terminationClose->StartUpDone();
    return true;
}

void CKelvoraLiteApp::InstallTerminationSignals()
{
    if (!m_terminationSignals->Install())
        std::cerr << "SIGTERM and SIGINT cannot be handled\n";
}
