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
    // The time since the last sample counts only when the child could play at both ends:
    // a window or the background seen now stops the clock from the last sample on.
    bool nowPlaying = canPlay();
    if (playing && nowPlaying) played += now - last;
    last = now;
    playing = nowPlaying;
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
