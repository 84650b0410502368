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

#include <algorithm>
#include <ctime>
#include <fcntl.h>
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
    // Corrupt, not a database, a format this SQLite does not know, a schema it cannot
    // parse: the file itself is wrong.
    if (std::string problems = db.quickCheck(5); !problems.empty()) return problems;
    // A header this SQLite may read but not write (an unknown write version) opens
    // read-only without a word: every save would then fail. A file the user may not
    // write is a matter of permissions, not of content.
    if (db.isReadOnly() && ::access(file.c_str(), W_OK) == 0)
        return "o arquivo só abre para leitura";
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

// ---- which log belongs to which database ----
//
// SQLite replays whatever log or rollback journal lies beside a database, whether it was
// written for it or not. The club writes no rollback journal at all (its working copy runs
// in write-ahead-log mode), and it knows which log belongs to which main file: the main
// file is written only by the checkpoints the club asks for (when it opens and when it
// closes the connection), so between them its content is fixed, and the log is the one
// whose header salts were noted once its first frames were stored. The note (the owner
// file) says: this log, over the main file of this content; or, while a checkpoint may be
// writing the main file, this log whatever the main file holds.

uint32_t bigEndian(const uint8_t* bytes, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The first bytes of a file, never through a link; fewer when it is shorter.
std::vector<uint8_t> headOf(const std::filesystem::path& file, size_t size) {
    std::vector<uint8_t> bytes(size);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    ssize_t got = ::pread(fd, bytes.data(), size, 0);
    ::close(fd);
    bytes.resize(got > 0 ? size_t(got) : 0);
    return bytes;
}

struct LogHeader {
    bool valid = false;
    uint32_t pageSize = 0;
    std::string salts; // in hexadecimal
};

LogHeader logHeaderOf(const std::filesystem::path& log) {
    std::vector<uint8_t> head = headOf(log, 32);
    LogHeader header;
    if (head.size() < 32) return header;
    uint32_t magic = bigEndian(head.data(), 4);
    header.valid = magic == 0x377f0682 || magic == 0x377f0683;
    header.pageSize = bigEndian(head.data() + 8, 4);
    static const char* HEX = "0123456789abcdef";
    for (size_t i = 16; i < 24; ++i) {
        header.salts += HEX[head[i] >> 4];
        header.salts += HEX[head[i] & 0xF];
    }
    return header;
}

uint32_t pageSizeOf(const std::filesystem::path& database) {
    std::vector<uint8_t> head = headOf(database, 100);
    if (head.size() < 100) return 0;
    uint32_t size = bigEndian(head.data() + 16, 2);
    return size == 1 ? 65536 : size;
}

// The content of a file as a short text (its size and a 64-bit FNV-1a of its bytes).
std::string contentOf(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    try {
        bytes = platform::FileSystem::readBytes(file);
    } catch (const platform::Error&) {
        return "";
    }
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return std::to_string(bytes.size()) + ":" + std::to_string(hash);
}

std::filesystem::path ownerFileOf(const std::filesystem::path& working) {
    return working.parent_path() / SyncDatabase::LOG_OWNER_NAME;
}

Value readOwner(const std::filesystem::path& working) {
    try {
        Value owner = Value::parseJson(platform::FileSystem::readText(ownerFileOf(working)));
        return owner.isObject() ? owner : Value();
    } catch (const std::exception&) {
        return Value();
    }
}

void writeOwner(const std::filesystem::path& working, const std::string& salts,
                const std::string& main, bool checkpointing) {
    Value owner = Value::object({{"log", salts}, {"main", main}, {"checkpointing", checkpointing}});
    platform::FileSystem::writeText(ownerFileOf(working), owner.toJson());
}

// A free name for a side file set aside with the damaged copies.
std::filesystem::path asideNameFor(const std::filesystem::path& side, const std::string& suffix) {
    std::string stem = std::string(SyncDatabase::DAMAGED_PREFIX) + writtenDate(side);
    std::filesystem::path aside = side.parent_path() / (stem + suffix);
    for (int n = 2; platform::FileSystem::exists(aside) || std::filesystem::is_symlink(aside); ++n)
        aside = side.parent_path() / (stem + "-" + std::to_string(n) + suffix);
    return aside;
}

bool present(const std::filesystem::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

void setAsideSide(const std::filesystem::path& side, const std::string& suffix,
                  const std::string& why) {
    std::filesystem::path aside = asideNameFor(side, suffix);
    if (::rename(side.c_str(), aside.c_str()) != 0)
        throw platform::IOError("cannot set aside " + side.string() + ": " +
                                std::generic_category().message(errno));
    platform::debugLog("Arquivo " + side.filename().string() + " posto de lado como " +
                       aside.filename().string() + ": " + why);
}

// Before anything opens the database: a rollback journal (never the club's) and a log
// that does not belong to this main file are set aside; a log that does is noted as
// trusted, since the checkpoint about to run may change the main file under it.
// `ownLogs`: false for the last good copy, which the club never writes through SQLite.
void checkSideFiles(const std::filesystem::path& database, bool ownLogs) {
    std::filesystem::path journal = withSuffix(database, "-journal");
    if (present(journal)) setAsideSide(journal, "-journal", "um diário que o clube não escreve");
    std::filesystem::path log = withSuffix(database, "-wal");
    std::filesystem::path index = withSuffix(database, "-shm");
    struct stat info {};
    if (::lstat(index.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        setAsideSide(index, "-shm", "não é um arquivo comum");
    if (::lstat(log.c_str(), &info) != 0) return;
    if (S_ISREG(info.st_mode) && info.st_size == 0) return; // nothing to replay
    std::string why;
    LogHeader header = logHeaderOf(log);
    Value owner = ownLogs ? readOwner(database) : Value();
    if (!S_ISREG(info.st_mode)) {
        why = "não é um arquivo comum";
    } else if (!ownLogs) {
        why = "a cópia boa nunca tem registro";
    } else if (!header.valid || header.pageSize != pageSizeOf(database)) {
        why = "não é um registro deste banco";
    } else if (owner.isObject() && owner.get("log").asText() != header.salts) {
        why = "é o registro de outro banco";
    } else if (owner.isObject() && !owner.get("checkpointing").asBool() &&
               owner.get("main").asText() != contentOf(database)) {
        why = "o banco foi trocado depois dele";
    }
    if (why.empty()) {
        // Without an owner file (a club that did not write one yet) the log is trusted.
        if (owner.isObject() && !owner.get("checkpointing").asBool())
            writeOwner(database, header.salts, "", true);
        return;
    }
    setAsideSide(log, "-wal", why);
    if (present(index)) setAsideSide(index, "-shm", why);
}

} // namespace

thread_local bool SyncDatabase::isTrans_ = false;
thread_local int SyncDatabase::transDepth_ = 0;
thread_local platform::SqlConnection* SyncDatabase::threadConnection_ = nullptr;
SyncDatabase::Recovery SyncDatabase::recovery_ = SyncDatabase::Recovery::None;
bool SyncDatabase::openedOnce_ = false;
bool SyncDatabase::playerLoaded_ = false;
bool SyncDatabase::recoveredThisRun_ = false;
thread_local int SyncDatabase::lastErrorCode_ = 0;
std::string SyncDatabase::mainContent_;
bool SyncDatabase::logNoted_ = false;
std::string SyncDatabase::shippedProblem_;

void SyncDatabase::setFolders(const std::filesystem::path& application,
                              const std::filesystem::path& storage) {
    closeConnection();
    openedOnce_ = false;
    playerLoaded_ = false;
    recoveredThisRun_ = false;
    lastErrorCode_ = 0;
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
    std::vector<uint8_t> bytes;
    try {
        bytes = platform::FileSystem::readBytes(shipped);
    } catch (const platform::IOError& e) {
        // A folder in its place, or a file nobody may read: the install is at fault.
        std::string reason = e.what();
        shippedProblem_ = reason.substr(reason.rfind(": ") + 2);
        throw;
    }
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
    if (std::filesystem::is_symlink(good)) {
        platform::debugLog("Link simbólico recusado no lugar da cópia boa: " + good.string());
    } else if (platform::FileSystem::exists(good)) {
        checkSideFiles(good, false);
        std::string damage = damageOf(good);
        if (damage.empty()) {
            oweMessage(Recovery::Restored);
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

namespace {

bool wholeGoodCopy(const std::filesystem::path& good) {
    if (!platform::FileSystem::exists(good) || std::filesystem::is_symlink(good)) return false;
    try {
        return damageOf(good).empty();
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace

void SyncDatabase::oweMessage(Recovery kind) {
    platform::FileSystem::writeText(storagePath() / OWED_MESSAGE_NAME,
                                    kind == Recovery::Restored ? "restaurado" : "novo");
}

void SyncDatabase::clearRecovery() {
    recovery_ = Recovery::None;
    try {
        platform::FileSystem::remove(storagePath() / OWED_MESSAGE_NAME);
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Aviso de recuperação não apagado: ") + e.what());
    }
}

std::vector<std::filesystem::path> SyncDatabase::setAsideCopies() {
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(storagePath(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(DAMAGED_PREFIX, 0) != 0) continue;
        bool side = false;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::string_view end(suffix);
            side |= name.size() > end.size() &&
                    name.compare(name.size() - end.size(), end.size(), end) == 0;
        }
        if (!side) copies.push_back(entry.path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

void SyncDatabase::recover(const std::filesystem::path& shipped,
                           const std::filesystem::path& working, const std::string& damage) {
    recoveredThisRun_ = true;
    platform::debugLog("Banco de dados danificado: " + working.string() + ": " + damage);
    // Owed before anything is moved: whatever cuts this start short, the next one tells.
    bool restorable = wholeGoodCopy(working.parent_path() / GOOD_COPY_NAME);
    oweMessage(restorable ? Recovery::Restored : Recovery::StartedAfresh);
    std::filesystem::path aside = setAside(working);
    platform::debugLog("Cópia danificada guardada como " + aside.filename().string());
    provisionOrRestore(shipped, working, true);
}

// The main file is written by checkpoints only, and only here and at the end of the
// connection: automatic checkpoints are off. Whatever log an earlier connection left goes
// into the main file now; from here on the main file stays as it is, and the log of this
// connection is noted at its first frames (noteLog).
void SyncDatabase::startLog(const std::filesystem::path& working) {
    platform::Database& db = connection();
    db.exec("PRAGMA wal_autocheckpoint = 0;");
    if (!db.checkpointTruncate()) {
        // Another reader kept the checkpoint from finishing: the old log goes on, and the
        // owner file still trusts it whatever the main file holds.
        platform::debugLog("Checkpoint incompleto: " + db.lastError());
        logNoted_ = true;
        return;
    }
    mainContent_ = contentOf(working);
    writeOwner(working, "", mainContent_, false);
    logNoted_ = false;
}

void SyncDatabase::noteLog() {
    if (logNoted_ || !connection().isOpen()) return;
    std::filesystem::path working = connection().path();
    LogHeader header = logHeaderOf(withSuffix(working, "-wal"));
    if (!header.valid) return; // no frame stored yet
    writeOwner(working, header.salts, mainContent_, false);
    logNoted_ = true;
}

bool SyncDatabase::recoverUnreadable(const std::string& reason) {
    // A server's database is no file of the device's to set aside.
    if (threadConnection_ || playerLoaded_ || recoveredThisRun_) return false;
    closeConnection();
    std::filesystem::path shipped =
        platform::FileSystem::resolveInside(applicationPath(), FILE_NAME);
    std::filesystem::path working = platform::FileSystem::resolveInside(storagePath(), FILE_NAME);
    try {
        recover(shipped, working, "o jogador não pôde ser lido: " + reason);
    } catch (const platform::Error& e) {
        logOpenFailure(e.what(), reason);
        throw platform::IOError(e.what());
    }
    openConnection(FILE_NAME);
    return true;
}

bool SyncDatabase::lastFailureWasTransient() {
    if (threadConnection_) return threadConnection_->lastFailureTransient();
    return platform::Database::isFailureOfSurroundings(lastErrorCode_);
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
    // Only a copy that is whole, holds the club's tables and opens for writing may take
    // the old good copy's place: a restored copy must be playable.
    std::string damage;
    try {
        damage = damageOf(temporary);
    } catch (const platform::Error& e) {
        damage = e.what();
    }
    if (!damage.empty()) {
        ::unlink(temporary.c_str());
        throw platform::IOError("cannot write " + good.string() + ": the copy is not whole (" +
                                damage + ")");
    }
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
        if (std::filesystem::is_symlink(working)) {
            // The club's database is a file of its own: what a link leads to is left alone.
            if (openedOnce_) throw platform::IOError(working.string() + " é um link simbólico");
            recover(shipped, working, "um link simbólico, não um arquivo do clube");
        } else if (!platform::FileSystem::exists(working)) {
            removeOrphanSideFiles(working);
            provisionOrRestore(shipped, working, false);
        } else {
            checkSideFiles(working, true);
            if (std::string damage = damageOf(working); !damage.empty()) {
                // Recovered only at the run's first opening: a copy damaged under a
                // running club is refused, and the start that follows recovers it.
                if (openedOnce_) throw platform::IOError(damage);
                recover(shipped, working, damage);
            }
        }
        platform::Database& db = connection();
        db.open(working.string(), platform::Database::OpenMode::ReadWrite);
        // A file that is not a database opens fine and fails at its first statement.
        db.exec(std::string("PRAGMA journal_mode = ") + JOURNAL_MODE + ";");
        db.exec(std::string("PRAGMA synchronous = ") + SYNCHRONOUS + ";");
        db.exec("SELECT count(*) FROM sqlite_master;");
        startLog(working);
    } catch (const platform::Error& e) {
        std::string message = e.what();
        std::string details = connection().isOpen() ? connection().lastError() : "";
        connection().close();
        logOpenFailure(message, details.empty() ? message : details);
        throw platform::IOError(message);
    }
    if (!openedOnce_ && recovery_ == Recovery::None) {
        // A recovery of an earlier start that the child never heard of.
        try {
            std::filesystem::path owed = storagePath() / OWED_MESSAGE_NAME;
            if (std::filesystem::is_symlink(owed))
                platform::debugLog("Link simbólico recusado: " + owed.string());
            else if (platform::FileSystem::exists(owed))
                recovery_ = platform::FileSystem::readText(owed) == "novo" ? Recovery::StartedAfresh
                                                                           : Recovery::Restored;
        } catch (const platform::Error& e) {
            platform::debugLog(std::string("Aviso de recuperação ilegível: ") + e.what());
        }
    }
    openedOnce_ = true;
    platform::debugLog("Conexão sqlite iniciada com sucesso;");
}

bool SyncDatabase::connected() {
    return threadConnection_ || connection().isOpen();
}

void SyncDatabase::useConnection(platform::SqlConnection* connection) {
    threadConnection_ = connection;
    isTrans_ = false;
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
    transDepth_ = 0;
    statements().clear();
    if (connection().isOpen() && logNoted_) {
        // SQLite's closing checkpoint writes the main file: the log stays trusted until
        // it is gone.
        std::filesystem::path working = connection().path();
        LogHeader header = logHeaderOf(withSuffix(working, "-wal"));
        try {
            if (header.valid) writeOwner(working, header.salts, "", true);
        } catch (const platform::Error& e) {
            platform::debugLog(std::string("Dono do registro não gravado: ") + e.what());
        }
    }
    logNoted_ = false;
    connection().close();
}

platform::Database& SyncDatabase::database() {
    if (!connection().isOpen())
        throw platform::IllegalOperationError("Banco de dados não conectado");
    return connection();
}

void SyncDatabase::startTrans() {
    if (threadConnection_) {
        threadConnection_->begin();
        isTrans_ = true;
        return;
    }
    // Inside an enclosing transaction (a save and its journal entry) a handler's own
    // transaction is a part of it: committed with it, or rolled back whole.
    if (isTrans_) {
        ++transDepth_;
        return;
    }
    // IMMEDIATE takes the write lock at once, so a transaction never fails half-way
    // for want of it.
    database().exec("BEGIN IMMEDIATE;");
    isTrans_ = true;
    transDepth_ = 0;
}

void SyncDatabase::finishTrans(bool success) {
    if (!isTrans_) return;
    if (threadConnection_) {
        // Inside the server's own transaction of the request, a handler's is a savepoint.
        isTrans_ = false;
        if (success)
            threadConnection_->commit();
        else
            threadConnection_->rollback();
        return;
    }
    if (success && transDepth_ > 0) {
        --transDepth_;
        return;
    }
    isTrans_ = false;
    transDepth_ = 0;
    platform::Database& db = database();
    if (success) {
        try {
            db.exec("COMMIT;");
        } catch (const platform::Error&) {
            if (db.inTransaction()) db.exec("ROLLBACK;");
            throw;
        }
        noteLog();
    } else if (db.inTransaction()) {
        db.exec("ROLLBACK;");
    }
}

int64_t SyncDatabase::insert_id() {
    if (threadConnection_) return threadConnection_->lastInsertId();
    return database().lastInsertRowId();
}

platform::SqlStatement& SyncDatabase::prepare(std::string_view sql) {
    if (threadConnection_) {
        platform::SqlStatement& statement = threadConnection_->statement(sql);
        statement.clearBindings();
        return statement;
    }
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

Value SyncDatabase::openQueryStatement(platform::SqlStatement& statement) {
    try {
        Value rows = statement.all();
        if (!isTrans_ && !threadConnection_)
            noteLog(); // a write outside a transaction is committed by now
        return rows.size() == 0 ? Value() : rows;
    } catch (const platform::Error& e) {
        bool device = !threadConnection_ && connection().isOpen();
        std::string message = device ? connection().lastError() : e.what();
        lastErrorCode_ = device ? connection().lastErrorCode() : platform::Database::PLAIN_FAILURE;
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
