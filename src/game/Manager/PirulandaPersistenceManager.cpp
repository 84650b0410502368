// The application's persistence manager, server form: see PirulandaPersistenceManager.h.
#include "game/Manager/PirulandaPersistenceManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/strategies/ServerPersistenceStrategy.h"
#include "game/Manager/AchievementManager.h"
#include "game/Manager/PlayerData.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"

namespace game {

using platform::Value;

// Builds save records from the player's data and sends them to the server's scripts. Each save
// pairs a record builder with a script path and goes through sendToServer, which hands the outcome
// to onSaved or onSaveError. The builders also serve PirulandaLocalPersistenceManager, so a
// changed member reaches the local services too. installed() gets the manager from the core and
// raises when there is no core or its manager is of another type, so callers never receive null.
PirulandaPersistenceManager& PirulandaPersistenceManager::installed() {
    auto core = engine::GameCore::getInstance();
    auto* manager =
        core ? dynamic_cast<PirulandaPersistenceManager*>(core->getPersistenceManager().get())
             : nullptr;
    if (!manager)
        throw platform::IllegalOperationError(
            "[PirulandaPersistenceManager] the core has no club persistence manager: the "
            "club's start installs it, and no save may go nowhere");
    return *manager;
}

// The cast gives null for a missing strategy or one of another kind. The base still receives what
// was passed, but sendToServer then has nothing to send with.
PirulandaPersistenceManager::PirulandaPersistenceManager(
    std::shared_ptr<engine::PersistenceStrategy> strategy)
    : engine::PersistenceManager(strategy),
      myStrategy(std::dynamic_pointer_cast<engine::ServerPersistenceStrategy>(strategy)) {}

// Sends totals, not gains: 40 points raised by 5 go out as 45. The local save_saveScore overwrites
// with them, so repeating a record leaves the same totals.
Value PirulandaPersistenceManager::scoreRecord() {
    Value user = data_.get(PlayerData::USER_DATA);
    return Value::object({{"user", data_.get(PlayerData::USER_ID)},
                          {"points", user.get("user_points")},
                          {"stars", user.get("user_stars")}});
}

Value PirulandaPersistenceManager::tutorialRecord() {
    return Value::object({{"user", data_.get(PlayerData::USER_ID)},
                          {"stage", data_.get(PlayerData::MY_TUTORIAL).get("tutorial_stage")}});
}

Value PirulandaPersistenceManager::makeupRecord() {
    Value makeup = data_.get(PlayerData::MY_MAKEUP);
    Value record = Value::object({{"user", data_.get(PlayerData::USER_ID)}});
    // These names must match the list in LocalSaveService::save_saveMakeup, which reads them
    // beside "user" at the top level of the record.
    for (const char* key :
         {"base", "lipstick", "shadow", "mask", "shadowGlitter", "strand", "liner"}) {
        record.set(key, makeup.get(key));
    }
    return record;
}

Value PirulandaPersistenceManager::manicureRecord() {
    Value nails = data_.get(PlayerData::MY_MANICURE);
    return Value::object({{"user", data_.get(PlayerData::USER_ID)},
                          {"colors", nails.get("colors")},
                          {"textures", nails.get("textures")}});
}

// The data goes along whole under "data"; the local save_saveZulio ignores it.
Value PirulandaPersistenceManager::zulioRecord() {
    return Value::object(
        {{"user", data_.get(PlayerData::USER_ID)}, {"data", data_.get(PlayerData::ZULIO_DATA)}});
}

// Without a server strategy the save is only logged: neither onSaved nor onSaveError runs, so
// nobody waiting for an answer gets one.
void PirulandaPersistenceManager::sendToServer(const char* scriptPath, const Value& record) {
    if (!myStrategy) {
        platform::debugLog(std::string("PirulandaPersistenceManager: sem servidor para ") +
                           scriptPath);
        return;
    }
    // Both callbacks hold a bare this, so the manager must still exist whenever the strategy calls
    // them.
    myStrategy->saveDataUrl(
        scriptPath, record, [this](const Value& answer) { onSaved(answer); },
        [this](const std::string& message) { onSaveError(message); });
}

void PirulandaPersistenceManager::saveScore() {
    sendToServer("save/saveScore.php", scoreRecord());
    // The awards go out separately because this form's score record does not carry them. This
    // happens even when sendToServer found no strategy.
    AchievementManager::saveSeparately(AchievementManager::takePending());
}
void PirulandaPersistenceManager::saveTutorial() {
    sendToServer("save/saveTutorial.php", tutorialRecord());
}
void PirulandaPersistenceManager::saveMakeup() {
    sendToServer("save/saveMakeup.php", makeupRecord());
}
void PirulandaPersistenceManager::saveManicure() {
    sendToServer("save/saveNails.php", manicureRecord());
}
void PirulandaPersistenceManager::saveZulio() {
    sendToServer("save/saveZulio.php", zulioRecord());
}

} // namespace game
