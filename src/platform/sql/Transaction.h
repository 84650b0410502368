// A transaction guard: begins on construction and rolls back on destruction unless it
// was committed. Inside an open transaction it is a savepoint, so guards nest.
#pragma once

#include <string>

namespace platform {

class Database;

class Transaction {
public:
    // BEGIN (or SAVEPOINT when a transaction is already open); IOError when that fails.
    explicit Transaction(Database& db);
    // Rolls back what is still open. Errors here are swallowed: the destructor also runs
    // while an exception unwinds, and SQLite may have rolled back by itself already.
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;

    // COMMIT (or RELEASE of the savepoint). On failure it throws IOError and stays
    // open, so the destructor still rolls back.
    void commit();
    // Undoes the work now; afterwards the guard is closed.
    void rollback();
    bool isOpen() const { return db_ != nullptr; }

private:
    Database* db_ = nullptr;
    std::string savepoint_; // empty for a top-level transaction
};

} // namespace platform
