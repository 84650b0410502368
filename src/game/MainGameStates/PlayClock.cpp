// A game's own clock: see PlayClock.h.
#include "game/MainGameStates/PlayClock.h"

#include "engine/gamecore/GameCore.h"
#include "game/PirulandaUtil/Windows.h"
#include "platform/display/Stage.h"
#include "platform/time/Time.h"

namespace game {

void PlayClock::start() {
    running = true;
    played = 0;
    last = platform::getTimer();
    playing = canPlay();
}

void PlayClock::tick() {
    if (!running) return;
    uint32_t now = platform::getTimer();
    if (playing) played += now - last;
    last = now;
    playing = canPlay();
}

uint32_t PlayClock::elapsed() {
    tick();
    return played;
}

bool PlayClock::canPlay() {
    auto core = engine::GameCore::getInstance();
    if (const auto& stage = core ? core->getStage() : nullptr; stage && !stage->isActiveApp())
        return false;
    return Windows::window() == nullptr;
}

} // namespace game
