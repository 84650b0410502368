// The server's state of the player into the device's database: see ServerCopy.h.
#include "game/Manager/ServerCopy.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/SaveJournal.h"
#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"

#include <filesystem>

namespace game {

using platform::FileSystem;
using platform::Value;

namespace {

// Runs a statement whose one parameter is @user. The deletes below go through it, so the rows of
// the device's other players stay.
void run(const char* sql, int64_t user) {
    auto& statement = SyncDatabase::prepare(sql);
    statement.bind("@user", user);
    SyncDatabase::openQueryStatement(statement);
}

// A stored record as the device keeps it: its JSON text, or none for none.
Value storedText(const Value& record) {
    // An empty object counts as none too, so {} from the server ends as no row rather than a row
    // holding "{}".
    return record.isObject() && record.size() > 0 ? Value(record.toJson()) : Value();
}

// Strips spaces only, not tabs or line ends. For "  a b " first is 2 and last is 4, so 3
// characters are kept: "a b". A text with nothing but spaces has no first character to keep and
// must not reach substr, which would throw on that position.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

} // namespace

// Works in three steps: check the load, write the pictures, then change the rows in one
// transaction. A rollback undoes the rows but not the files; a picture left that way has no new
// row and is found by its name on the next take.
void ServerCopy::take(int64_t localUser, const Value& character, const Value& itens,
                      const std::vector<Photo>& photos, bool takeAlbum) {
    // Checked before any file or row is touched, so a load without a player leaves the device as
    // it was.
    Value user = character.get("user");
    if (!character.isObject() || !user.isObject())
        throw platform::ArgumentError("Estado do servidor sem jogador");

    // The pictures first, each whole under its own name (as the album writes them): no row
    // ever points to half a file. A picture the device has already is not written again.
    std::vector<std::pair<Value, std::string>> rows;
    for (const Photo& photo : photos) {
        // Without the album no picture is written and the list of rows stays empty; takeRows then
        // stops before its album part.
        if (!takeAlbum) break;
        std::string game = photo.row.get("userPhotos_game").asText();
        std::string file = photo.row.get("userPhotos_fileName").asText();
        // The folder uses the device's id of the player, not the server's, while the game and file
        // name come from the server's row.
        std::filesystem::path path =
            LocalAlbumService::photoPath(game, std::to_string(localUser), file);
        // Comes before the path is looked at or written, so a throw here ends the take with every
        // row still in place.
        FileSystem::refuseLinks(SyncDatabase::storageFolder(), path);
        if (!FileSystem::exists(path)) {
            FileSystem::makeFolders(path.parent_path());
            FileSystem::writeBytes(path, photo.png);
        }
        // Done for pictures already on the device too, since the album's rows are all rebuilt from
        // this list.
        rows.emplace_back(photo.row, FileSystem::url(path));
    }

    // Started outside the try, so a transaction that failed to start is not rolled back.
    SyncDatabase::startTrans();
    try {
        takeRows(localUser, character, itens, rows, takeAlbum);
    } catch (...) {
        // Brings back the rows deleted so far; the rethrow then hands the caller the original
        // error.
        SyncDatabase::finishTrans(false);
        throw;
    }
    SyncDatabase::finishTrans(true);
}

// Each table is emptied for the player and filled again, so this must run inside the transaction
// of take: a failure halfway would otherwise leave the player with missing rows.
void ServerCopy::takeRows(int64_t localUser, const Value& character, const Value& itens,
                          const std::vector<std::pair<Value, std::string>>& rows, bool takeAlbum) {
    Value user = character.get("user");
    // A missing name keeps the device's own through coalesce, while the age is overwritten even
    // when the server has none. The player's row must already exist, as an UPDATE adds none.
    auto& update = SyncDatabase::prepare(
        "UPDATE user SET user_name = coalesce(@name, user_name), user_stars = @stars, "
        "user_points = @points, user_age = @age WHERE user_id = @user");
    update.bind("@user", localUser)
        .bind("@name", user.get("user_name"))
        .bind("@stars", user.get("user_stars").asInt())
        .bind("@points", user.get("user_points").asInt())
        .bind("@age", user.get("user_age"));
    SyncDatabase::openQueryStatement(update);

    // Deleted before the load is looked at: without a myAvatar object the player ends with no
    // avatar rows.
    run("DELETE FROM useravatar WHERE user_id = @user", localUser);
    Value avatar = character.get("myAvatar");
    if (avatar.isObject())
        for (const std::string& type : avatar.keys()) {
            // The key only leads to the part's record; the row stores its avatar_id and color, not
            // the type.
            auto& insert = SyncDatabase::prepare("INSERT INTO useravatar (user_id, avatar_id, "
                                                 "color) VALUES (@user, @avatar, @color)");
            insert.bind("@user", localUser)
                .bind("@avatar", avatar.get(type).get("avatar_id"))
                .bind("@color", avatar.get(type).get("color"));
            SyncDatabase::openQueryStatement(insert);
        }

    // An item of the list has a row of the player exactly when its columns of the row
    // came back (`equiped` is none for an item never touched).
    run("DELETE FROM useritens WHERE user_id = @user", localUser);
    // A value that is not a list gives no rows instead of an error, but the old rows are already
    // gone by then.
    for (size_t i = 0; itens.isList() && i < itens.size(); ++i) {
        const Value item = itens.at(i);
        if (item.get("equiped").isNone() && item.get("action").asText() != "OWN") continue;
        auto& insert =
            SyncDatabase::prepare("INSERT INTO useritens (user_id, item_id, buyed, equiped, color) "
                                  "VALUES (@user, @item, @buyed, @equiped, @color)");
        // buyed comes from the action alone and equiped from its own column: an item with equiped
        // 1 and an action other than "OWN" is stored as buyed 0, equiped 1.
        insert.bind("@user", localUser)
            .bind("@item", item.get("item_id"))
            .bind("@buyed", item.get("action").asText() == "OWN" ? 1 : 0)
            .bind("@equiped", item.get("equiped").asInt())
            .bind("@color", item.get("color"));
        SyncDatabase::openQueryStatement(insert);
    }

    // Both are cleared whatever the load holds, so makeup or nails that are empty on the server
    // disappear here as well.
    run("DELETE FROM usermakeup WHERE user_id = @user", localUser);
    run("DELETE FROM usermanicure WHERE user_id = @user", localUser);
    if (Value makeup = storedText(character.get("myMakeup")); !makeup.isNone()) {
        auto& insert = SyncDatabase::prepare(
            "INSERT INTO usermakeup (user_id, usermakeup_data) VALUES (@user, @data)");
        insert.bind("@user", localUser).bind("@data", makeup);
        SyncDatabase::openQueryStatement(insert);
    }
    if (Value nails = storedText(character.get("myManicure")); !nails.isNone()) {
        auto& insert = SyncDatabase::prepare(
            "INSERT INTO usermanicure (user_id, manicure_data) VALUES (@user, @data)");
        insert.bind("@user", localUser).bind("@data", nails);
        SyncDatabase::openQueryStatement(insert);
    }

    run("DELETE FROM usertutorial WHERE user_id = @user", localUser);
    // Unlike makeup and nails, the tutorial gets its row on every take, whatever the load says of
    // it.
    auto& tutorial = SyncDatabase::prepare(
        "INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (@user, @stage)");
    tutorial.bind("@user", localUser)
        .bind("@stage", character.get("myTutorial").get("tutorial_stage").asInt());
    SyncDatabase::openQueryStatement(tutorial);

    run("DELETE FROM userachievements WHERE user_id = @user", localUser);
    Value prizes = character.get("myAchievement");
    for (size_t i = 0; prizes.isList() && i < prizes.size(); ++i) {
        auto& insert = SyncDatabase::prepare(
            "INSERT INTO userachievements (user_id, achievement_id) VALUES (@user, @prize)");
        insert.bind("@user", localUser).bind("@prize", prizes.at(i).get("achievement_id"));
        SyncDatabase::openQueryStatement(insert);
    }

    // Leaves before the delete, so the album's rows and the journal's photo pairs both stay as
    // they were.
    if (!takeAlbum) return;
    run("DELETE FROM userphotos WHERE user_id = @user", localUser);
    // Shares the transaction with the delete above, so a rollback restores the old album together
    // with the pairs its deletions rely on.
    SaveJournal::forgetPhotos();
    for (const auto& [row, url] : rows) {
        // The name column holds the picture's local address, not a title. It is trimmed first so
        // that exactly one space stands on each side.
        auto& insert = SyncDatabase::prepare(
            "INSERT INTO userphotos (userPhotos_id, user_id, userPhotos_TS, userPhotos_name, "
            "userPhotos_game, userPhotos_fileName) VALUES (@id, @user, @ts, @name, @game, @file)");
        // The server's id of the photo: a deletion the device journals names the photo
        // the server knows by it.
        insert.bind("@id", row.get("userPhotos_id"))
            .bind("@user", localUser)
            .bind("@ts", row.get("userPhotos_TS"))
            .bind("@name", " " + trimmed(url) + " ")
            .bind("@game", row.get("userPhotos_game").asText())
            .bind("@file", row.get("userPhotos_fileName").asText());
        SyncDatabase::openQueryStatement(insert);
    }
}

} // namespace game
