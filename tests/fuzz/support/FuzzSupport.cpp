/*
 * Makes the Qt application once per process, before the first input, and hands an input over as a
 * string or as a file.
 */
#include "tests/fuzz/support/FuzzSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

namespace {

QTemporaryDir &TemporaryFolder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A platform set in the environment is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QApplication> application = std::make_unique<QApplication>(*argc, *argv);
    return 0;
}

std::string InputText(const std::uint8_t *data, std::size_t size)
{
    return std::string(reinterpret_cast<const char *>(data), size);
}

const std::string &WriteInputFile(const std::uint8_t *data, std::size_t size)
{
    static const std::string path = TemporaryFolder().filePath(QStringLiteral("input")).toStdString();
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path;
}
