#pragma once

#include "register/fb/Date.h"
#include "register/fb/Parameters.h"
#include "register/fb/Row.h"

#include <cstdint>
#include <string>

namespace Firebird {
class IStatement;
class IResultSet;
}

namespace fb {

class Database;
class Transaction;

// A statement prepared once and executed with numbered parameters (1-based); a select opens a
// cursor whose rows Fetch() steps through, other statements deliver their RETURNING row, if any,
// as the one row to fetch.
class Statement
{
public:
    Statement(Database &database, Transaction &transaction);
    Statement(Database &database, Transaction &transaction, const std::string &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void Prepare(const std::string &sql);
    // Runs a statement (DDL among others) without preparing it on this object.
    void ExecuteImmediate(const std::string &sql);

    void SetInt(int position, std::int64_t value);
    void SetText(int position, const std::string &value);
    void SetDate(int position, Date value);
    void SetNull(int position);
    int ParameterCount() const;

    // Later executions run in this transaction; an open cursor is closed first.
    void UseTransaction(Transaction &transaction);
    void Execute();
    bool Fetch();
    void Close();

    const Row &Current() const;

private:
    void CloseCursor();
    void Free();
    Firebird::IStatement *Prepared() const;

    Database &database_;
    Transaction *transaction_;
    Firebird::IStatement *statement_ = nullptr;
    Firebird::IResultSet *cursor_ = nullptr;
    unsigned type_ = 0;
    bool rowPending_ = false;
    Parameters parameters_;
    Row row_;
};

} // namespace fb
