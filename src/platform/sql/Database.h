// One connection to an SQLite 3 database file: open, run scripts, prepare statements,
// transactions. A thin RAII layer over the C API; every failure of the database is an
// IOError carrying SQLite's own message. It does not pool, cache or run in the background.
#pragma once

#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;

namespace platform {

class Database {
public:
    enum class OpenMode {
        ReadOnly,  // the file must exist; writes fail
        ReadWrite, // the file must exist
        Create,    // read and write, made empty when missing
        // Read-only, of a file that nobody writes (a copy set aside): no lock is taken and
        // no side file beside it is read or made.
        Frozen,
    };

    // A closed database; open() it later.
    Database() = default;
    // Opens at once; throws IOError when the file cannot be opened in that mode.
    explicit Database(const std::string& path, OpenMode mode = OpenMode::Create);

    // Closes any connection open before. Waits up to two seconds for a lock held by
    // another connection before a statement reports the database as busy.
    void open(const std::string& path, OpenMode mode = OpenMode::Create);
    // Statements still alive keep the connection until they are destroyed (SQLite's
    // close_v2), so closing first and finalising later is safe. Closing twice is harmless.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // Runs a script of one or more statements that take no parameters (schema, fixed
    // content). Never splice values into the text: use prepare() and bind().
    void exec(std::string_view sql);
    // A prepared statement; it must not be used after this database is destroyed.
    Statement prepare(std::string_view sql);

    // The row id of the latest successful INSERT on this connection (0 before any).
    int64_t lastInsertRowId() const;
    // Rows changed by the latest INSERT, UPDATE or DELETE.
    int changes() const;
    // True while a transaction is open on this connection.
    bool inTransaction() const;

    // A guard that rolls back unless committed; nested guards become savepoints.
    Transaction begin() { return Transaction(*this); }

    // Runs fn inside a transaction: commits when fn returns, rolls back and rethrows when
    // it throws. Returns what fn returns. Inside another transaction it is a savepoint,
    // so an inner failure undoes only the inner work.
    template <class Fn> decltype(auto) transaction(Fn&& fn) {
        Transaction guard(*this);
        if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
            fn();
            guard.commit();
        } else {
            decltype(auto) result = fn();
            guard.commit();
            return result;
        }
    }

    // Copies the whole database, as one consistent snapshot, into a new file at path
    // (SQLite's online backup; the file must not exist), flushed to disk once complete.
    // IOError on failure, with the half-made file removed.
    void backupTo(const std::string& path) const;

    sqlite3* handle() const { return db_.get(); }

private:
    void requireOpen(std::string_view what) const;

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::string path_;
};

} // namespace platform
