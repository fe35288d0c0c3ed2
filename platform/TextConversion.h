#pragma once

#include <QString>

#include <string>

// Domain texts are std::string holding Windows-1252 bytes; widgets take QString. These two
// functions are the only crossing between them. A character cp1252 cannot hold becomes "?".
QString ToQString(const std::string &cp1252Text);
std::string ToCp1252(const QString &text);

// File paths are native file-system byte strings (UTF-8), not cp1252: they go to the file
// functions unchanged and cross to widgets through this pair.
QString PathToQString(const std::string &path);
std::string QStringToPath(const QString &path);
