// The application's persistence manager, local form: see PirulandaLocalPersistenceManager.h.
#include "game/Manager/PirulandaLocalPersistenceManager.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/AchievementManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/fs/FileSystem.h"

namespace game {

using platform::Value;

// Sends the player's saves to the local services and keeps a small JSON settings file. The base
// class builds each record, and loadService runs the callback before it returns, so
// lastSaveStored_ is already set on the next line. saveScore relies on this to choose between
// remembering the new totals and restoring the old ones. The settings functions stay apart from
// the database: reading falls back to an empty record, and platform errors in writing are logged.
PirulandaLocalPersistenceManager::PirulandaLocalPersistenceManager(
    std::shared_ptr<engine::PersistenceStrategy>)
    : PirulandaPersistenceManager(nullptr) {
    setFileName(FILE_NAME);
}

void PirulandaLocalPersistenceManager::setFileName(const std::string& name) {
    fileName_ = name;
    try {
        // file_ is set before anything is written, so if creating the file fails, a later
        // setSetting can still try. If resolveInside itself raises on the first call, file_ stays
        // empty and setSetting does nothing.
        file_ = platform::FileSystem::resolveInside(SyncDatabase::storageFolder(), name);
        if (platform::FileSystem::exists(file_)) return;
        platform::FileSystem::makeFolders(file_.parent_path());
        platform::FileSystem::writeText(file_, Value::object({{"gameId", 1}}).toJson());
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("PirulandaLocalPersistenceManager: ") + e.what());
    }
}

namespace {
// Gives an object in every case: an empty path, a missing file, a symbolic link, a read error or
// JSON that is not an object all count as no settings, so callers can get and set members without
// checking.
Value readSettings(const std::filesystem::path& file) {
    try {
        if (file.empty() || !platform::FileSystem::exists(file)) return Value::object();
        if (std::filesystem::is_symlink(file)) {
            platform::debugLog("PirulandaLocalPersistenceManager: link simbólico recusado: " +
                               file.string());
            return Value::object();
        }
        Value record = Value::parseJson(platform::FileSystem::readText(file));
        return record.isObject() ? record : Value::object();
    } catch (const std::exception& e) {
        platform::debugLog(std::string("PirulandaLocalPersistenceManager: configurações: ") +
                           e.what());
        return Value::object();
    }
}
} // namespace

Value PirulandaLocalPersistenceManager::setting(const std::string& member) const {
    return readSettings(file_).get(member);
}

void PirulandaLocalPersistenceManager::setSetting(const std::string& member, const Value& value) {
    if (file_.empty()) return;
    Value record = readSettings(file_);
    // An empty record gets the same gameId that setFileName writes. Setting "sound" with the file
    // missing thus writes both gameId 1 and "sound".
    if (record.size() == 0) record.set("gameId", 1);
    record.set(member, value);
    try {
        platform::FileSystem::writeText(file_, record.toJson());
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("PirulandaLocalPersistenceManager: ") + e.what());
    }
}

void PirulandaLocalPersistenceManager::sendLocal(const char* serviceId, const Value& record) {
    PirulandaConnectManager::loadService(serviceId, "", record, [this](const Value& reply) {
        // Set before onSaved, so that whatever onSaved runs sees the result of this save and not
        // of the previous one.
        lastSaveStored_ = reply.get("status").asText() == SyncDatabase::MSG_SUCCESS;
        onSaved(reply);
    });
}

// Takes the totals from the player's data, so call it only when those are known to be in the
// database. Without a user object the earlier totals are kept.
void PirulandaLocalPersistenceManager::rememberStoredScore() {
    Value user = data_.get(PlayerData::USER_DATA);
    if (!user.isObject()) return;
    storedScore_ = Value::object(
        {{"stars", user.get("user_stars").asInt()}, {"points", user.get("user_points").asInt()}});
}

// If 50 stars were remembered and the player has since reached 60, a failed save brings 50 back.
// With nothing remembered yet, the shown totals stay as they are.
void PirulandaLocalPersistenceManager::restoreStoredScore() {
    if (!storedScore_.isObject()) return;
    int64_t stars = storedScore_.get("stars").asInt();
    int64_t points = storedScore_.get("points").asInt();
    platform::debugLog("Estrelas e pontos de volta aos guardados: " + std::to_string(stars) +
                       " estrelas, " + std::to_string(points) + " pontos.");
    if (totalsWriter_ && totalsWriter_(stars, points)) return;
    if (Value user = data_.get(PlayerData::USER_DATA); user.isObject()) {
        user.set("user_stars", stars);
        user.set("user_points", points);
    }
}

void PirulandaLocalPersistenceManager::saveScore() {
    Value record = scoreRecord();
    // Waiting awards travel inside the score record, so that save_saveScore writes them in the
    // same transaction as the totals.
    Value awards = AchievementManager::takePending();
    if (awards.size() > 0) record.set("achievements", awards);
    // Starts as an empty list, which is what settle receives when the save fails. The callback
    // holds it by reference, which is valid only because loadService has run the callback by the
    // time it returns.
    Value stored = Value::list();
    PirulandaConnectManager::loadService(PirulandaConnectManager::SERVICE_SCORE_SAVE, "", record,
                                         [this, &stored](const Value& reply) {
                                             lastSaveStored_ = reply.get("status").asText() ==
                                                               SyncDatabase::MSG_SUCCESS;
                                             if (lastSaveStored_)
                                                 stored = reply.get("data").get("achievements");
                                             onSaved(reply);
                                         });
    // onSaved has already run here, so on a failed save its listeners ran before the old totals
    // were put back.
    if (lastSaveStored_)
        rememberStoredScore();
    else
        restoreStoredScore();
    // Comes last and gets both lists, the awards sent and those stored, so that the refused ones
    // can be told from the kept ones.
    AchievementManager::settle(awards, stored);
}
void PirulandaLocalPersistenceManager::saveTutorial() {
    sendLocal(PirulandaConnectManager::SERVICE_TUTORIAL_SAVE, tutorialRecord());
}
void PirulandaLocalPersistenceManager::saveMakeup() {
    sendLocal(PirulandaConnectManager::SERVICE_MAKEUP_SAVE, makeupRecord());
}
void PirulandaLocalPersistenceManager::saveManicure() {
    sendLocal(PirulandaConnectManager::SERVICE_MANICURE_SAVE, manicureRecord());
}
void PirulandaLocalPersistenceManager::saveZulio() {
    sendLocal(PirulandaConnectManager::SERVICE_SAVE_ZULIO, zulioRecord());
}

} // namespace game
