/*
 * Turns a class identifier into a control in three steps: find the library's path, load the
 * library, call its exported factory. Each step that fails sets the error text and returns null;
 * after a success the text is empty.
 */
#include "platform/automation/ControlRegistry.h"

#include "platform/Ini.h"

#include <QLibrary>
#include <QString>

#include <filesystem>

ControlRegistry::ControlRegistry(std::string programFolder) : m_programFolder(std::move(programFolder)) {}

std::string ControlRegistry::LibraryPath(const std::string &classId) const
{
    const CIni registration((std::filesystem::path(m_programFolder) / FileName).string());
    const std::string library = registration.GetString(Section, classId);
    if (library.empty())
        return {};
    const std::filesystem::path path(library);
    // With the program folder "/opt/app", "x.so" gives "/opt/app/x.so", independent of the working
    // directory.
    return path.is_absolute() ? path.string() : (std::filesystem::path(m_programFolder) / path).string();
}

std::unique_ptr<AutomationControl> ControlRegistry::Create(const std::string &classId)
{
    m_lastError.clear();
    const std::string path = LibraryPath(classId);
    if (path.empty()) {
        m_lastError = "Class not registered: " + classId;
        return nullptr;
    }
    // The library stays loaded for the life of the process: controls it made may outlive this call.
    QLibrary library(QString::fromStdString(path));
    // Resolving loads the library first when needed, so null means either a failed load or an
    // absent symbol; errorString tells which.
    const auto factory = reinterpret_cast<ControlFactoryFunction>(library.resolve(ControlFactorySymbol));
    if (!factory) {
        m_lastError = library.errorString().toStdString();
        return nullptr;
    }
    // Owned at once, as the factory hands its result to the caller.
    std::unique_ptr<AutomationControl> control(factory(classId.c_str()));
    if (!control)
        m_lastError = "The library makes no control of class " + classId;
    return control;
}
