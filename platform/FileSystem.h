#pragma once

#include <string>

// True when the path names anything (a file or a folder). "*" and "?" in the last component of
// the path match like a file-system search.
bool FileExists(const std::string &path);

// Creates the folder and every missing folder above it; failures are ignored.
void MakeFolderPath(const std::string &folderPath);

// The path with the extension of its last component (from that component's last ".") replaced by
// the given one, or the extension appended when that component has no "."; "." in folder names
// stays.
std::string WithExtension(const std::string &path, const std::string &extension);
