/*
 * Drives one statement through prepare, execute and fetch. Prepare() gives the input description
 * to parameters_ and the output description to row_; Execute() builds the input message and either
 * opens a cursor or runs the statement straight into the row's buffer. Fetch() serves both cases,
 * from cursor_ or from rowPending_, and Current() shows the row it delivered. The database and the
 * transaction are only referenced, so they must outlive their use here.
 */
#include "register/fb/Statement.h"

#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Status.h"
#include "register/fb/Transaction.h"

namespace fb {

Statement::Statement(Database &database, Transaction &transaction)
    : database_(database)
    , transaction_(&transaction)
{
}

Statement::Statement(Database &database, Transaction &transaction, const std::string &sql)
    : Statement(database, transaction)
{
    Prepare(sql);
}

Statement::~Statement()
{
    Free();
}

void Statement::Prepare(const std::string &sql)
{
    Free();
    Status status;
    statement_ = database_.Attachment()->prepare(&status, transaction_->Handle(), 0, sql.c_str(),
                                                 SQL_DIALECT_V6,
                                                 Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    // Cleared before Check() throws, so that Prepared() reports a missing statement and Free() has
    // nothing to release.
    if (status.Failed())
        statement_ = nullptr;
    status.Check();
    type_ = statement_->getType(&status);
    status.Check();
    Firebird::IMessageMetadata *input = statement_->getInputMetadata(&status);
    status.Check();
    // Reset() here and Describe() below take over the references, so neither is released in this
    // method.
    parameters_.Reset(input);
    Firebird::IMessageMetadata *output = statement_->getOutputMetadata(&status);
    status.Check();
    row_.Describe(output);
}

void Statement::ExecuteImmediate(const std::string &sql)
{
    Status status;
    // The four nulls mean that no parameters go in and no row comes out.
    database_.Attachment()->execute(&status, transaction_->Handle(), 0, sql.c_str(), SQL_DIALECT_V6,
                                    nullptr, nullptr, nullptr, nullptr);
    status.Check();
}

void Statement::SetInt(int position, std::int64_t value)
{
    parameters_.Set(position, value);
}

void Statement::SetText(int position, const std::string &value)
{
    parameters_.Set(position, value);
}

void Statement::SetDate(int position, Date value)
{
    parameters_.Set(position, value);
}

void Statement::SetNull(int position)
{
    parameters_.Set(position, std::monostate{});
}

int Statement::ParameterCount() const
{
    return parameters_.Count();
}

void Statement::UseTransaction(Transaction &transaction)
{
    // An open cursor belongs to the old transaction. The prepared statement and its parameter
    // values are kept.
    Close();
    transaction_ = &transaction;
}

void Statement::Execute()
{
    Firebird::IStatement *prepared = Prepared();
    // Rows left over from the last execution are given up before the statement runs again.
    CloseCursor();
    rowPending_ = false;
    // Values survive from one execution to the next, so a caller sets only those that change. The
    // message is built anew because text lengths may differ.
    parameters_.Build();
    Status status;
    if (type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd) {
        cursor_ = prepared->openCursor(&status, transaction_->Handle(), parameters_.Metadata(),
                                       parameters_.Buffer(), row_.Metadata(), 0);
        if (status.Failed())
            cursor_ = nullptr;
        status.Check();
        // The cursor stands before the first row, so Fetch() has to succeed before Current() holds
        // data.
        return;
    }
    const bool delivers = row_.Count() > 0;
    prepared->execute(&status, transaction_->Handle(), parameters_.Metadata(), parameters_.Buffer(),
                      delivers ? row_.Metadata() : nullptr, delivers ? row_.Buffer() : nullptr);
    status.Check();
    // Set only after the check, so a failed execution leaves no row to fetch.
    rowPending_ = delivers;
}

bool Statement::Fetch()
{
    if (cursor_ == nullptr) {
        // The row is already in the buffer: the first call reports it, the next returns false.
        const bool pending = rowPending_;
        rowPending_ = false;
        return pending;
    }
    Status status;
    const int result = cursor_->fetchNext(&status, row_.Buffer());
    status.Check();
    if (result == Firebird::IStatus::RESULT_OK)
        return true;
    // With errors ruled out, any other result means there are no more rows. Closing the cursor
    // here sends later calls into the branch above, where they return false.
    CloseCursor();
    return false;
}

void Statement::Close()
{
    CloseCursor();
    rowPending_ = false;
}

const Row &Statement::Current() const
{
    return row_;
}

void Statement::CloseCursor()
{
    if (cursor_ == nullptr)
        return;
    Status status;
    cursor_->close(&status);
    // A successful close gives up the reference itself; after a failed one it is released here.
    // The failure is not reported, since the destructor also comes this way.
    if (status.Failed())
        cursor_->release();
    cursor_ = nullptr;
}

void Statement::Free()
{
    // The cursor has to go before the statement it was opened from.
    Close();
    if (statement_ == nullptr)
        return;
    Status status;
    statement_->free(&status);
    if (status.Failed())
        statement_->release();
    statement_ = nullptr;
}

Firebird::IStatement *Statement::Prepared() const
{
    if (statement_ == nullptr)
        throw Error("The statement is not prepared.");
    return statement_;
}

} // namespace fb
