// The program's only door to the club's database: provisions the working copy from the
// shipped file on first use, keeps one connection for the run, runs statements one at a
// time and waits for each, wraps groups of writes in transactions and builds the reply
// texts of the local services. Everything is class-level: one database per run.
//
// Values from records always enter statements as bound parameters of prepare()d
// statements; openQuery takes only fixed texts. Nothing here runs in the background.
#pragma once

#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "platform/sql/SqlConnection.h"
#include "platform/sql/Statement.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SyncDatabase {
public:
    static constexpr const char* MSG_SUCCESS = "success";
    static constexpr const char* MSG_ERROR = "error";
    static constexpr const char* FILE_NAME = "pirulanda.db";

    // The application folder (the shipped file, read-only) and the storage folder (the
    // working copy). main sets them from platform::Folders; tests point them anywhere.
    // Changing them closes an open connection and begins a new run: the next opening may
    // recover a damaged working copy.
    static void setFolders(const std::filesystem::path& application,
                           const std::filesystem::path& storage);
    static const std::filesystem::path& applicationFolder();
    static const std::filesystem::path& storageFolder();

    // The last good copy of the working database, kept beside it after every start that
    // loaded cleanly, and the start of the names under which damaged copies are set aside
    // (followed by the date the damaged file was last written, "20261224-095601").
    static constexpr const char* GOOD_COPY_NAME = "pirulanda.last-good.db";
    static constexpr const char* DAMAGED_PREFIX = "pirulanda.db.danificado-";
    // Which write-ahead log belongs to which state of the working copy's main file: a log
    // that meets another main file is set aside with the damaged copies, never replayed.
    static constexpr const char* LOG_OWNER_NAME = "pirulanda.db-dono";

    // What opening did to a working copy that was damaged or missing.
    enum class Recovery {
        None,          // the working copy was whole (or this is the first start)
        Restored,      // the last good copy took the damaged or missing one's place
        StartedAfresh, // damaged, and no whole good copy: a new game from the shipped file
    };

    // Provisions the working copy when it is missing (the shipped file copied under a
    // temporary name, checked, flushed and given the name only if it is still free: an
    // existing working copy is never replaced) and opens it. A working copy that fails
    // SQLite's quick check or is not the club's database (a zero-byte file, another
    // file) is set aside under a dated name and replaced by the last good copy, or by a
    // new game when there is none; recovery() tells which. That happens at the first
    // opening after setFolders only; later a damaged copy is an error. On failure the connection
    // stays closed, the failure is logged and rethrown (IOError), so the next service
    // call tries again.
    static void openConnection(const std::string& fileName = FILE_NAME);
    static Recovery recovery() { return recovery_; }
    // The start's load of the player found the working copy unreadable (a statement
    // failed for what the file holds, or the player is gone while the rest of the game
    // is there): before the player was first loaded in this run and when nothing was
    // recovered yet, the working copy is set aside and recovered like a damaged one,
    // and the connection opened again; true when that was done (the load is then tried
    // again). IOError when recovering failed.
    static bool recoverUnreadable(const std::string& reason);
    // The player was loaded: from now on a failure is an error, never a recovery.
    static void playerLoaded() {
        if (!threadConnection_) playerLoaded_ = true;
    }
    // Whether the last failed statement failed for a reason of the moment or of the
    // surroundings (locked, busy, out of memory or disk, no access, an I/O error) rather
    // than for what the file holds.
    static bool lastFailureWasTransient();
    // What was wrong with the shipped file when provisioning could not use it ("" when
    // nothing was): a fault of the install, not of the player's data.
    static const std::string& shippedProblem() { return shippedProblem_; }
    // Once the child has been told. Until then a recovery stays owed, on disk, so that a
    // start killed before the child saw the message tells it at the next start.
    static void clearRecovery();
    static constexpr const char* OWED_MESSAGE_NAME = "pirulanda.recuperado";
    // The damaged copies set aside in the storage folder (their side files left out).
    static std::vector<std::filesystem::path> setAsideCopies();
    // Writes the last good copy (SQLite's online backup into a temporary name, then
    // renamed over the old copy). Called once a start has loaded the player cleanly;
    // IOError on failure, with the old copy kept.
    static void keepLastGoodCopy();
    static bool connected();
    // The connection of the calling thread, in place of the device's file: the server
    // gives each of its threads one of its own (PostgreSQL), and the same services then
    // answer over it. None gives the thread back to the device's file. The thread's
    // connection is the caller's to open and close; provisioning, recovery and the log
    // bookkeeping of the device's file never touch it.
    static void useConnection(platform::SqlConnection* connection);
    static bool onThreadConnection() { return threadConnection_ != nullptr; }
    // Ends the connection (program end, tests). A transaction still open is rolled back.
    static void closeConnection();

    // A transaction started inside another is part of it: its commit waits for the
    // enclosing one's, and its rollback (or a failed statement) ends the whole.
    static void startTrans();
    static void finishTrans(bool success = true);
    static bool is_trans() { return isTrans_; }
    static int64_t insert_id();

    // A statement without parameters (fixed text): its rows, or none when it gave none.
    static platform::Value openQuery(std::string_view sql);
    // A statement of the connection, prepared once per text and kept for the run; its
    // bindings are cleared, so bind every parameter before each run.
    static platform::SqlStatement& prepare(std::string_view sql);
    // Runs the bound statement: its rows, or none when no row matched. A failure is
    // logged, rolls back an open transaction and is rethrown with the database's message.
    static platform::Value openQueryStatement(platform::SqlStatement& statement);

    static std::string makeSuccess(const std::string& message = "",
                                   const platform::Value& data = {});
    static std::string makeError(const std::string& message = "", int code = 0,
                                 const platform::Value& data = {});
    static std::string makeResponse(const std::string& status, const std::string& message, int code,
                                    const platform::Value& data);
    // Whether a value counts as reply data: none, "", 0, false, an empty list and a list
    // whose items joined with commas are empty do not; every record does.
    static bool isData(const platform::Value& data);

    // The open connection (IllegalOperationError when there is none).
    static platform::Database& database();

    // Journal settings of the working copy, chosen from measurements: see SyncDatabase.cpp.
    static constexpr const char* JOURNAL_MODE = "WAL";
    static constexpr const char* SYNCHRONOUS = "FULL";

private:
    static void provision(const std::filesystem::path& shipped,
                          const std::filesystem::path& working);
    static void recover(const std::filesystem::path& shipped, const std::filesystem::path& working,
                        const std::string& damage);
    static void provisionOrRestore(const std::filesystem::path& shipped,
                                   const std::filesystem::path& working, bool replacing);
    static void oweMessage(Recovery kind);
    static void startLog(const std::filesystem::path& working);
    static void noteLog();
    static void logOpenFailure(const std::string& message, const std::string& details);

    static thread_local bool isTrans_;
    static thread_local int transDepth_; // transactions started inside the open one
    static thread_local platform::SqlConnection* threadConnection_;
    static Recovery recovery_;
    static bool openedOnce_; // since the folders were set
    static bool playerLoaded_;
    static bool recoveredThisRun_;
    static thread_local int lastErrorCode_; // of the last failed statement
    static std::string mainContent_;        // the main file's content since the last checkpoint
    static bool logNoted_;                  // the owner file names this connection's log
    static std::string shippedProblem_;
};

} // namespace game
