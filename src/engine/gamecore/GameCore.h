// The engine's single root: holds the managers under fixed aliases, the one active state
// and the pause state, and turns every "enterFrame" of the stage into one pulse: managers
// first, then (unless paused) a queued state change and the active state.
#pragma once

#include "engine/components/ComponentOwner.h"
#include "engine/gamecore/GameState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform {
class Stage;
}

namespace engine {

class BaseRenderManager;
class BaseInputManager;
class BaseAssetManager;
class PersistenceManager;
class BaseCollisionManager;

class GameCore : public ComponentOwner {
public:
    static constexpr const char* RENDER_MANAGER = "renderManager";
    static constexpr const char* INPUT_MANAGER = "inputManager";
    static constexpr const char* ASSET_MANAGER = "assetManager";
    static constexpr const char* PERSISTENCE_MANAGER = "persistenceManager";
    static constexpr const char* COLLISION_MANAGER = "collisionManager";

    // The one core, made on first use.
    static std::shared_ptr<GameCore> getInstance();
    static std::shared_ptr<GameCore> instance() { return getInstance(); }
    // Drops the one core (its frame listener, managers and states), so that the next
    // getInstance() makes a new one. For tests and for the end of the program only.
    static void destroyInstance();

    // Raises unless getInstance() is constructing: there is only one core.
    GameCore();
    ~GameCore() override;

    // Installs the missing managers (render, input, asset, persistence with gameId), resets
    // the frame count, queues the initial state and listens for the stage's "enterFrame".
    void start(std::shared_ptr<platform::Stage> stage, GameStatePtr initialState,
               const std::string& gameId = "gameid");

    // Queues a change for the next pulse; the last call before it wins.
    void setActiveState(GameStatePtr state);
    GameStatePtr getActiveState() const { return activeState; }

    // Loads the pause state at once and keeps it.
    void setPauseState(GameStatePtr state);
    GameStatePtr getPauseState() const { return pauseState; }
    void pause();
    void resume();
    bool isPaused() const { return paused; }

    uint32_t getCurrentFrame() const { return currentFrame; }
    // Rounded half up: at 30 frames per second 1000 ms are 30 frames, 1 frame is 33 ms.
    uint32_t milisecondsToFrames(double miliseconds) const;
    uint32_t framesToMiliseconds(double frames) const;
    double getMilisecondsPerFrame() const { return milisecondsPerFrame; }

    // Between states: secondary managers are made anew, the core gets a new channel shared
    // by the four core managers, and the render and input managers are reset.
    void resetManagers();

    // Each setter files the manager under its alias (replacing the old one) active; each
    // getter answers the child under the alias when it is of the expected class.
    void setRenderManager(std::shared_ptr<BaseRenderManager> manager);
    std::shared_ptr<BaseRenderManager> getRenderManager() const;
    std::shared_ptr<BaseRenderManager> renderer() const { return getRenderManager(); }
    void setInputManager(std::shared_ptr<BaseInputManager> manager);
    std::shared_ptr<BaseInputManager> getInputManager() const;
    std::shared_ptr<BaseInputManager> input() const { return getInputManager(); }
    void setAssetManager(std::shared_ptr<BaseAssetManager> manager);
    std::shared_ptr<BaseAssetManager> getAssetManager() const;
    std::shared_ptr<BaseAssetManager> assets() const { return getAssetManager(); }
    void setPersistenceManager(std::shared_ptr<PersistenceManager> manager);
    std::shared_ptr<PersistenceManager> getPersistenceManager() const;
    std::shared_ptr<PersistenceManager> persistence() const { return getPersistenceManager(); }
    void setCollisionManager(std::shared_ptr<BaseCollisionManager> manager);
    std::shared_ptr<BaseCollisionManager> getCollisionManager() const;
    std::shared_ptr<BaseCollisionManager> collision() const { return getCollisionManager(); }

    const std::shared_ptr<platform::Stage>& getStage() const { return stage; }

    // The key-value launch parameters the host passed to the program.
    std::map<std::string, std::string> parameters;

    bool hideTraces = true;

protected:
    void onUpdate() override;

private:
    void trace(const std::string& text) const;
    void applyStateChange();
    void stopFrameListener();

    static std::shared_ptr<GameCore> _instance;
    static bool allowInstance;

    GameStatePtr activeState;
    GameStatePtr nextState;
    GameStatePtr pauseState;
    bool paused = false;
    std::shared_ptr<platform::Stage> stage;
    double milisecondsPerFrame = 1000.0 / 30.0;
    uint32_t currentFrame = 0;
    uint64_t frameListener = 0;
};

} // namespace engine
