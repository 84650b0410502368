// The game state's own channel and its load, unload, pause and resume.
#include "engine/gamecore/GameState.h"

namespace engine {

GameState::GameState() {
    eventDispatcher = std::make_shared<platform::EventDispatcher>();
}

void GameState::load() {
    onLoad();
}
void GameState::unload() {
    onUnload();
}
void GameState::pause() {
    onPause();
}
void GameState::resume() {
    onResume();
}

} // namespace engine
