// The base of every state that the game core or the game-state manager runs: an owner
// with an event channel of its own and the load, unload, pause and resume hooks.
#pragma once

#include "engine/components/ComponentOwner.h"

namespace engine {

class GameState : public ComponentOwner {
public:
    GameState();

    // load/unload run onLoad/onUnload; pause/resume, which only the core calls, run
    // onPause/onResume.
    virtual void load();
    virtual void unload();
    virtual void pause();
    virtual void resume();

protected:
    virtual void onLoad() {}
    virtual void onUnload() {}
    virtual void onPause() {}
    virtual void onResume() {}
};

using GameStatePtr = std::shared_ptr<GameState>;

} // namespace engine
