#pragma once

#include <string>
#include <vector>

// The lines of a written list, each without its CR LF; text after the last CR LF is dropped.
std::vector<std::string> ReportLines(const std::string &written);
