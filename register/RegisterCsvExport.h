#pragma once

#include "competition/Person.h"

#include <QDate>

#include <string>
#include <vector>

// The whole person register as the program's own CSV file (UTF-8 with a byte-order mark, ";" after
// every field, one line feed after every line), which the register CSV import reads back.
class CRegisterCsvExport
{
public:
    enum class Result
    {
        Written,
        NothingToWrite,
        WriteFailed
    };

    // "register_<year><month><day>.csv".
    static std::string DefaultFileName(const QDate &date);
    // The chosen path without its last name's extension (from its last "."), with ".csv".
    static std::string CsvPath(const std::string &chosenPath);
    static std::string FileText(const std::vector<CPerson> &persons);

    // Reads every register person (with the register's own progress) and replaces the file with
    // them; an empty or unreadable register writes nothing, a failed write shows 63512.
    static Result Export(const std::string &path);
};
