// Reads the length and format of an Ogg Vorbis stream through libvorbisfile, with no
// sound device. Decodes only what libvorbisfile needs to find the last granule.
#pragma once

#include "platform/media/SoundInfo.h"

namespace platform {

class OggVorbisInfo {
public:
    // True when the bytes start with an Ogg page.
    static bool matches(std::span<const uint8_t> bytes);
    // Throws IOError naming the sound and the fault.
    static SoundInfo parse(std::span<const uint8_t> bytes, const std::string& name);
};

} // namespace platform
