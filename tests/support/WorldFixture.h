// The club on a headless host, taken past the title screen straight into the world map
// (the title's play is not needed for it): helpers to find the map state, its scene
// children, the scenes loaded so far and the player's tutorial row in the database.
#pragma once

#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Manager/TutorialManager.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "platform/sql/Database.h"
#include "support/ClubFixture.h"

namespace clubtest {

class WorldFixture : public ClubFixture {
protected:
    platform::Value playerData() const {
        return engine::GameCore::getInstance()->getPersistenceManager()->data();
    }

    // Title first (the player is loaded then), then the world map at `place`.
    void openWorld(const std::string& place = "WorldMap", bool animation = false,
                   platform::Value stage = {}) {
        startToTitle();
        if (!stage.isNone()) playerData().get("myTutorial").set("tutorial_stage", stage);
        manager()->requestWorldMapState(place, animation);
        ASSERT_TRUE(framesUntil([this] { return map() && map()->scene; }))
            << "the world map never came";
    }

    std::shared_ptr<game::WorldMapGameState> map() const {
        auto m = manager();
        return m ? std::dynamic_pointer_cast<game::WorldMapGameState>(m->activeState()) : nullptr;
    }
    platform::DisplayObjectPtr child(const std::string& name) const {
        return map() && map()->scene ? map()->scene->getChildByName(name) : nullptr;
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const platform::Value& e : eventsOf("scene"))
            out.push_back(e.get("name").text());
        return out;
    }
    bool sceneShown(const std::string& name) const { return map() && map()->currPlace() == name; }
    size_t soundCount(const std::string& name, const std::string& action = "play") const {
        size_t n = 0;
        for (const platform::Value& e : eventsOf("sound"))
            if (e.get("name").text() == name && e.get("action").text() == action) ++n;
        return n;
    }
    // Runs for `ms` of the virtual clock.
    void runFor(uint32_t ms) { frames(int(ms * 30 / 1000)); }

    platform::Value tutorialRow() const {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        return db
            .prepare("SELECT tutorial_stage, typeof(tutorial_stage) AS kind FROM usertutorial "
                     "WHERE user_id = 1")
            .one();
    }
};

} // namespace clubtest
