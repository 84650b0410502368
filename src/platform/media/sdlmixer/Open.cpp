// The desktop program's choice of sound: the audio device through SDL2_mixer, else silence.
#include "platform/Errors.h"
#include "platform/media/Media.h"
#include "platform/media/sdlmixer/Media.h"
#include "platform/media/silent/Media.h"

namespace platform {

std::shared_ptr<Media> Media::open(const MediaOptions& options, std::string* fallbackReason) {
    if (fallbackReason) fallbackReason->clear();
    if (!options.silent) {
        // Try the audio device through SDL2_mixer first.
        try {
            return sdlmixer::Media::open(options);
        } catch (const Error& e) {
            if (fallbackReason) *fallbackReason = e.what();
        }
    }
    // Fall back to the silent back end, which always opens.
    return silent::Media::open();
}

} // namespace platform
