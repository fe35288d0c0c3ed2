#pragma once

#include <string>
#include <vector>

namespace fb {

class Database;

// An SQL script in isql's form: statements end with the terminator (";" until a
// "SET TERM <new> <old>" line changes it), lines that begin with "--" are comments.
class Script
{
public:
    static std::vector<std::string> Split(const std::string &text);
    // Runs every statement in its own transaction, committed before the next one starts.
    static void Run(Database &database, const std::string &text);
    static std::string ReadFile(const std::string &path);
};

} // namespace fb
