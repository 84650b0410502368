// One music piece of a sound track: a library sound and a volume that is always 1 (the
// track plays every state at its own volume instead).
#pragma once

#include "platform/media/Sound.h"

namespace engine {

struct SoundTrackState {
    platform::SoundPtr sound;
    double volume = 1;
};

} // namespace engine
