#pragma once

#include <QTemporaryDir>

#include <string>

// A copy of the built program's register in a temporary folder, filled by one SQL statement and
// made current for every register connection the benchmark opens.
class BenchRegister
{
public:
    explicit BenchRegister(const char *fillStatement);

    std::string Folder() const { return m_folder.path().toStdString(); }

private:
    QTemporaryDir m_folder;
};
