/*
 * Guards one engine transaction, whose handle is non-null exactly while it counts as active.
 * Starting sets the handle, commit and rollback end it, and a retaining commit keeps it for
 * further work. Each engine call gets a fresh Status, and its failure leaves as an Error, except
 * in the destructor.
 */
#include "register/fb/Transaction.h"

#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Status.h"

#include <ibase.h>

namespace fb {

Transaction::Transaction(Database &database)
    : database_(database)
{
}

Transaction::~Transaction()
{
    try {
        Rollback();
    } catch (const Error &) {
        // Destruction cannot report; the engine drops the transaction with the connection.
    }
}

void Transaction::Start()
{
    StartWith(nullptr, 0);
}

void Transaction::StartReadOnly()
{
    static const unsigned char parameters[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                               isc_tpb_rec_version};
    StartWith(parameters, sizeof parameters);
}

void Transaction::StartWith(const unsigned char *parameters, unsigned length)
{
    // A second start would overwrite the handle of the running transaction, so it is refused.
    if (Active())
        throw Error("The transaction is already active.");
    Status status;
    transaction_ = database_.Attachment()->startTransaction(&status, length, parameters);
    // The handle is cleared before Check() throws, so a failed start leaves the object inactive
    // and ready for another try.
    if (status.Failed())
        transaction_ = nullptr;
    status.Check();
}

void Transaction::Commit()
{
    Status status;
    Handle()->commit(&status);
    status.Check();
    // Reached only when the commit succeeded. After a failure the handle stays, so the caller or
    // the destructor can still roll back.
    transaction_ = nullptr;
}

void Transaction::CommitRetain()
{
    Status status;
    Handle()->commitRetaining(&status);
    status.Check();
}

void Transaction::Rollback()
{
    if (!Active())
        return;
    Status status;
    transaction_->rollback(&status);
    // A successful rollback gives up the interface itself; after a failed one the reference is
    // still held and is released here.
    if (status.Failed())
        transaction_->release();
    // Cleared before Check(), so the object is inactive even when the rollback throws.
    transaction_ = nullptr;
    status.Check();
}

bool Transaction::Active() const
{
    return transaction_ != nullptr;
}

Database &Transaction::Owner() const
{
    return database_;
}

Firebird::ITransaction *Transaction::Handle() const
{
    if (!Active())
        throw Error("The transaction is not active.");
    return transaction_;
}

} // namespace fb
