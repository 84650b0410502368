// A prepared SQL statement: values are bound to its parameters, never spliced into its
// text, and its rows come back as Value records keyed by column name.
#pragma once

#include "platform/dyn/Value.h"
#include "platform/sql/SqlConnection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Statement : public SqlStatement {
public:
    // Made by Database::prepare. Throws IOError with SQLite's message and the text when
    // the text is no valid SQL. A text of several statements is refused: only the first
    // would run (scripts go through Database::exec).
    Statement(sqlite3* db, std::string_view sql);

    // Parameters are named in the text as :name, @name or $name (or ? by position). A
    // name may be given with its prefix or without it ("userId" finds ":userId").
    // Binding an unknown name throws ArgumentError. Binding converts: none -> NULL,
    // booleans -> 0 or 1, integers, reals (NaN -> NULL), texts. Objects and lists are
    // refused with ArgumentError: store them as JSON text (Value::toJson).
    Statement& bind(std::string_view name, const Value& value) override;
    Statement& bind(int position, const Value& value); // 1-based, as in SQLite
    Statement& bindBlob(std::string_view name, std::span<const uint8_t> bytes);
    // Binds every parameter of the statement from the member of the same name (with or
    // without its prefix: "@json" or "json"). Members the statement does not use are
    // ignored; a parameter the record lacks throws ArgumentError naming it.
    Statement& bindAll(const Value& record);
    // Unbinds every parameter (they read as NULL).
    void clearBindings() override;

    // Runs to the next row: true while there is one, false when the statement is done.
    bool step();
    // The current row (after step() gave true) as an object in column order. INTEGER
    // gives an integer, REAL a real, TEXT a text, NULL none, and a BLOB a text holding
    // its bytes.
    Value row() const;
    // Back to the start, bindings kept, so that the statement can run again.
    void reset() override;

    // Run the statement from its start with the present bindings and collect the rows;
    // the statement is reset afterwards and can be rebound and run again.
    Value all() override; // a list of row records, empty when no row matched
    Value one();          // the first row record, or none when no row matched
    int run();            // for statements without rows: the number of rows changed

    int columnCount() const;
    std::string columnName(int column) const;
    int parameterCount() const;
    const std::string& sql() const override { return sql_; }

private:
    int indexOf(std::string_view name) const;
    void check(int rc, std::string_view what) const;
    [[noreturn]] void fail(std::string_view what) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    sqlite3* db_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
    std::string sql_;
};

} // namespace platform
