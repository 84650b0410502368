// PostgreSQL through libpqxx: see PgConnection.h.
#include "platform/sql/PgConnection.h"

#include "platform/Errors.h"

#include <pqxx/pqxx>

#include <cctype>
#include <cmath>

namespace platform {

namespace {

// Type oids of pg_type that come back as numbers or booleans; every other type is text.
constexpr unsigned BOOL_OID = 16, INT8_OID = 20, INT2_OID = 21, INT4_OID = 23, FLOAT4_OID = 700,
                   FLOAT8_OID = 701, NUMERIC_OID = 1700;

// The cast matters because isalnum is undefined for a negative char, which a byte of UTF-8 text
// can be.
bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Classes of SQLSTATE worth trying again: a lost connection (08), a transaction that lost
// a race (40), resources short (53), the server shutting down (57), its own system (58).
bool transientState(const std::string& state) {
    static const char* const CLASSES[] = {"08", "40", "53", "57", "58"};
    // rfind with position 0 is a prefix test: "40001" matches "40", while "23505" or an empty
    // state matches nothing.
    for (const char* c : CLASSES)
        if (state.rfind(c, 0) == 0) return true;
    return false;
}

} // namespace

struct PgConnection::Impl {
    explicit Impl(const std::string& connection) : conn(connection) {}
    pqxx::connection conn;
    // Raised before each use, so names run s1, s2, ... and none is given to two texts on one
    // connection.
    int prepared = 0;
};

// Holds the rewritten text and the bindings, and leaves execution to the owner's run(). The owner
// keeps it in statements_, so the reference back stays valid for its whole life.
class PgConnection::Statement : public SqlStatement {
public:
    Statement(PgConnection& owner, std::string_view sql, std::string name)
        : owner_(owner), sql_(sql), name_(std::move(name)) {
        // Must come before clearBindings(), which makes one entry for each name found here.
        numbered_ = numbered(sql, names_);
        clearBindings();
    }
    Statement& bind(std::string_view name, const Value& value) override {
        std::string key(name);
        if (!key.empty() && (key[0] == '@' || key[0] == ':')) key.erase(0, 1);
        // bound_ holds a key for each parameter from the start, so a missing key means the text
        // has no such name.
        if (!bound_.has(key)) throw ArgumentError("parâmetro desconhecido: " + std::string(name));
        if (value.isObject() || value.isList())
            throw ArgumentError("um registro não se liga a um parâmetro: " + std::string(name));
        bound_.set(key, value);
        return *this;
    }
    void clearBindings() override {
        bound_ = Value::object();
        for (const std::string& name : names_)
            bound_.set(name, Value());
    }
    Value all() override { return owner_.run(name_, numbered_, names_, bound_); }
    // Nothing to rewind: all() fetches the complete result each time and keeps no cursor.
    void reset() override {}
    const std::string& sql() const override { return sql_; }

private:
    PgConnection& owner_;
    std::string sql_;
    std::string name_;
    std::string numbered_;
    std::vector<std::string> names_;
    Value bound_;
};

PgConnection::PgConnection(const std::string& connection) {
    try {
        impl_ = std::make_unique<Impl>(connection);
    } catch (const std::exception& e) {
        lastTransient_ = true;
        // libpq's message names the host and the failure, not the password.
        throw IOError(std::string("PostgreSQL: sem conexão: ") + e.what());
    }
}

PgConnection::~PgConnection() = default;

// "userItens_id" is filed under "useritens_id", the form in which the server returns an unquoted
// name. Calls add up, and a later spelling of the same name replaces the earlier one.
void PgConnection::setSpellings(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        spellings_[lower] = name;
    }
}

bool PgConnection::isOpen() const {
    return impl_ && impl_->conn.is_open();
}

// One pass from left to right: "a = @x AND b = :y OR c = @x" becomes "a = $1 AND b = $2 OR c =
// $1", with names x, y.
std::string PgConnection::numbered(std::string_view sql, std::vector<std::string>& names) {
    std::string out;
    out.reserve(sql.size() + 8);
    for (size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A quoted text or name, with doubled quotes inside, copied as it is.
            size_t end = i + 1;
            // In 'it''s' the doubled quote is skipped as a pair, so it does not end the text. With
            // no closing quote, end reaches the size, substr takes what is left and the outer loop
            // stops.
            while (end < sql.size()) {
                if (sql[end] == c) {
                    if (end + 1 < sql.size() && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out.append(sql.substr(i, end + 1 - i));
            i = end + 1;
            continue;
        }
        // Both colons are consumed together; otherwise the second one in "x::int" would start a
        // parameter named int.
        if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            out.append("::");
            i += 2;
            continue;
        }
        // A digit after the colon is no name, so an array slice such as a[1:2] passes unchanged.
        if ((c == '@' || c == ':') && i + 1 < sql.size() && nameChar(sql[i + 1]) &&
            !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            size_t end = i + 1;
            while (end < sql.size() && nameChar(sql[end]))
                ++end;
            std::string name(sql.substr(i + 1, end - i - 1));
            // A name seen before keeps its index and so shares one number; the index counts from
            // 0, the placeholder from 1.
            size_t number = 0;
            while (number < names.size() && names[number] != name)
                ++number;
            if (number == names.size()) names.push_back(name);
            out += '$';
            out += std::to_string(number + 1);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Keyed by the exact text. The map owns each statement through a pointer, so references handed out
// earlier survive later insertions.
SqlStatement& PgConnection::statement(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        std::string name = "s" + std::to_string(++impl_->prepared);
        auto made = std::make_unique<Statement>(*this, sql, name);
        found = statements_.emplace(std::string(sql), std::move(made)).first;
    }
    return *found->second;
}

void PgConnection::fail(const std::exception& e, const std::string& sql) {
    // Only the first failure sets the depth. PostgreSQL refuses further work in a failed
    // transaction, so later errors are consequences and must not move the mark.
    if (depth_ > 0 && failedAt_ == 0) failedAt_ = depth_;
    lastState_.clear();
    lastTransient_ = false;
    if (dynamic_cast<const pqxx::broken_connection*>(&e)) {
        lastTransient_ = true;
    } else if (auto error = dynamic_cast<const pqxx::sql_error*>(&e)) {
        lastState_ = error->sqlstate();
        lastTransient_ = transientState(lastState_);
    } else if (!isOpen()) {
        lastTransient_ = true;
    }
    std::string message = e.what();
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    (void)sql; // the caller logs the statement
    throw IOError(message);
}

Value PgConnection::run(const std::string& name, const std::string& sql,
                        const std::vector<std::string>& names, const Value& bound) {
    // Every value as its text (PostgreSQL reads it by the parameter's inferred type); a
    // null pointer is NULL.
    std::vector<std::string> texts(names.size());
    // Points into texts, which has its full size already: growing it later could move the strings
    // and leave these pointers dangling.
    std::vector<const char*> values(names.size(), nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        Value v = bound.get(names[i]);
        if (v.isNone() || (v.isReal() && std::isnan(v.asNumber()))) continue;
        texts[i] = v.isBool() ? (v.asBool() ? "1" : "0") : v.asText();
        values[i] = texts[i].c_str();
    }
    pqxx::result result;
    try {
        pqxx::connection& conn = impl_->conn;
        // Prepared at its first run on this connection.
        if (!prepared_.count(name)) {
            conn.prepare(name, sql);
            // Recorded only after prepare succeeded, so a text the server refused is prepared anew
            // at its next run.
            prepared_.insert(name);
        }
        // Sends no BEGIN of its own, so the statement joins whatever begin() opened, or commits by
        // itself at depth 0. It ends with this block, as libpqxx allows one transaction object at
        // a time on a connection.
        pqxx::nontransaction work(conn);
        result = work.exec_prepared(name, pqxx::prepare::make_dynamic_params(values));
    } catch (const std::exception& e) {
        fail(e, sql);
    }
    Value rows = Value::list();
    const auto columns = result.columns();
    std::vector<std::string> columnNames(columns);
    std::vector<unsigned> types(columns);
    // Names and types are settled once for each column, before the rows are read; a name without a
    // listed spelling stays as the server gave it.
    for (pqxx::row_size_type c = 0; c < columns; ++c) {
        std::string column = result.column_name(c);
        auto spelt = spellings_.find(column);
        columnNames[c] = spelt == spellings_.end() ? column : spelt->second;
        types[c] = result.column_type(c);
    }
    for (const auto& row : result) {
        Value record = Value::object();
        for (pqxx::row_size_type c = 0; c < columns; ++c) {
            const pqxx::field field = row[c];
            Value value;
            if (!field.is_null()) {
                switch (types[c]) {
                case INT2_OID:
                case INT4_OID:
                case INT8_OID:
                    value = Value(field.as<int64_t>());
                    break;
                case FLOAT4_OID:
                case FLOAT8_OID:
                case NUMERIC_OID:
                    value = Value(field.as<double>());
                    break;
                case BOOL_OID:
                    // Booleans arrive in PostgreSQL's text form, "t" or "f".
                    value = Value(std::string(field.c_str()) == "t");
                    break;
                default:
                    value = Value(std::string(field.c_str(), field.size()));
                }
            }
            record.set(columnNames[c], value);
        }
        rows.push(record);
    }
    return rows;
}

void PgConnection::simple(const std::string& sql) {
    try {
        pqxx::nontransaction work(impl_->conn);
        work.exec(sql);
    } catch (const std::exception& e) {
        fail(e, sql);
    }
}

void PgConnection::exec(std::string_view sql) {
    simple(std::string(sql));
}

void PgConnection::begin() {
    // Depth 0 gives BEGIN, depth 1 gives SAVEPOINT p1. The depth rises only afterwards, so a
    // failed start leaves nothing to undo.
    simple(depth_ == 0 ? "BEGIN" : "SAVEPOINT p" + std::to_string(depth_));
    ++depth_;
}

void PgConnection::commit() {
    if (depth_ == 0) return;
    // A failure not yet rolled back undoes all levels, even when only an inner commit was asked
    // for.
    if (failedAt_ > 0) {
        // PostgreSQL answers the COMMIT of a failed transaction with a rollback, without
        // an error: a failure must never read as a commit.
        while (depth_ > 0)
            rollback();
        throw IOError("a transação falhou e foi desfeita");
    }
    // Lowered first so that the number matches the one begin() used: from depth 2, p1 is released.
    // A COMMIT that throws therefore leaves the depth at 0 and no failure marked.
    --depth_;
    simple(depth_ == 0 ? "COMMIT" : "RELEASE SAVEPOINT p" + std::to_string(depth_));
}

void PgConnection::rollback() {
    if (depth_ == 0) return;
    --depth_;
    // A failure at depth 2 is cleared once the depth falls to 1; one marked at depth 1 stays until
    // the outer rollback.
    if (failedAt_ > depth_) failedAt_ = 0; // the failure is undone with what follows it
    if (depth_ == 0) {
        simple("ROLLBACK");
    } else {
        std::string savepoint = "p" + std::to_string(depth_);
        simple("ROLLBACK TO SAVEPOINT " + savepoint);
        // ROLLBACK TO keeps the savepoint itself defined; releasing it lets the next begin() at
        // this depth use the name afresh.
        simple("RELEASE SAVEPOINT " + savepoint);
    }
}

// Before any sequence has given a value in this session, lastval() is an error: it surfaces as
// IOError and, inside a transaction, marks that transaction as failed.
int64_t PgConnection::lastInsertId() {
    // lastval(): the latest value a sequence gave on this session (an identity column's).
    Value rows = statement("SELECT lastval() AS id").all();
    return rows.at(0).get("id").asInt();
}

} // namespace platform
