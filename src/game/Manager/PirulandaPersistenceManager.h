// The application's persistence manager: typed saves of the pieces of PlayerData that
// belong together (stars and points, tutorial stage, makeup, nails, mascot data). This
// form posts each record to a server script through a ServerPersistenceStrategy; the
// program installs the local form (PirulandaLocalPersistenceManager) instead.
#pragma once

#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "platform/dyn/Value.h"

#include <memory>

namespace engine {
class ServerPersistenceStrategy;
}

namespace game {

class PirulandaPersistenceManager : public engine::PersistenceManager {
public:
    // myStrategy is the strategy when it is a server strategy, otherwise none (and the
    // server saves then send nothing).
    explicit PirulandaPersistenceManager(
        std::shared_ptr<engine::PersistenceStrategy> strategy = nullptr);

    // The core's persistence manager, which the club's start installs of this kind. Raises
    // IllegalOperationError, saying so, when the core has none or another kind: a save
    // that went nowhere would be lost without a word.
    static PirulandaPersistenceManager& installed();

    virtual void saveScore();
    virtual void saveTutorial();
    virtual void saveMakeup();
    virtual void saveManicure();
    virtual void saveZulio();
    // The avatar and the outfit are saved by their own services: these do nothing.
    virtual void saveAvatar() {}
    virtual void saveClothes() {}

    std::shared_ptr<engine::ServerPersistenceStrategy> myStrategy;

    // Whether the latest save was stored (the local form knows when the save returns;
    // the server form counts a sent save as stored).
    bool lastSaveStored() const { return lastSaveStored_; }

protected:
    bool lastSaveStored_ = true;

    // The save records, read from the data record at the moment of the call.
    platform::Value scoreRecord();
    platform::Value tutorialRecord();
    platform::Value makeupRecord();
    platform::Value manicureRecord();
    platform::Value zulioRecord();

    void sendToServer(const char* scriptPath, const platform::Value& record);
};

} // namespace game
