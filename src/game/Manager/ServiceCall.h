// One call of a local service as its handler sees it: the id, the server path (which the
// local services ignore), the input record and, for a photo, the picture.
#pragma once

#include "platform/dyn/Value.h"

#include <memory>
#include <string>

namespace platform {
class BitmapData;
}

namespace game {

struct ServiceCall {
    std::string name;
    std::string link;
    platform::Value data;
    std::shared_ptr<const platform::BitmapData> bitData;
};

} // namespace game
