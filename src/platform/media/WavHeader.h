// Reads the header chunks of a RIFF WAVE file: enough to know the length of the sound
// without decoding it. Does not decode samples.
#pragma once

#include "platform/media/SoundInfo.h"

namespace platform {

class WavHeader {
public:
    // True when the bytes start with a RIFF WAVE signature.
    static bool matches(std::span<const uint8_t> bytes);
    // Throws IOError naming the sound and the fault.
    static SoundInfo parse(std::span<const uint8_t> bytes, const std::string& name);
};

} // namespace platform
