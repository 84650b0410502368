// The managed state's shared channel and its default hooks (debug lines only).
#include "engine/managers/gamestatemanager/ManagedGameState.h"

#include "engine/managers/gamestatemanager/GameStateManager.h"

namespace engine {

ManagedGameState::ManagedGameState() {
    eventDispatcher.reset();
}

// The cast gives null both for a state with no owner and for one whose owner is not a
// GameStateManager, so callers must check the result.
GameStateManager* ManagedGameState::gameStateManager() const {
    return dynamic_cast<GameStateManager*>(_owner);
}

void ManagedGameState::trace(const std::string& text) const {
    if (!hideTraces)
        traceLine("[ManagedGameState-" + qualifiedClassName(typeid(*this)) + "] " + text);
}

void ManagedGameState::buildLater(std::function<void()> piece) {
    if (buildOver)
        piece();
    else
        buildPieces.push_back(std::move(piece));
}

void ManagedGameState::endBuild() {
    // Nothing in this class clears the flag again: from here on, buildLater runs each piece inside
    // the call and isBuilding stays false.
    buildOver = true;
    buildPieces.clear();
}

bool ManagedGameState::buildNext() {
    if (buildPieces.empty()) return false;
    // The piece leaves the queue before it runs, so it may itself call buildLater (the new piece
    // goes to the back), and a piece that throws is not run twice. While the last piece runs,
    // isBuilding is already false.
    auto piece = std::move(buildPieces.front());
    buildPieces.pop_front();
    piece();
    return true;
}

void ManagedGameState::onReady() {
    trace("onReady (sobrescrever)");
}
void ManagedGameState::onLoad() {
    trace("onLoad (sobreescrever)");
}
void ManagedGameState::onUnload() {
    trace("onUnload (sobreescrever)");
}
void ManagedGameState::onActivate() {
    trace("onActivate (sobreescrever)");
}
void ManagedGameState::onDeactivate() {
    trace("onDeactivate (sobreescrever)");
}
void ManagedGameState::onAttach() {
    trace("onAttach (sobreescrever)");
}
void ManagedGameState::onDetach() {
    trace("onDetach (sobreescrever)");
}

} // namespace engine
