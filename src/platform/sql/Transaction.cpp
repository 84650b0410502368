// The transaction guard: BEGIN/COMMIT/ROLLBACK at the top, savepoints when nested.
#include "platform/sql/Transaction.h"

#include "platform/sql/Database.h"

#include <cstdint>

namespace platform {

Transaction::Transaction(Database& db) {
    if (db.inTransaction()) {
        // Names only need to differ between the guards open at one time; the guard's own
        // address does that.
        std::string name = "tx" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
        db.exec("SAVEPOINT " + name);
        savepoint_ = name;
    } else {
        db.exec("BEGIN");
    }
    db_ = &db;
}

Transaction::Transaction(Transaction&& other) noexcept
    : db_(other.db_), savepoint_(std::move(other.savepoint_)) {
    other.db_ = nullptr;
}

Transaction::~Transaction() {
    if (!db_) return;
    try {
        rollback();
    } catch (...) {
        // See the header: nothing useful can be done with a failed rollback here.
    }
}

void Transaction::commit() {
    if (!db_) return;
    db_->exec(savepoint_.empty() ? std::string("COMMIT") : "RELEASE " + savepoint_);
    db_ = nullptr;
}

void Transaction::rollback() {
    if (!db_) return;
    Database* db = db_;
    db_ = nullptr;
    if (!db->isOpen()) return;
    if (savepoint_.empty()) {
        // Some failures (a full disk, ON CONFLICT ROLLBACK) end the transaction inside
        // SQLite already; a second ROLLBACK would only fail.
        if (db->inTransaction()) db->exec("ROLLBACK");
    } else {
        db->exec("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
    }
}

} // namespace platform
