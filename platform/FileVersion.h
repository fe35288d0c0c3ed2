#pragma once

#include <string>

// The file version and the product version of a file, each "%u.%u.%u.%u", joined by "|". The
// program file carries the build's version; any other file has none and gives "|"; a file that
// cannot be read gives "". A name ending in ".exe" stands for the file without that ending.
std::string GetFileVersionText(const std::string &filePath);
