/*
 * Splits written list text at each CR LF, so that tests can compare it line by line.
 */
#include "tests/reports/ReportLines.h"

std::vector<std::string> ReportLines(const std::string &written)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(written.substr(start, end - start));
    }
    return lines;
}
