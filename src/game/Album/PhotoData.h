// One photo of the player's album: its row in the photo table and, once loaded, its
// picture.
#pragma once

#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class PhotoData {
public:
    PhotoData() = default;
    // From a row of the album list (userPhotos_id, userPhotos_game, user_id,
    // userPhotos_name, userPhotos_fileName); missing members stay empty.
    explicit PhotoData(const platform::Value& row);

    int64_t id = 0;
    std::string game;
    std::string userId;
    std::string name;
    std::string fileName;
    // Not set by the album.
    int32_t type = 0;
    std::string timeStamp;
    // The loaded picture (drawn with smoothing when shown); none until loaded.
    platform::BitmapDataPtr bitmap;
    bool smoothing = true;
};

using PhotoDataPtr = std::shared_ptr<PhotoData>;

} // namespace game
