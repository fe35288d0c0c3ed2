#pragma once

#include <QStringList>

#include <string>

// The Qt name filters of a cp1252 filter text of the form "Text files (*.txt) |*.txt|All|*.*||".
QStringList NameFiltersFromFilterText(const std::string &filter);
