// Build tool: makes the shipped database from the SQL scripts of data/, with the SQLite
// library itself. Usage: makedb OUTPUT.db SCRIPT.sql...  The scripts run in the order
// given inside one transaction; the file is made under a temporary name, checked, and
// renamed over OUTPUT only when everything succeeded, so a failed build leaves no file
// that looks finished.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "makedb: %s\n", message.c_str());
    return 1;
}

bool run(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: makedb OUTPUT.db SCRIPT.sql...");
    const std::filesystem::path output = argv[1];
    std::filesystem::path temporary = output;
    temporary += ".building";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return fail(temporary.string() + ": " + message);
    }
    std::string error;
    // The shipped file stays in rollback-journal mode: it is opened read-only in the
    // application folder, where a write-ahead log could not be made.
    bool ok = run(db, "PRAGMA journal_mode = DELETE; BEGIN;", error);
    for (int i = 2; ok && i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            error = std::string("cannot read ") + argv[i];
            ok = false;
            break;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!run(db, text.str(), error)) {
            error = std::string(argv[i]) + ": " + error;
            ok = false;
        }
    }
    if (ok) ok = run(db, "COMMIT; VACUUM;", error);
    if (ok) {
        std::string check = scalar(db, "PRAGMA integrity_check");
        if (check != "ok") {
            error = "integrity check: " + check;
            ok = false;
        }
    }
    sqlite3_close(db);
    if (!ok) {
        std::filesystem::remove(temporary, ignored);
        return fail(error);
    }
    std::filesystem::rename(temporary, output, ignored);
    if (ignored) return fail("cannot rename to " + output.string() + ": " + ignored.message());
    return 0;
}
