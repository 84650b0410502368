// The browser build's choice of sound: Web Audio when the page has it, else silence.
#include "platform/Errors.h"
#include "platform/media/Media.h"
#include "platform/media/silent/Media.h"
#include "platform/media/web/Media.h"

namespace platform {

std::shared_ptr<Media> Media::open(const MediaOptions& options, std::string* fallbackReason) {
    if (fallbackReason) fallbackReason->clear();
    if (!options.silent) {
        try {
            return web::Media::open(options);
        } catch (const Error& e) {
            if (fallbackReason) *fallbackReason = e.what();
        }
    }
    return silent::Media::open();
}

} // namespace platform
