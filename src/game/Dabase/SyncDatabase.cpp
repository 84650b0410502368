// The club's database door: see SyncDatabase.h.
//
// Journal settings (measured with bench/services_bench on this machine, see the report
// in the issue): the working copy runs in write-ahead-log mode with synchronous FULL.
// WAL keeps readers and the single writer from blocking each other and makes a commit
// one append to the log plus one flush; FULL flushes the log at every commit, so a
// committed save survives a power loss as well as a killed process. NORMAL would skip
// that flush (a power loss could then undo the last commits, never corrupt the file);
// the flush costs well under the 8 ms a save may take, so durability wins.
#include "game/Dabase/SyncDatabase.h"

#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystem.h"

#include <sqlite3.h>

#include <map>
#include <memory>

namespace game {

using platform::Value;

namespace {

std::filesystem::path& applicationPath() {
    static std::filesystem::path path = ".";
    return path;
}

std::filesystem::path& storagePath() {
    static std::filesystem::path path = ".";
    return path;
}

platform::Database& connection() {
    static platform::Database db;
    return db;
}

// Prepared once per text: the services run the same few dozen statements again and again.
std::map<std::string, std::unique_ptr<platform::Statement>, std::less<>>& statements() {
    static std::map<std::string, std::unique_ptr<platform::Statement>, std::less<>> cache;
    return cache;
}

} // namespace

bool SyncDatabase::isTrans_ = false;

void SyncDatabase::setFolders(const std::filesystem::path& application,
                              const std::filesystem::path& storage) {
    closeConnection();
    applicationPath() = application;
    storagePath() = storage;
}

const std::filesystem::path& SyncDatabase::applicationFolder() {
    return applicationPath();
}
const std::filesystem::path& SyncDatabase::storageFolder() {
    return storagePath();
}

void SyncDatabase::logOpenFailure(const std::string& message, const std::string& details) {
    platform::debugLog("Erro ao iniciar o sql;");
    platform::debugLog("Error message: " + message);
    platform::debugLog("Details: " + details);
}

// The shipped file is read as bytes (no connection is ever opened on it, so no
// transaction can be running on it), written to a temporary name beside the working
// copy, checked, and only then flushed and renamed into place: an interrupted first
// start leaves at most a stray temporary file, never a broken working copy.
void SyncDatabase::provision(const std::filesystem::path& shipped,
                             const std::filesystem::path& working) {
    if (!platform::FileSystem::exists(shipped)) {
        throw platform::IOError("Banco de dados original não encontrado: " + shipped.string());
    }
    std::vector<uint8_t> bytes = platform::FileSystem::readBytes(shipped);
    platform::FileSystem::makeFolders(working.parent_path());
    platform::AtomicFile copy(working);
    copy.write(bytes);
    {
        platform::Database check(copy.temporary().string(), platform::Database::OpenMode::ReadOnly);
        Value result = check.prepare("PRAGMA quick_check").one();
        std::string verdict = result.get("quick_check").asText();
        if (verdict != "ok") {
            throw platform::IOError("Banco de dados original danificado: " + shipped.string() +
                                    ": " + verdict);
        }
    }
    copy.commit();
}

void SyncDatabase::openConnection(const std::string& fileName) {
    closeConnection();
    try {
        std::filesystem::path shipped =
            platform::FileSystem::resolveInside(applicationPath(), fileName);
        std::filesystem::path working =
            platform::FileSystem::resolveInside(storagePath(), fileName);
        // An existing working copy is never replaced: it holds the player's progress.
        if (!platform::FileSystem::exists(working)) provision(shipped, working);
        platform::Database& db = connection();
        db.open(working.string(), platform::Database::OpenMode::ReadWrite);
        // A file that is not a database opens fine and fails at its first statement.
        db.exec(std::string("PRAGMA journal_mode = ") + JOURNAL_MODE + ";");
        db.exec(std::string("PRAGMA synchronous = ") + SYNCHRONOUS + ";");
        db.exec("SELECT count(*) FROM sqlite_master;");
    } catch (const platform::Error& e) {
        std::string message = e.what();
        std::string details = connection().isOpen() ? sqlite3_errmsg(connection().handle()) : "";
        connection().close();
        logOpenFailure(message, details.empty() ? message : details);
        throw platform::IOError(message);
    }
    platform::debugLog("Conexão sqlite iniciada com sucesso;");
}

bool SyncDatabase::connected() {
    return connection().isOpen();
}

void SyncDatabase::closeConnection() {
    if (isTrans_ && connection().isOpen()) {
        try {
            connection().exec("ROLLBACK;");
        } catch (const platform::Error&) {
            // SQLite may have rolled back by itself already.
        }
    }
    isTrans_ = false;
    statements().clear();
    connection().close();
}

platform::Database& SyncDatabase::database() {
    if (!connection().isOpen())
        throw platform::IllegalOperationError("Banco de dados não conectado");
    return connection();
}

void SyncDatabase::startTrans() {
    // IMMEDIATE takes the write lock at once, so a transaction never fails half-way
    // for want of it.
    database().exec("BEGIN IMMEDIATE;");
    isTrans_ = true;
}

void SyncDatabase::finishTrans(bool success) {
    if (!isTrans_) return;
    isTrans_ = false;
    platform::Database& db = database();
    if (success) {
        try {
            db.exec("COMMIT;");
        } catch (const platform::Error&) {
            if (db.inTransaction()) db.exec("ROLLBACK;");
            throw;
        }
    } else if (db.inTransaction()) {
        db.exec("ROLLBACK;");
    }
}

int64_t SyncDatabase::insert_id() {
    return database().lastInsertRowId();
}

platform::Statement& SyncDatabase::prepare(std::string_view sql) {
    auto& cache = statements();
    auto found = cache.find(sql);
    if (found == cache.end()) {
        auto statement = std::make_unique<platform::Statement>(database().prepare(sql));
        found = cache.emplace(std::string(sql), std::move(statement)).first;
    }
    found->second->clearBindings();
    return *found->second;
}

Value SyncDatabase::openQuery(std::string_view sql) {
    return openQueryStatement(prepare(sql));
}

Value SyncDatabase::openQueryStatement(platform::Statement& statement) {
    try {
        Value rows = statement.all();
        return rows.size() == 0 ? Value() : rows;
    } catch (const platform::Error& e) {
        std::string message =
            connection().isOpen() ? sqlite3_errmsg(connection().handle()) : e.what();
        platform::debugLog("Erro de query;");
        platform::debugLog("Error message: " + message);
        platform::debugLog(std::string("Details: ") + e.what());
        platform::debugLog("Query: " + statement.sql());
        statement.reset();
        if (isTrans_) finishTrans(false);
        throw platform::IOError(message);
    }
}

bool SyncDatabase::isData(const Value& data) {
    switch (data.type()) {
    case Value::Type::None:
        return false;
    case Value::Type::Boolean:
        return data.asBool();
    case Value::Type::Integer:
    case Value::Type::Real:
        return data.asNumber() != 0;
    case Value::Type::Text:
        return !data.text().empty();
    case Value::Type::List:
        return !data.asText().empty(); // items joined with commas
    case Value::Type::Object:
        return true;
    }
    return false;
}

std::string SyncDatabase::makeResponse(const std::string& status, const std::string& message,
                                       int code, const Value& data) {
    Value reply =
        Value::object({{"cmd", ""}, {"status", status}, {"message", message}, {"code", code}});
    if (isData(data)) reply.set("data", data);
    return reply.toJson();
}

std::string SyncDatabase::makeSuccess(const std::string& message, const Value& data) {
    return makeResponse(MSG_SUCCESS, message, 0, data);
}

std::string SyncDatabase::makeError(const std::string& message, int code, const Value& data) {
    return makeResponse(MSG_ERROR, message, code, data);
}

} // namespace game
