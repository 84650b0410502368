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

    // The database's own check of its pages (PRAGMA quick_check), listing at most
    // `maxProblems`: "" when the file is whole, else what SQLite found wrong, joined by
    // "; ". A file the check cannot read as a database (corrupt, not a database, a format
    // or schema this SQLite does not know) is damaged too: SQLite's message is then the
    // one problem. Failures of the surroundings (see below) are an IOError.
    std::string quickCheck(int maxProblems = 5);
    // SQLite's message and extended result code for the latest failure on this connection
    // ("" and 0 while closed).
    std::string lastError() const;
    int lastErrorCode() const;
    // SQLite's result code of a plain failure (SQLITE_ERROR), for callers without a
    // connection to ask.
    static constexpr int PLAIN_FAILURE = 1;
    // Whether a result code is a failure of the moment or of the surroundings (locked, out
    // of memory or disk, no access, an I/O error), which says nothing of the file's
    // content.
    static bool isFailureOfSurroundings(int code);
    // Whether the main database opened read-only (a header this SQLite may read but not
    // write opens so without a word).
    bool isReadOnly() const;
    // Writes the whole write-ahead log into the main file and empties it; false when
    // another connection kept it from finishing (lastError says why).
    bool checkpointTruncate();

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
