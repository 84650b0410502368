// A loaded sound: its name, format and length, and the way to start playbacks of it.
// Made by a Media (Media::loadSound); back ends keep their decoded data in subclasses.
#pragma once

#include "platform/media/SoundInfo.h"
#include "platform/media/SoundTransform.h"

#include <memory>
#include <string>

namespace platform {

class Media;
class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
public:
    // Back ends make sounds; `media` is the one that plays them.
    Sound(std::weak_ptr<Media> media, std::string name, SoundInfo info);
    virtual ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The path it was loaded from, or the name given with its bytes.
    const std::string& name() const { return name_; }
    const SoundInfo& info() const { return info_; }
    double length() const { return info_.lengthMs; }

    // Starts one playback. `startMs` is where every play begins; `plays` is the total
    // number of plays, so play(0, 1) plays once and play(0, 3) plays three times, each
    // from startMs; a count below 1 counts as 1. The playback starts at the media's
    // present time (the last update). The channel is kept by the media while it sounds,
    // so dropping it does not stop it. Throws IllegalOperationError once the media has
    // been destroyed.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int plays = 1,
                                       SoundTransform transform = {});

private:
    std::weak_ptr<Media> media_;
    std::string name_;
    SoundInfo info_;
};

using SoundPtr = std::shared_ptr<Sound>;

} // namespace platform
