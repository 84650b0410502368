// How loud a playback is and where it sits between the speakers.
#pragma once

namespace platform {

struct SoundTransform {
    // 1 is the sound as recorded. Stored as given; the device clamps to 0..1 when it
    // applies it (after the global volume), so a caller can keep a value above 1.
    double volume = 1;
    // -1 is all left, 0 the centre, 1 all right.
    double pan = 0;
};

} // namespace platform
