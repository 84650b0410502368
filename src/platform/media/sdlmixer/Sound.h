// A sound decoded by SDL2_mixer into the device's sample format.
#pragma once

#include "platform/media/Sound.h"

#include <SDL_mixer.h>

#include <memory>

namespace platform::sdlmixer {

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

class Sound : public platform::Sound {
public:
    Sound(std::weak_ptr<platform::Media> media, std::string name, SoundInfo info, ChunkPtr chunk)
        : platform::Sound(std::move(media), std::move(name), info), chunk_(std::move(chunk)) {}

    // Owned by the sound; playbacks keep the sound alive while they use it.
    Mix_Chunk* chunk() const { return chunk_.get(); }

private:
    ChunkPtr chunk_;
};

} // namespace platform::sdlmixer
