#pragma once

#include <optional>
#include <string>

class QWidget;

// Button sets, icons and default buttons of a message box, combined with "|".
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// Answers of a message box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// What a file dialog is asked for. The filter has the form "Text files (*.txt) |*.txt||"
// (description and patterns in pairs, patterns separated by ";").
struct FileDialogRequest
{
    bool open = true;
    std::string filter;
    std::string defaultExtension; // without the dot; appended to a name typed without one
    std::string fileName;         // proposed name or path
    std::string title;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
    QWidget *owner = nullptr;
};

// The user-facing prompts of the program: message boxes, file dialogs, the wait cursor and the
// beeper. The program uses the installed implementation, so that headless tests can script the
// answers and see what would have been shown.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // Texts are cp1252; an empty caption means the application's name. Returns IDOK, IDYES, ...
    virtual int MessageBox(const std::string &text, const std::string &caption, unsigned type, QWidget *owner) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest &request) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void MessageBeep(unsigned type) = 0;
    virtual void Beep(unsigned frequency, unsigned durationMilliseconds) = 0;

    // The installed prompts; the Qt widgets when none is installed.
    static Prompts &Current();
    // Installs the prompts (not owned) and returns the previous ones; null restores the Qt widgets.
    static Prompts *Install(Prompts *prompts);
};

int ShowMessageBox(const std::string &text, unsigned type = MB_OK, const std::string &caption = {},
                   QWidget *owner = nullptr);
std::optional<std::string> ShowFileDialog(const FileDialogRequest &request);
void MessageBeep(unsigned type = MB_OK);
void Beep(unsigned frequency, unsigned durationMilliseconds);
