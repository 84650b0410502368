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
#include "platform/sql/Statement.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

class SyncDatabase {
public:
    static constexpr const char* MSG_SUCCESS = "success";
    static constexpr const char* MSG_ERROR = "error";
    static constexpr const char* FILE_NAME = "pirulanda.db";

    // The application folder (the shipped file, read-only) and the storage folder (the
    // working copy). main sets them from platform::Folders; tests point them anywhere.
    // Changing them closes an open connection.
    static void setFolders(const std::filesystem::path& application,
                           const std::filesystem::path& storage);
    static const std::filesystem::path& applicationFolder();
    static const std::filesystem::path& storageFolder();

    // Provisions the working copy when it is missing (the shipped file copied under a
    // temporary name, checked, flushed and renamed) and opens it. On failure the
    // connection stays closed, the failure is logged and rethrown (IOError), so the next
    // service call tries again.
    static void openConnection(const std::string& fileName = FILE_NAME);
    static bool connected();
    // Ends the connection (program end, tests). A transaction still open is rolled back.
    static void closeConnection();

    static void startTrans();
    static void finishTrans(bool success = true);
    static bool is_trans() { return isTrans_; }
    static int64_t insert_id();

    // A statement without parameters (fixed text): its rows, or none when it gave none.
    static platform::Value openQuery(std::string_view sql);
    // A statement of the connection, prepared once per text and kept for the run; its
    // bindings are cleared, so bind every parameter before each run.
    static platform::Statement& prepare(std::string_view sql);
    // Runs the bound statement: its rows, or none when no row matched. A failure is
    // logged, rolls back an open transaction and is rethrown with the database's message.
    static platform::Value openQueryStatement(platform::Statement& statement);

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
    static void logOpenFailure(const std::string& message, const std::string& details);

    static bool isTrans_;
};

} // namespace game
