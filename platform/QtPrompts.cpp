/*
 * Shows prompts as Qt widgets, which belong to the application's thread, so the methods check
 * OnUserInterfaceThread first. There, RunMessageBox turns the type bits into buttons and an icon
 * and maps the click back to an answer. From another thread, OK notices and beeps are queued to
 * the application, other boxes go to standard error with the cancelling answer, file dialogs count
 * as cancelled and wait-cursor calls do nothing.
 */
#include "platform/QtPrompts.h"

#include "platform/FileFilter.h"
#include "platform/TextConversion.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The cast gives null both without an application and with a QCoreApplication that has no widgets,
// so console programs take the fallback paths too.
bool OnUserInterfaceThread()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The order matters: RunMessageBox picks the default button by its index here. An unknown button
// set gets a lone OK.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(unsigned type)
{
    using Button = QMessageBox::StandardButton;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{Button::Ok, IDOK}, {Button::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{Button::Abort, IDABORT}, {Button::Retry, IDRETRY}, {Button::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{Button::Yes, IDYES}, {Button::No, IDNO}, {Button::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{Button::Yes, IDYES}, {Button::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{Button::Retry, IDRETRY}, {Button::Cancel, IDCANCEL}};
    default:
        return {{Button::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A window kept above the others, such as a progress window, is shown.
bool WindowKeptOnTopShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

int RunMessageBox(const QString &text, const QString &caption, unsigned type, QWidget *owner)
{
    // Above a progress window the box is kept on top too, and owned by none: the progress window may
    // close while the box is open.
    const bool aboveProgress = WindowKeptOnTopShown();
    // Held on the heap because a notice above a progress window outlives this function.
    auto box = std::make_unique<QMessageBox>(
        IconOf(type), caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text,
        QMessageBox::NoButton,
        aboveProgress ? nullptr
        : owner       ? owner
                      : QApplication::activeWindow());
    const auto buttons = ButtonsOf(type);
    for (const auto &[button, answer] : buttons)
        box->addButton(button);
    // MB_DEFBUTTON2 is 0x100, which shifts to index 1: No in an MB_YESNO box. An index past the
    // set, such as MB_DEFBUTTON3 with two buttons, falls back to the first.
    const std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    box->setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].first);
    if (aboveProgress) {
        // show(), unlike exec(), does not make the box modal by itself, so modality is set here
        // for the notice path.
        box->setWindowModality(Qt::ApplicationModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if ((type & MB_TYPEMASK) == MB_OK) {
            // Nobody waits for the answer of a notice: the work under the progress window goes on.
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Ownership passes to the box itself, which deletes itself on closing; IDOK is
            // returned before the user has reacted.
            box.release()->show();
            return IDOK;
        }
    }
    // exec() runs a nested event loop, so timers and queued calls still run while the box is open.
    const auto clicked = static_cast<QMessageBox::StandardButton>(box->exec());
    for (const auto &[button, answer] : buttons) {
        if (button == clicked)
            return answer;
    }
    // A result that matches none of the offered buttons counts as a refusal.
    return QtPrompts::CancellingAnswer(type);
}

} // namespace

// Picks the answer that declines, from the buttons the set really has: MB_YESNO has no Cancel, so
// it gives IDNO.
int QtPrompts::CancellingAnswer(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int QtPrompts::MessageBox(const std::string &text, const std::string &caption, unsigned type, QWidget *owner)
{
    if (OnUserInterfaceThread())
        return RunMessageBox(ToQString(text), ToQString(caption), type, owner);
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    // A notice has one possible answer, so it can be returned without waiting for the other
    // thread. The texts are captured as converted copies because the references may be gone when
    // the call runs, and no owner is passed, since that widget could be gone too.
    if (application && (type & MB_TYPEMASK) == MB_OK) {
        QMetaObject::invokeMethod(
            application,
            [text = ToQString(text), caption = ToQString(caption), type] {
                RunMessageBox(text, caption, type, nullptr);
            },
            Qt::QueuedConnection);
        return IDOK;
    }
    std::cerr << text << std::endl;
    return CancellingAnswer(type);
}

std::optional<std::string> QtPrompts::FileDialog(const FileDialogRequest &request)
{
    if (!OnUserInterfaceThread())
        return std::nullopt;
    QFileDialog dialog(request.owner ? request.owner : QApplication::activeWindow(),
                       ToQString(request.title));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersFromFilterText(request.filter));
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    // Qt's option is the negative of the request's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.fileName.empty())
        dialog.selectFile(PathToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QStringToPath(dialog.selectedFiles().constFirst());
}

void QtPrompts::BeginWaitCursor()
{
    // Qt stacks override cursors, so calls must be paired with EndWaitCursor; nested pairs keep
    // the wait cursor until the outermost one ends.
    if (OnUserInterfaceThread())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPrompts::EndWaitCursor()
{
    if (OnUserInterfaceThread())
        QApplication::restoreOverrideCursor();
}

void QtPrompts::MessageBeep(unsigned)
{
    if (OnUserInterfaceThread())
        QApplication::beep();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QApplication::beep(); }, Qt::QueuedConnection);
}

void QtPrompts::Beep(unsigned, unsigned)
{
    // Qt's beep takes no pitch or length, so both are ignored; going through MessageBeep keeps the
    // call usable from other threads.
    MessageBeep(MB_OK);
}
