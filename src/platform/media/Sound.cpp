// A loaded sound; playbacks go through the media that made it.
#include "platform/media/Sound.h"

#include "platform/Errors.h"
#include "platform/media/Media.h"

namespace platform {

Sound::Sound(std::weak_ptr<Media> media, std::string name, SoundInfo info)
    : media_(std::move(media)), name_(std::move(name)), info_(info) {}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int plays, SoundTransform transform) {
    auto media = media_.lock();
    if (!media)
        throw IllegalOperationError("O som " + name_ +
                                    " não pode tocar: a saída de som foi fechada");
    return media->play(shared_from_this(), startMs, plays, transform);
}

} // namespace platform
