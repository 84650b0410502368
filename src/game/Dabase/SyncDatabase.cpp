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

#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystem.h"

#include <ctime>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace game {

const platform::ClassWideReset resetsConnection("SyncDatabase connection",
                                                &SyncDatabase::closeConnection);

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

// The two files SQLite keeps beside a database in write-ahead-log mode. They belong to
// their database: moved with it when it is set aside, never left for another file to
// pick up (a stale log would be replayed into whatever file next takes the name).
constexpr const char* SIDE_FILES[] = {"-wal", "-shm"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return file.parent_path() / (file.filename().string() + suffix);
}

// "" when the file is a whole database holding the club's tables, else what is wrong with
// it. Failures that say nothing about the file's content (it cannot be opened, read, or
// is locked) are thrown as IOError: such a file is not damaged and is left alone.
std::string damageOf(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return "arquivo vazio";
    platform::Database db(file.string(), platform::Database::OpenMode::ReadWrite);
    if (std::string problems = db.quickCheck(5); !problems.empty()) return problems;
    try {
        Value tables = db.prepare("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' "
                                  "AND name = 'user'")
                           .one();
        if (tables.get("n").asInt() != 1) return "sem as tabelas do clube";
    } catch (const platform::Error&) {
        return db.lastError();
    }
    return "";
}

// The date the file was last written, as "YYYYMMDD-HHMMSS" (UTC): the damaged copy keeps
// the date of its last save, and a replayed run names it the same way.
std::string writtenDate(const std::filesystem::path& file) {
    struct stat info {};
    std::time_t when = ::stat(file.c_str(), &info) == 0 ? info.st_mtime : 0;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames the damaged database and its side files to a free dated name; the name given.
std::filesystem::path setAside(const std::filesystem::path& working) {
    std::string stem = std::string(SyncDatabase::DAMAGED_PREFIX) + writtenDate(working);
    std::filesystem::path aside = working.parent_path() / stem;
    for (int n = 2; platform::FileSystem::exists(aside); ++n)
        aside = working.parent_path() / (stem + "-" + std::to_string(n));
    if (::rename(working.c_str(), aside.c_str()) != 0)
        throw platform::IOError("cannot set aside " + working.string() + ": " +
                                std::generic_category().message(errno));
    for (const char* side : SIDE_FILES) {
        std::filesystem::path from = withSuffix(working, side);
        if (platform::FileSystem::exists(from))
            ::rename(from.c_str(), withSuffix(aside, side).c_str());
    }
    return aside;
}

// Side files without their database (it was removed by hand): nobody may replay them.
void removeOrphanSideFiles(const std::filesystem::path& working) {
    for (const char* side : SIDE_FILES)
        ::unlink(withSuffix(working, side).c_str());
}

} // namespace

bool SyncDatabase::isTrans_ = false;
SyncDatabase::Recovery SyncDatabase::recovery_ = SyncDatabase::Recovery::None;
bool SyncDatabase::openedOnce_ = false;
std::string SyncDatabase::shippedProblem_;

void SyncDatabase::setFolders(const std::filesystem::path& application,
                              const std::filesystem::path& storage) {
    closeConnection();
    openedOnce_ = false;
    recovery_ = Recovery::None;
    shippedProblem_.clear();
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
        shippedProblem_ = "No such file or directory";
        throw platform::IOError("Banco de dados original não encontrado: " + shipped.string());
    }
    std::vector<uint8_t> bytes = platform::FileSystem::readBytes(shipped);
    platform::FileSystem::makeFolders(working.parent_path());
    platform::AtomicFile copy(working);
    copy.write(bytes);
    if (std::string damage = damageOf(copy.temporary()); !damage.empty()) {
        shippedProblem_ = damage;
        throw platform::IOError("Banco de dados original danificado: " + shipped.string() + ": " +
                                damage);
    }
    // Only while the name is free: a working copy that appeared meanwhile is kept.
    if (!copy.commitIfAbsent())
        platform::debugLog("Banco de dados já provisionado: " + working.string());
}

// Gives a missing working copy its content: the last good copy when there is a whole
// one, else the shipped file.
void SyncDatabase::provisionOrRestore(const std::filesystem::path& shipped,
                                      const std::filesystem::path& working, bool replacing) {
    std::filesystem::path good = working.parent_path() / GOOD_COPY_NAME;
    if (platform::FileSystem::exists(good)) {
        std::string damage = damageOf(good);
        if (damage.empty()) {
            platform::AtomicFile copy(working);
            copy.write(platform::FileSystem::readBytes(good));
            if (copy.commitIfAbsent()) {
                platform::debugLog("Última cópia boa restaurada: " + good.string());
                recovery_ = Recovery::Restored;
            }
            return;
        }
        platform::debugLog("A última cópia boa também está danificada (" + damage + ").");
    }
    provision(shipped, working);
    if (replacing) recovery_ = Recovery::StartedAfresh;
}

void SyncDatabase::recover(const std::filesystem::path& shipped,
                           const std::filesystem::path& working, const std::string& damage) {
    platform::debugLog("Banco de dados danificado: " + working.string() + ": " + damage);
    std::filesystem::path aside = setAside(working);
    platform::debugLog("Cópia danificada guardada como " + aside.filename().string());
    provisionOrRestore(shipped, working, true);
}

void SyncDatabase::keepLastGoodCopy() {
    platform::Database& db = database();
    std::filesystem::path working = db.path();
    std::filesystem::path good = working.parent_path() / GOOD_COPY_NAME;
    // A temporary of the program's own shape, so an interrupted backup is swept at start.
    std::string name(".");
    name.append(GOOD_COPY_NAME).append(platform::AtomicFile::TEMPORARY_MARK);
    name.append(std::to_string(::getpid())).append("-0");
    std::filesystem::path temporary = working.parent_path() / name;
    ::unlink(temporary.c_str());
    db.backupTo(temporary.string());
    if (::rename(temporary.c_str(), good.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        throw platform::IOError("cannot write " + good.string() + ": " +
                                std::generic_category().message(error));
    }
}

void SyncDatabase::openConnection(const std::string& fileName) {
    closeConnection();
    try {
        std::filesystem::path shipped =
            platform::FileSystem::resolveInside(applicationPath(), fileName);
        std::filesystem::path working =
            platform::FileSystem::resolveInside(storagePath(), fileName);
        // An existing working copy is never replaced while it is whole: it holds the
        // player's progress. A damaged one is set aside, never deleted.
        if (!platform::FileSystem::exists(working)) {
            removeOrphanSideFiles(working);
            provisionOrRestore(shipped, working, false);
        } else if (std::string damage = damageOf(working); !damage.empty()) {
            // Recovered only at the run's first opening: a copy damaged under a running
            // club is refused, and the start that follows recovers it.
            if (openedOnce_) throw platform::IOError(damage);
            recover(shipped, working, damage);
        }
        platform::Database& db = connection();
        db.open(working.string(), platform::Database::OpenMode::ReadWrite);
        // A file that is not a database opens fine and fails at its first statement.
        db.exec(std::string("PRAGMA journal_mode = ") + JOURNAL_MODE + ";");
        db.exec(std::string("PRAGMA synchronous = ") + SYNCHRONOUS + ";");
        db.exec("SELECT count(*) FROM sqlite_master;");
    } catch (const platform::Error& e) {
        std::string message = e.what();
        std::string details = connection().isOpen() ? connection().lastError() : "";
        connection().close();
        logOpenFailure(message, details.empty() ? message : details);
        throw platform::IOError(message);
    }
    openedOnce_ = true;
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
        std::string message = connection().isOpen() ? connection().lastError() : e.what();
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
