// The storage folders the club's scripts of this folder start from, made through the built
// program and then changed as each script needs: the desktop tests make them here, and
// tests/web/starting_folder writes them for the browser's runner, so that both targets play a
// script from the same folder. Each maker leaves `storage` ready (or throws) and may use
// `dir` for the runs that make it.
#pragma once

#include "ClubRun.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace clubrun {

inline void playOrThrow(const std::string& dir, const std::string& script,
                        const std::string& storage, int seed = 7) {
    testsupport::RunResult r = play(dir, script, storage, seed);
    if (r.code != 0)
        throw std::runtime_error(script + " ended with " + std::to_string(r.code) + ": " + r.err);
}

// A first start made the player; then the player gets an avatar (the tutorial not begun).
inline void prepareMemberWithAvatar(const std::string& dir, const std::string& storage) {
    playOrThrow(dir, "startup.txt", storage);
    platform::Database db(storage + "/pirulanda.db");
    db.exec("INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), "
            "(1, 21, '0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL)");
}

// A member with an avatar, the tutorial done and `stars` stars.
inline void prepareMember(const std::string& dir, const std::string& storage, int stars) {
    prepareMemberWithAvatar(dir, storage);
    platform::Database db(storage + "/pirulanda.db");
    db.exec("INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (1, 3);"
            "UPDATE user SET user_stars = " +
            std::to_string(stars) + " WHERE user_id = 1;");
}

// A first day played; the tutorial then counts as done, so that every spot answers.
inline void prepareFirstDay(const std::string& dir, const std::string& storage) {
    playOrThrow(dir, "first_day.txt", storage, 11);
    platform::Database db(storage + "/pirulanda.db");
    db.exec("UPDATE usertutorial SET tutorial_stage = 3 WHERE user_id = 1");
}

// The photo files of the folder.
inline std::vector<std::filesystem::path> photoFiles(const std::string& storage) {
    std::vector<std::filesystem::path> out;
    if (!std::filesystem::exists(storage + "/uploads")) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(storage + "/uploads"))
        if (e.path().extension() == ".png") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A first day, then eight more photos: copies of the free one, each with its row.
inline void prepareNinePhotos(const std::string& dir, const std::string& storage) {
    prepareFirstDay(dir, storage);
    std::vector<std::filesystem::path> photos = photoFiles(storage);
    if (photos.size() != 1) throw std::runtime_error("the first day left no single photo");
    const std::filesystem::path& first = photos[0];
    platform::Database db(storage + "/pirulanda.db");
    platform::Value row = db.prepare("SELECT * FROM userphotos").one();
    for (int i = 1; i <= 8; ++i) {
        std::string name = "copy" + std::to_string(i) + ".png";
        std::filesystem::copy_file(first, first.parent_path() / name);
        db.prepare("INSERT INTO userphotos (user_id, userPhotos_TS, userPhotos_name, "
                   "userPhotos_game, userPhotos_fileName) VALUES (1, 1, @n, @g, @f)")
            .bind("@n", " " + name + " ")
            .bind("@g", row.get("userPhotos_game"))
            .bind("@f", name)
            .all();
    }
}

inline const std::string BROKEN_SAVE = "this is not a database, but it was someone's saved game";

// A saved game that is no database, and no good copy of it.
inline void prepareBrokenSave(const std::string&, const std::string& storage) {
    std::filesystem::create_directories(storage);
    testsupport::writeFile(storage + "/pirulanda.db", BROKEN_SAVE);
}

// A first start, then its database made read-only (a superuser's run must give up its
// rights for the mode to count).
inline void prepareReadOnlySave(const std::string& dir, const std::string& storage) {
    playOrThrow(dir, "startup.txt", storage);
    std::filesystem::permissions(storage + "/pirulanda.db",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
}

using FolderMaker = std::function<void(const std::string& dir, const std::string& storage)>;

// The scripts that start from a folder of their own, by file name.
inline const std::map<std::string, FolderMaker>& startingFolders() {
    static const std::map<std::string, FolderMaker> makers = {
        {"album.txt", prepareNinePhotos},
        {"album_empty.txt", prepareFirstDay},
        {"broken_save.txt", prepareBrokenSave},
        {"save_refused.txt", prepareReadOnlySave},
        {"shop_limits.txt",
         [](const std::string& d, const std::string& s) { prepareMember(d, s, 16); }},
        {"world.txt", prepareMemberWithAvatar},
    };
    return makers;
}

} // namespace clubrun
