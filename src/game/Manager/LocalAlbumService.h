// The photo album services: the player's photos ("loadAlbum"), a new photo stored as a
// PNG file with its row ("SaveAlbum") and a deletion ("deleteImage"). Files live in the
// storage folder under uploads/<game>/<player>/<file>; every component comes from a
// record and is checked on its own, so none can lead out of its folder.
#pragma once

#include "game/Manager/ServiceCall.h"

#include <filesystem>
#include <string>

namespace game {

class LocalAlbumService {
public:
    static constexpr const char* UPLOAD_FOLDER = "uploads";
    // The member of the "SaveAlbum" reply, beside its `data` (the file's location), that
    // names the row made: {`userPhotos_id`, `userPhotos_fileName`}.
    static constexpr const char* PHOTO_MEMBER = "photo";

    static std::string album_getAlbum(const ServiceCall& call);
    static std::string album_uploadImage(const ServiceCall& call);
    static std::string album_deleteImage(const ServiceCall& call);

    // Removes the photo files that have no row (a run ended between writing the file and
    // committing its row): only names of the service's own shape ("<digits>.png") in
    // uploads/<game>/<player>/. Needs the open connection; answers how many went.
    static size_t removeOrphanPhotos();

    // storage/uploads/game/user/fileName; SecurityError for a component holding a
    // separator, "..", ".", a NUL byte, or nothing at all.
    static std::filesystem::path photoPath(const std::string& game, const std::string& user,
                                           const std::string& fileName);
};

} // namespace game
