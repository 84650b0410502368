// One screen of the program, run by a game-state manager: it names its libraries and
// files in onLoad, builds itself in onReady (once they have loaded) and starts in
// onActivate (once the transition has finished). It shares the manager's event channel.
#pragma once

#include "engine/gamecore/GameState.h"

namespace engine {

class GameStateManager;

class ManagedGameState : public GameState {
public:
    // Drops the channel GameState made, so that once attached the state shares its
    // manager's channel.
    ManagedGameState();

    // The owner as a game-state manager; none while unattached.
    GameStateManager* gameStateManager() const;

    // Runs onReady().
    virtual void ready() { onReady(); }
    virtual void onReady();

    bool hideTraces = true;

protected:
    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void onDeactivate() override;
    void onAttach() override;
    void onDetach() override;

    void trace(const std::string& text) const;
};

using ManagedGameStatePtr = std::shared_ptr<ManagedGameState>;

} // namespace engine
