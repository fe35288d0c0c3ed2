#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;

// A transaction in the engine's default mode (read-write, concurrency, wait); one that is still
// active when the object goes is rolled back.
class Transaction
{
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Start();
    // A read-only, read-committed transaction: it sees every committed row and writes nothing to
    // the database when it ends.
    void StartReadOnly();
    void Commit();
    void CommitRetain();
    void Rollback();
    bool Active() const;

    Database &Owner() const;
    Firebird::ITransaction *Handle() const;

private:
    void StartWith(const unsigned char *parameters, unsigned length);

    Database &database_;
    Firebird::ITransaction *transaction_ = nullptr;
};

} // namespace fb
