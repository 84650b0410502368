// One SQLite connection over the C API; errors become IOError with SQLite's message.
#include "platform/sql/Database.h"

#include "platform/Errors.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// Wraps one SQLite connection, owned by a unique_ptr whose deleter closes it. open() drops the
// former connection and stores the new one only once it is opened and configured; operations that
// need a connection call requireOpen first, which throws without one, while the plain state
// queries give a neutral answer instead. backupTo copies the main database through a second,
// temporary connection and then flushes the file. quickCheck separates a damaged file, which it
// reports as text, from a failure to read it, which it throws.
constexpr int BUSY_TIMEOUT_MS = 2000;
// Long scripts are cut in messages: the start is enough to tell which one failed.
constexpr size_t MAX_SQL_IN_MESSAGE = 200;

std::string shortSql(std::string_view sql) {
    if (sql.size() <= MAX_SQL_IN_MESSAGE) return std::string(sql);
    return std::string(sql.substr(0, MAX_SQL_IN_MESSAGE)) + "...";
}

// "file:" and the path with the characters a URI gives a meaning escaped, then the
// parameter that tells SQLite the file never changes.
std::string frozenUri(const std::string& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        // A bare '?' would start the parameters, '#' a fragment and '%' an escape, so the path
        // would be cut or altered.
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
            uri += '%';
            // The high half of the byte, then the low: '#' is 0x23 and becomes "%23". The unsigned
            // type of c keeps the index within 0 to 15 for bytes from 0x80 up.
            uri += HEX[c >> 4];
            uri += HEX[c & 0xF];
        } else {
            uri += char(c);
        }
    }
    // SQLite then takes no locks and looks for no changes, so a file that does change under this
    // connection can give wrong results.
    return uri + "?immutable=1";
}

} // namespace

void Database::Closer::operator()(sqlite3* db) const {
    // close_v2 never fails for open statements: it defers the close until they are gone.
    sqlite3_close_v2(db);
}

Database::Database(const std::string& path, OpenMode mode) {
    open(path, mode);
}

void Database::open(const std::string& path, OpenMode mode) {
    // The old connection goes first: if opening then fails, the object is left closed, with an
    // empty path.
    close();
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case OpenMode::Frozen:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        break;
    }
    // Only Frozen sets the URI flag, so only its name is escaped; the other modes pass the path
    // untouched.
    std::string name = mode == OpenMode::Frozen ? frozenUri(path) : path;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // SQLite hands back a connection even when opening failed; it must be closed too.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it; only the code can then be put into
        // words.
        std::string reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        throw IOError("cannot open database " + path + ": " + reason);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // A locked database is retried for up to two seconds before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    db_ = std::move(db);
    path_ = path;
}

void Database::backupTo(const std::string& path) const {
    requireOpen("backup");
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> target(raw);
    // Empty means success so far: the flush runs only while it is empty, and the cleanup only when
    // it is not.
    std::string reason;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(target.get(), BUSY_TIMEOUT_MS);
        // The file is new and nobody reads it before it is whole: no journal and no flush
        // at each step; it is flushed once, below, when complete.
        sqlite3_exec(target.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr,
                     nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", db_.get(), "main");
        if (!backup) {
            reason = sqlite3_errmsg(target.get());
        } else {
            rc = sqlite3_backup_step(backup, -1); // every page in one step: the file is small
            // Called even after a failed step, since it releases the backup object. A complete
            // copy gives SQLITE_DONE from the step and SQLITE_OK from here.
            int finished = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                reason = sqlite3_errstr(rc);
            else if (finished != SQLITE_OK)
                reason = sqlite3_errmsg(target.get());
        }
    } else {
        reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    }
    // Closed before the file is opened again below: closing another descriptor of the same file
    // would drop the POSIX locks of a connection still using it.
    target.reset();
    if (reason.empty()) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // errno is read before close(), which could overwrite it.
        if (fd < 0 || ::fsync(fd) != 0) reason = std::generic_category().message(errno);
        if (fd >= 0) ::close(fd);
    }
    if (!reason.empty()) {
        // A partial copy is removed so that it cannot pass for a good backup.
        std::remove(path.c_str());
        throw IOError("cannot back up database " + path_ + " to " + path + ": " + reason);
    }
}

void Database::close() {
    db_.reset();
    path_.clear();
}

void Database::requireOpen(std::string_view what) const {
    if (!db_) throw IOError(std::string(what) + ": the database is not open");
}

// Runs the statements in order and stops at the first error; outside a transaction, those already
// run keep their effect.
void Database::exec(std::string_view sql) {
    requireOpen("exec");
    std::string text(sql); // sqlite3_exec wants a terminated string
    char* message = nullptr;
    int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db_.get());
        // The text belongs to SQLite and is freed once copied, before the throw; freeing null does
        // nothing.
        sqlite3_free(message);
        throw IOError(reason + " (in: " + shortSql(sql) + ")");
    }
}

Statement Database::prepare(std::string_view sql) {
    requireOpen("prepare");
    return Statement(db_.get(), sql);
}

int64_t Database::lastInsertRowId() const {
    requireOpen("lastInsertRowId");
    return sqlite3_last_insert_rowid(db_.get());
}

int Database::changes() const {
    requireOpen("changes");
    return sqlite3_changes(db_.get());
}

bool Database::inTransaction() const {
    // SQLite switches autocommit off at BEGIN and on again at COMMIT or ROLLBACK.
    return db_ && sqlite3_get_autocommit(db_.get()) == 0;
}

std::string Database::quickCheck(int maxProblems) {
    requireOpen("quickCheck");
    std::string verdict;
    // Called once per result row; the problems are joined as "a; b". Returning anything but 0
    // would abort the query.
    auto collect = [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (!text.empty()) text += "; ";
        text += values[0] ? values[0] : "";
        return 0;
    };
    std::string sql = "PRAGMA quick_check(" + std::to_string(maxProblems) + ")";
    int rc = sqlite3_exec(db_.get(), sql.c_str(), collect, &verdict, nullptr);
    if (rc != SQLITE_OK) {
        // A busy or unreadable file says nothing about its contents, so it throws; other errors,
        // such as SQLITE_CORRUPT, are themselves the verdict.
        if (isFailureOfSurroundings(rc))
            throw IOError("cannot read database " + path_ + ": " + lastError());
        return lastError();
    }
    return verdict == "ok" ? "" : verdict;
}

std::string Database::lastError() const {
    return db_ ? sqlite3_errmsg(db_.get()) : "";
}

int Database::lastErrorCode() const {
    return db_ ? sqlite3_extended_errcode(db_.get()) : SQLITE_OK;
}

bool Database::isFailureOfSurroundings(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xFF is 10, SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

bool Database::isReadOnly() const {
    return db_ && sqlite3_db_readonly(db_.get(), "main") == 1;
}

bool Database::checkpointTruncate() {
    requireOpen("checkpoint");
    // Copies the write-ahead log into the database and cuts the log to zero bytes. A reader or
    // writer in the way makes this false after the busy timeout, not an exception.
    return sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                     nullptr) == SQLITE_OK;
}

} // namespace platform
