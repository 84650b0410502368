// A game's own clock: the milliseconds in which the child could play since it started, that
// is with the program in the foreground and no shared window (a tutorial hint, a message)
// open over the game. Time spent reading a hint or away from the program costs no star.
//
// It reads the program's clock and is sampled at every tick() and every read; the time
// between two samples counts only when both found the child able to play, so that a pause
// stops the clock from the sample before it was seen. The game ticks it once a frame.
#pragma once

#include <cstdint>

namespace game {

class PlayClock {
public:
    // From 0, now.
    void start();
    bool started() const { return running; }
    // Notes whether the child can play now; call it once a frame.
    void tick();
    // The milliseconds of play since start() (0 before it).
    uint32_t elapsed();

    // The program is in the foreground and no shared window is open.
    static bool canPlay();

private:
    bool running = false;
    bool playing = false; // what the last sample saw
    uint32_t last = 0;    // the program's clock at the last sample
    uint32_t played = 0;
};

} // namespace game
