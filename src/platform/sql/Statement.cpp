// Prepared statements over the SQLite C API: binding, stepping and rows as records.
#include "platform/sql/Statement.h"

#include "platform/Errors.h"

#include <sqlite3.h>

#include <cmath>

namespace platform {

namespace {

constexpr size_t MAX_SQL_IN_MESSAGE = 200;

// Cuts by bytes, so a text of 201 bytes becomes its first 200 and three dots.
std::string shortSql(std::string_view sql) {
    if (sql.size() <= MAX_SQL_IN_MESSAGE) return std::string(sql);
    return std::string(sql.substr(0, MAX_SQL_IN_MESSAGE)) + "...";
}

// Skips one blank, semicolon or whole comment per turn and stops at the first other character: ";
// -- done" passes, while "; SELECT 2" fails at the S.
bool onlyBlanksOrComments(std::string_view rest) {
    // What sqlite3_prepare leaves after the first statement: blanks, ';' and comments are
    // fine, anything else is a second statement.
    size_t i = 0;
    while (i < rest.size()) {
        char c = rest[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
            ++i;
        } else if (rest.substr(i, 2) == "--") {
            // A line comment with no newline after it runs to the end of the text.
            size_t end = rest.find('\n', i);
            i = (end == std::string_view::npos) ? rest.size() : end + 1;
        } else if (rest.substr(i, 2) == "/*") {
            size_t end = rest.find("*/", i + 2);
            i = (end == std::string_view::npos) ? rest.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// The result code is dropped: finalize repeats the error of the last step, which step() has
// already thrown. A null statement is a no-op.
void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

// Compiles the member sql_ rather than the argument, since tail is later measured against sql_ and
// error messages quote it.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql_.data(), static_cast<int>(sql_.size()), &raw, &tail);
    // Ownership is taken before the checks. A throw from this constructor still destroys the
    // finished members, so a statement rejected below is finalized.
    stmt_.reset(raw);
    if (rc != SQLITE_OK) fail("cannot prepare");
    // SQLite reports success with a null statement when the text is empty or holds just comments.
    if (!stmt_) throw ArgumentError("no SQL statement in: " + shortSql(sql_));
    // tail points into sql_ just past the first statement. For "SELECT 1; " it is at offset 9 of
    // 10, leaving one blank to check.
    std::string_view rest(tail, static_cast<size_t>(sql_.data() + sql_.size() - tail));
    if (!onlyBlanksOrComments(rest)) {
        throw ArgumentError("more than one SQL statement in a prepared statement: " +
                            shortSql(sql_));
    }
}

// Reads the connection's latest error, so it has to run before another call on the same connection
// replaces that message.
void Statement::fail(std::string_view what) const {
    throw IOError(std::string(what) + ": " + sqlite3_errmsg(db_) + " (in: " + shortSql(sql_) + ")");
}

// Suits calls whose success is SQLITE_OK. step() does its own test, because SQLITE_ROW and
// SQLITE_DONE are successes too.
void Statement::check(int rc, std::string_view what) const {
    if (rc != SQLITE_OK) fail(what);
}

// A name with its prefix is looked up exactly as given. A bare name is tried with each prefix in
// turn, so "id" finds ":id" before "@id". SQLite answers 0 for an unknown name, which ends in the
// throw.
int Statement::indexOf(std::string_view name) const {
    std::string key(name);
    if (!key.empty() && (key[0] == ':' || key[0] == '@' || key[0] == '$')) {
        int index = sqlite3_bind_parameter_index(stmt_.get(), key.c_str());
        if (index > 0) return index;
    } else {
        for (char prefix : {':', '@', '$'}) {
            int index = sqlite3_bind_parameter_index(stmt_.get(), (prefix + key).c_str());
            if (index > 0) return index;
        }
    }
    throw ArgumentError("no parameter " + key + " in: " + shortSql(sql_));
}

Statement& Statement::bind(std::string_view name, const Value& value) {
    return bind(indexOf(name), value);
}

// Positions count from 1. SQLite refuses to bind to a statement that has been stepped and not
// reset since; check() turns that refusal into an IOError.
Statement& Statement::bind(int position, const Value& value) {
    if (position < 1 || position > parameterCount()) {
        throw ArgumentError("no parameter " + std::to_string(position) + " in: " + shortSql(sql_));
    }
    sqlite3_stmt* s = stmt_.get();
    int rc = SQLITE_OK;
    switch (value.type()) {
    case Value::Type::None:
        rc = sqlite3_bind_null(s, position);
        break;
    case Value::Type::Boolean:
        // SQLite has no boolean storage class, so row() gives the value back as the integer 1 or
        // 0.
        rc = sqlite3_bind_int64(s, position, value.asBool() ? 1 : 0);
        break;
    case Value::Type::Integer:
        rc = sqlite3_bind_int64(s, position, value.asInt());
        break;
    case Value::Type::Real: {
        double d = value.asNumber();
        // NaN is stored as NULL and therefore reads back as an empty Value.
        rc = std::isnan(d) ? sqlite3_bind_null(s, position) : sqlite3_bind_double(s, position, d);
        break;
    }
    case Value::Type::Text: {
        const std::string& text = value.text();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the value may be gone
        // by the time step() runs. The explicit length keeps embedded zero bytes.
        rc = sqlite3_bind_text64(s, position, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    case Value::Type::Object:
    case Value::Type::List: {
        // A plain "?" has no name, so the message falls back to its position.
        const char* name = sqlite3_bind_parameter_name(s, position);
        throw ArgumentError(std::string("cannot bind a record to ") +
                            (name ? name : std::to_string(position)) + "; store it as JSON text");
    }
    }
    check(rc, "cannot bind");
    return *this;
}

Statement& Statement::bindBlob(std::string_view name, std::span<const uint8_t> bytes) {
    int position = indexOf(name);
    // A zero-length blob with a null pointer would bind NULL; an empty blob is no NULL.
    static const uint8_t EMPTY = 0;
    const void* data = bytes.empty() ? &EMPTY : bytes.data();
    check(sqlite3_bind_blob64(stmt_.get(), position, data, bytes.size(), SQLITE_TRANSIENT),
          "cannot bind");
    return *this;
}

// Walks the statement's parameters, not the record's keys: extra keys are ignored, while a missing
// one throws and leaves the parameters before it already bound.
Statement& Statement::bindAll(const Value& record) {
    int count = parameterCount();
    for (int i = 1; i <= count; ++i) {
        const char* full = sqlite3_bind_parameter_name(stmt_.get(), i);
        // Numbers skipped by a "?3" style parameter have no name either, so they end up here as
        // well.
        if (!full) throw ArgumentError("bindAll needs named parameters in: " + shortSql(sql_));
        std::string_view fullName(full);
        // Drops the prefix, turning ":id" into "id". The full name is tried first and wins if the
        // record has both.
        std::string_view bare = fullName.substr(1);
        if (record.has(fullName)) {
            bind(i, record.get(fullName));
        } else if (record.has(bare)) {
            bind(i, record.get(bare));
        } else {
            throw ArgumentError("no value for parameter " + std::string(fullName) +
                                " in: " + shortSql(sql_));
        }
    }
    return *this;
}

// Sets the parameters back to NULL. reset() does not do this, so bound values otherwise carry over
// from one run to the next.
void Statement::clearBindings() {
    sqlite3_clear_bindings(stmt_.get());
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Read the message before reset: reset may replace it.
    std::string message =
        std::string("cannot run: ") + sqlite3_errmsg(db_) + " (in: " + shortSql(sql_) + ")";
    // Leaves the statement ready to be bound and run again after a failure.
    sqlite3_reset(stmt_.get());
    throw IOError(message);
}

Value Statement::row() const {
    Value out = Value::object();
    sqlite3_stmt* s = stmt_.get();
    // Zero when no row is current, so calling row() before step() or after the last row gives an
    // empty object.
    int count = sqlite3_data_count(s);
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(s, c);
        std::string key = name ? name : std::to_string(c);
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            out.set(key, static_cast<int64_t>(sqlite3_column_int64(s, c)));
            break;
        case SQLITE_FLOAT:
            out.set(key, sqlite3_column_double(s, c));
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its length, because fetching may convert it to UTF-8 and
            // the byte count must be that of the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            out.set(key,
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, c))));
            break;
        }
        case SQLITE_BLOB: {
            // A zero-length blob comes back as a null pointer, hence the empty string. Blobs
            // become strings just as text does, so the record does not tell the two apart.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
            out.set(key, std::string(bytes ? bytes : "",
                                     static_cast<size_t>(sqlite3_column_bytes(s, c))));
            break;
        }
        default:
            out.set(key, Value());
            break;
        }
    }
    return out;
}

void Statement::reset() {
    // The error of an earlier step comes back from reset; step() has reported it already.
    sqlite3_reset(stmt_.get());
}

// The first reset makes reading start at the first row even if the caller had stepped part of the
// way. Bindings survive it.
Value Statement::all() {
    reset();
    Value rows = Value::list();
    while (step())
        rows.push(row());
    reset();
    return rows;
}

Value Statement::one() {
    reset();
    // No row gives an empty Value instead of an object; further rows are never stepped to.
    Value first = step() ? row() : Value();
    // Resetting ends the read at once, so the statement holds no lock afterwards.
    reset();
    return first;
}

int Statement::run() {
    reset();
    // Stepping to the end completes the statement; rows it returns are discarded.
    while (step()) {
    }
    reset();
    // SQLite keeps this count per connection and updates it on INSERT, UPDATE or DELETE, so after
    // a CREATE TABLE it is still that of an earlier statement.
    return sqlite3_changes(db_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_.get());
}

std::string Statement::columnName(int column) const {
    // SQLite returns null for a column out of range, which becomes an empty name here.
    const char* name = sqlite3_column_name(stmt_.get(), column);
    return name ? name : "";
}

// This is the highest parameter number, not how many are written: a lone "?5" gives 5.
int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(stmt_.get());
}

} // namespace platform
