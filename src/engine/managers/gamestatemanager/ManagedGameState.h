// One screen of the program, run by a game-state manager: it names its libraries and
// files in onLoad, builds itself in onReady (once they have loaded) and starts in
// onActivate (once the transition has finished). It shares the manager's event channel.
#pragma once

#include "engine/gamecore/GameState.h"

#include <deque>
#include <functional>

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

    // A piece of the build that onReady leaves for a later pulse. The manager runs one a
    // pulse while the loading picture still covers the screen, in the order given, and
    // gives the state its first pulse and lets the entry begin only after the last, so
    // that a screen built in pieces shows whole and no frame pays for all of it. A piece
    // left once the build is over (from a reply that came late, say) runs at once.
    void buildLater(std::function<void()> piece);
    bool isBuilding() const { return !buildPieces.empty(); }
    // Runs the next piece left for later; false when none was left.
    bool buildNext();
    // Called by the manager: the build is whole (its last piece has run), or the state is
    // left before it was (the pieces not yet run are dropped).
    void endBuild();

    bool hideTraces = true;

protected:
    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void onDeactivate() override;
    void onAttach() override;
    void onDetach() override;

    void trace(const std::string& text) const;

private:
    std::deque<std::function<void()>> buildPieces;
    bool buildOver = false;
};

using ManagedGameStatePtr = std::shared_ptr<ManagedGameState>;

} // namespace engine
