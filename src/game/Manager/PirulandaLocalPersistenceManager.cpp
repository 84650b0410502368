// The application's persistence manager, local form: see PirulandaLocalPersistenceManager.h.
#include "game/Manager/PirulandaLocalPersistenceManager.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/fs/FileSystem.h"

namespace game {

using platform::Value;

PirulandaLocalPersistenceManager::PirulandaLocalPersistenceManager(
    std::shared_ptr<engine::PersistenceStrategy>)
    : PirulandaPersistenceManager(nullptr) {
    setFileName(FILE_NAME);
}

void PirulandaLocalPersistenceManager::setFileName(const std::string& name) {
    fileName_ = name;
    try {
        file_ = platform::FileSystem::resolveInside(SyncDatabase::storageFolder(), name);
        if (platform::FileSystem::exists(file_)) return;
        platform::FileSystem::makeFolders(file_.parent_path());
        platform::FileSystem::writeText(file_, Value::object({{"gameId", 1}}).toJson());
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("PirulandaLocalPersistenceManager: ") + e.what());
    }
}

void PirulandaLocalPersistenceManager::sendLocal(const char* serviceId, const Value& record) {
    PirulandaConnectManager::loadService(serviceId, "", record,
                                         [this](const Value& reply) { onSaved(reply); });
}

void PirulandaLocalPersistenceManager::saveScore() {
    sendLocal(PirulandaConnectManager::SERVICE_SCORE_SAVE, scoreRecord());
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
