// One photo of the album: see PhotoData.h.
#include "game/Album/PhotoData.h"

namespace game {

namespace {
// A missing member is turned into an empty text before asText is asked.
std::string textOf(const platform::Value& row, const char* key) {
    platform::Value v = row.get(key);
    return v.isNone() ? std::string() : v.asText();
}
} // namespace

// An id of 0 marks a row without userPhotos_id; the picture stays none here.
PhotoData::PhotoData(const platform::Value& row)
    : id(row.get("userPhotos_id").isNone() ? 0 : row.get("userPhotos_id").asInt()),
      game(textOf(row, "userPhotos_game")), userId(textOf(row, "user_id")),
      name(textOf(row, "userPhotos_name")), fileName(textOf(row, "userPhotos_fileName")) {}

} // namespace game
