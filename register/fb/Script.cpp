/*
 * Splits an SQL script into statements and runs them one by one. Split() gathers lines in pending,
 * cuts it at each terminator and carries out terminator changes itself, so Run() does not see
 * them. The whole text is split before the first statement runs, so a script with an unfinished
 * end throws before it changes the database.
 */
#include "register/fb/Script.h"

#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"

#include <fstream>
#include <sstream>
#include <strings.h>

namespace fb {

namespace {

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "SET TERM ^ ;" gives "^".
bool ReadTerminatorChange(const std::string &statement, std::string &terminator)
{
    std::istringstream words(statement);
    std::string set;
    std::string term;
    std::string next;
    // The old terminator has been cut off by now: "SET TERM ^ ;" arrives as "SET TERM ^". Missing
    // words stay empty and fail the test below.
    words >> set >> term >> next;
    if (strcasecmp(set.c_str(), "SET") != 0 || strcasecmp(term.c_str(), "TERM") != 0 || next.empty())
        return false;
    terminator = next;
    return true;
}

} // namespace

std::vector<std::string> Script::Split(const std::string &text)
{
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string pending;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Whole comment lines are dropped even in the middle of a statement; a comment after code
        // on the same line stays in its text.
        if (Trimmed(line).rfind("--", 0) == 0)
            continue;
        pending += line + "\n";
        // One line can end several statements: "A; B;" gives two. Each round searches for the
        // current terminator, which the round before may have changed.
        for (auto end = pending.find(terminator); end != std::string::npos; end = pending.find(terminator)) {
            const std::string statement = Trimmed(pending.substr(0, end));
            // Must come before ReadTerminatorChange(), because the length to erase is that of the
            // old terminator.
            pending.erase(0, end + terminator.size());
            if (statement.empty() || ReadTerminatorChange(statement, terminator))
                continue;
            statements.push_back(statement);
        }
    }
    if (!Trimmed(pending).empty())
        throw Error("The script ends inside a statement: " + Trimmed(pending));
    return statements;
}

void Script::Run(Database &database, const std::string &text)
{
    for (const std::string &sql : Split(text)) {
        // Declared before the statement, so it is destroyed after it. When a statement fails,
        // those before it stay committed.
        Transaction transaction(database);
        transaction.Start();
        Statement statement(database, transaction);
        try {
            statement.ExecuteImmediate(sql);
        } catch (const Error &error) {
            throw Error(std::string(error.what()) + "\nin: " + sql);
        }
        transaction.Commit();
    }
}

std::string Script::ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Error("Cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace fb
