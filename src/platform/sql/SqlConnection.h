// What the club's services ask of a database connection, whichever engine answers: the
// device's SQLite file (Database and Statement) or the server's PostgreSQL (PgConnection).
// Statements carry named parameters (@name or :name) and give rows as records keyed by
// column name. It does not pool connections or run anything in the background: one
// connection serves one thread.
#pragma once

#include "platform/dyn/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class SqlStatement {
public:
    virtual ~SqlStatement() = default;

    // Binds a value to a named parameter ("@user" or "user"): none is NULL, booleans 0 or
    // 1, numbers and texts as they are; objects and lists are refused (ArgumentError).
    virtual SqlStatement& bind(std::string_view name, const Value& value) = 0;
    virtual void clearBindings() = 0;
    // Runs the statement with the present bindings: a list of row records, empty when no
    // row matched. Failures of the database are IOError with the engine's message.
    virtual Value all() = 0;
    // Back to the start after a failure, bindings kept.
    virtual void reset() = 0;
    virtual const std::string& sql() const = 0;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // The statement of this text, prepared at its first use and kept with the connection;
    // valid as long as the connection.
    virtual SqlStatement& statement(std::string_view sql) = 0;
    // Begins a transaction; inside an open one, a savepoint that commit releases and
    // rollback undoes alone.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // How many transactions and savepoints are open.
    virtual int depth() const = 0;
    // The id the latest insert of this connection drew from a table's own counter.
    virtual int64_t lastInsertId() = 0;
    // Whether the latest failure was of the moment or of the surroundings (the server
    // away, a lost connection, a lock or resource short) rather than of the statement or
    // its values: worth trying again later.
    virtual bool lastFailureTransient() const = 0;
};

} // namespace platform
