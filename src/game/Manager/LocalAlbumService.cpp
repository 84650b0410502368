// The photo album services: see LocalAlbumService.h.
#include "game/Manager/LocalAlbumService.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalLoginService.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace game {

using platform::FileSystem;
using platform::Value;

std::filesystem::path LocalAlbumService::photoPath(const std::string& game, const std::string& user,
                                                   const std::string& fileName) {
    return FileSystem::resolvePartsInside(SyncDatabase::storageFolder(),
                                          {UPLOAD_FOLDER, game, user, fileName});
}

namespace {

// The names the service gives photos: digits (the time taken) and ".png".
bool ownPhotoName(const std::string& name) {
    constexpr std::string_view PNG = ".png";
    if (name.size() <= PNG.size() || !name.ends_with(PNG)) return false;
    return std::all_of(name.begin(), name.end() - PNG.size(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// What the damaged copies set aside still say of photos: the photos they list (as
// "game/user/file"), and up to when a copy that cannot be read was set aside (any photo
// written before may be one of its rows).
// Times are the file system's own (since the epoch, as stat gives them): the file clock's
// conversion from the system clock is not in every standard library.
struct SetAsidePhotos {
    std::set<std::string> listed;
    std::chrono::nanoseconds unreadableUpTo = std::chrono::nanoseconds::min();
};

std::chrono::nanoseconds sinceEpoch(const struct timespec& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

SetAsidePhotos setAsidePhotos() {
    SetAsidePhotos out;
    for (const std::filesystem::path& copy : SyncDatabase::setAsideCopies()) {
        try {
            platform::Database db(copy.string(), platform::Database::OpenMode::Frozen);
            Value rows = db.prepare("SELECT user_id, userPhotos_game, userPhotos_fileName "
                                    "FROM userphotos")
                             .all();
            for (size_t i = 0; i < rows.size(); ++i) {
                Value row = rows.at(i);
                out.listed.insert(row.get("userPhotos_game").asText() + "/" +
                                  row.get("user_id").asText() + "/" +
                                  row.get("userPhotos_fileName").asText());
            }
        } catch (const platform::Error&) {
            // Set aside by the rename that put it there: its change time is that moment.
            struct stat info {};
            if (::lstat(copy.c_str(), &info) != 0) continue;
            out.unreadableUpTo = std::max(out.unreadableUpTo, sinceEpoch(info.st_ctim));
        }
    }
    return out;
}

} // namespace

size_t LocalAlbumService::removeOrphanPhotos() {
    SetAsidePhotos aside = setAsidePhotos();
    std::filesystem::path uploads = SyncDatabase::storageFolder() / UPLOAD_FOLDER;
    // Links are never followed: what they lead to is not the club's to delete.
    auto link = [](const std::filesystem::directory_entry& entry) {
        std::error_code kind;
        if (!entry.is_symlink(kind)) return false;
        platform::debugLog("Link simbólico recusado na pasta de fotos: " + entry.path().string());
        return true;
    };
    if (std::filesystem::is_symlink(uploads)) {
        platform::debugLog("Link simbólico recusado na pasta de fotos: " + uploads.string());
        return 0;
    }
    auto& row = SyncDatabase::prepare(
        "SELECT 1 AS found FROM userphotos WHERE user_id = @user AND userPhotos_game = @game AND "
        "userPhotos_fileName = @file LIMIT 1");
    size_t removed = 0;
    std::error_code ec;
    for (const auto& game : std::filesystem::directory_iterator(uploads, ec)) {
        if (link(game) || !game.is_directory()) continue;
        for (const auto& user : std::filesystem::directory_iterator(game.path(), ec)) {
            if (link(user) || !user.is_directory()) continue;
            for (const auto& photo : std::filesystem::directory_iterator(user.path(), ec)) {
                std::string name = photo.path().filename().string();
                if (link(photo) || !photo.is_regular_file() || !ownPhotoName(name)) continue;
                row.bind("@user", LocalLoginService::userId(user.path().filename().string()))
                    .bind("@game", game.path().filename().string())
                    .bind("@file", name);
                if (!SyncDatabase::openQueryStatement(row).isNone()) continue;
                std::string key = game.path().filename().string() + "/" +
                                  user.path().filename().string() + "/" + name;
                if (aside.listed.count(key)) continue;
                struct stat written {};
                if (::lstat(photo.path().c_str(), &written) != 0 ||
                    sinceEpoch(written.st_mtim) <= aside.unreadableUpTo)
                    continue;
                std::error_code gone;
                if (std::filesystem::remove(photo.path(), gone)) ++removed;
            }
        }
    }
    return removed;
}

std::string LocalAlbumService::album_getAlbum(const ServiceCall& call) {
    auto& query = SyncDatabase::prepare(
        "SELECT * FROM userphotos WHERE user_id = @user ORDER BY userPhotos_id");
    query.bind("@user", LocalLoginService::userId(call.data.get("user")));
    return SyncDatabase::makeSuccess("Sucesso", SyncDatabase::openQueryStatement(query));
}

std::string LocalAlbumService::album_uploadImage(const ServiceCall& call) {
    Value info = call.data.get("info");
    std::string game = info.get("game").asText();
    Value userValue = info.get("user");
    std::string user = userValue.isNone() ? std::string() : userValue.asText();
    // The picture comes beside the record; PNG bytes already made may come as a text.
    std::vector<uint8_t> png;
    if (call.bitData) {
        png = call.bitData->encodePng();
    } else if (Value bytes = call.data.get("bitData");
               bytes.isText() && bytes.text().rfind("\x89PNG", 0) == 0) {
        png.assign(bytes.text().begin(), bytes.text().end());
    } else {
        throw platform::ArgumentError("Foto ausente");
    }

    // Named after the time in ms; a name already taken in that folder moves on by one ms,
    // so two photos of one instant never overwrite each other.
    int64_t ms = platform::calendarMs();
    std::filesystem::path path = photoPath(game, user, std::to_string(ms) + ".png");
    while (FileSystem::exists(path))
        path = photoPath(game, user, std::to_string(++ms) + ".png");
    std::string fileName = path.filename().string();

    // The whole file (temporary name, flush, rename) before its row: no row ever points
    // to half a file. Without its row the file is removed again.
    FileSystem::refuseLinks(SyncDatabase::storageFolder(), path);
    FileSystem::makeFolders(path.parent_path());
    FileSystem::writeBytes(path, png);
    std::string url = FileSystem::url(path);
    int64_t id = 0;
    try {
        SyncDatabase::startTrans();
        auto& insert =
            SyncDatabase::prepare("INSERT INTO userphotos (user_id, userPhotos_TS, "
                                  "userPhotos_name, userPhotos_game, userPhotos_fileName) "
                                  "VALUES (@user, 1, @name, @game, @file)");
        insert.bind("@user", LocalLoginService::userId(userValue))
            .bind("@name", " " + url + " ")
            .bind("@game", game)
            .bind("@file", fileName);
        SyncDatabase::openQueryStatement(insert);
        id = SyncDatabase::insert_id();
        SyncDatabase::finishTrans(true);
    } catch (...) {
        FileSystem::remove(path);
        throw;
    }
    // Beside the location, the row made: a device that sent the photo to the server learns
    // the server's id and file name of it, which a later deletion must name.
    Value reply = Value::parseJson(SyncDatabase::makeSuccess("Sucesso", url));
    reply.set(PHOTO_MEMBER,
              Value::object({{"userPhotos_id", id}, {"userPhotos_fileName", fileName}}));
    return reply.toJson();
}

std::string LocalAlbumService::album_deleteImage(const ServiceCall& call) {
    const Value& in = call.data;
    Value user = in.get("id");
    // Checked before anything is touched: a bad component deletes neither file nor row.
    std::filesystem::path path =
        photoPath(in.get("game").asText(), user.isNone() ? std::string() : user.asText(),
                  in.get("fileName").asText());
    FileSystem::refuseLinks(SyncDatabase::storageFolder(), path);
    if (FileSystem::exists(path)) FileSystem::remove(path);
    // The row must belong to the same player, so one player's call cannot remove
    // another's photo.
    auto& remove = SyncDatabase::prepare(
        "DELETE FROM userphotos WHERE userPhotos_id = @file AND user_id = @user");
    remove.bind("@file", in.get("fileId")).bind("@user", LocalLoginService::userId(user));
    SyncDatabase::openQueryStatement(remove);
    return SyncDatabase::makeSuccess("Completo");
}

} // namespace game
