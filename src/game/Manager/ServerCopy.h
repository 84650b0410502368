// The server's state of the player taken into the device's database at an online start,
// so that two devices of one account see the same stars, clothes and photos: the player
// load, the item list and the album (with the photos' PNG already fetched) replace the
// device's rows of the player in one transaction. Nothing is taken while the journal
// holds saves the server has not answered (the caller sends them first).
#pragma once

#include "platform/dyn/Value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

class ServerCopy {
public:
    struct Photo {
        platform::Value row;      // the server's album row
        std::vector<uint8_t> png; // its picture
    };

    // `character`: the data of the player load; `itens`: the item list's `itens`;
    // `photos`: the album, taken only with `takeAlbum` (a server whose pictures the
    // device cannot fetch leaves the device's album as it is). Raises (platform::Error)
    // and changes nothing when the database refuses a statement or a record is not of
    // the player load's form.
    static void take(int64_t localUser, const platform::Value& character,
                     const platform::Value& itens, const std::vector<Photo>& photos,
                     bool takeAlbum = true);

private:
    // Inside the open transaction; `rows`: each album row with its picture's local address.
    static void takeRows(int64_t localUser, const platform::Value& character,
                         const platform::Value& itens,
                         const std::vector<std::pair<platform::Value, std::string>>& rows,
                         bool takeAlbum);
};

} // namespace game
