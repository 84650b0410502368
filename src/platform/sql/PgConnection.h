// One connection to a PostgreSQL server (over libpqxx), answering the same statements as
// the device's SQLite file: named parameters (@name, :name) are rewritten to PostgreSQL's
// $1, $2, ...; column values come back as Value by their type (integers, reals, texts,
// booleans, NULL as none). PostgreSQL folds unquoted names to lower case, so the rows'
// column names are given back in the spelling the caller names (setSpellings).
//
// One connection serves one thread; it does not pool or reconnect by itself: after a
// lost connection (isOpen() false) the caller makes a new one.
#pragma once

#include "platform/sql/SqlConnection.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class PgConnection : public SqlConnection {
public:
    // Connects at once (a libpq connection string, "host=/folder dbname=club"); IOError
    // naming the failure, never the string (it may hold a password).
    explicit PgConnection(const std::string& connection);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // The spellings of mixed-case column names ("userItens_id"), in which rows name them.
    void setSpellings(const std::vector<std::string>& names);

    SqlStatement& statement(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    int depth() const override { return depth_; }
    int64_t lastInsertId() override;
    bool lastFailureTransient() const override { return lastTransient_; }

    // A script of statements without parameters (migrations), run as it is.
    void exec(std::string_view sql);
    // False once the server went away.
    bool isOpen() const;
    // The SQLSTATE of the latest failure ("" for none or a lost connection).
    const std::string& lastState() const { return lastState_; }

    // "@user = @user" -> "$1 = $1", and the names in the order of their numbers. Names
    // inside quotes and "::" casts are left alone.
    static std::string numbered(std::string_view sql, std::vector<std::string>& names);

private:
    class Statement;
    friend class Statement;
    Value run(const std::string& name, const std::string& sql,
              const std::vector<std::string>& names, const Value& bound);
    void simple(const std::string& sql);
    [[noreturn]] void fail(const std::exception& e, const std::string& sql);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
    std::map<std::string, std::string> spellings_; // lower case -> spelling
    std::set<std::string> prepared_;               // statement names prepared on the server
    int depth_ = 0;
    int failedAt_ = 0; // the depth of a failure not yet rolled back (0: none)
    bool lastTransient_ = false;
    std::string lastState_;
};

} // namespace platform
