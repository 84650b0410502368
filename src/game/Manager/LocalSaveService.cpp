// The progress saves and the manicure's options: see LocalSaveService.h.
#include "game/Manager/LocalSaveService.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalAchievementService.h"
#include "game/Manager/LocalLoginService.h"
#include "platform/automation/Log.h"

namespace game {

using platform::Value;

// Writes a player's progress to the local database and reads the manicure's choices from it. A
// save that stores something finds the player through LocalLoginService::userId, runs its
// statements between startTrans and finishTrans(true), and answers with text from makeSuccess.
// Makeup and nails share storeRecord, while score and tutorial have statements of their own.
// Nothing is caught here: an error raised halfway leaves the transaction to
// PirulandaLocalConnectManager::setService, which ends it with finishTrans(false) and makes the
// error reply.
std::string LocalSaveService::save_saveScore(const ServiceCall& call) {
    const Value& in = call.data;
    // With a server, journalled has already called startTrans around this handler, so this call
    // and the finishTrans below must stay a pair.
    SyncDatabase::startTrans();
    // Totals, not increments: the HUD keeps the running figures in PlayerData.
    auto& update = SyncDatabase::prepare(
        "UPDATE \"user\" SET user_stars = @stars, user_points = @points WHERE user_id = @user");
    update.bind("@user", LocalLoginService::userId(in.get("user")))
        .bind("@stars", in.get("stars"))
        .bind("@points", in.get("points"));
    SyncDatabase::openQueryStatement(update);
    // The shoes these points earned, in the same transaction: never one without the other.
    Value reply = in;
    // The list is optional: a score save without awards skips this block and answers with the
    // input record as it came.
    if (Value awards = in.get("achievements"); awards.isList()) {
        Value stored = Value::list();
        for (size_t i = 0; i < awards.size(); ++i) {
            Value award = awards.at(i);
            // An award that recordPrize refuses is logged and left out, but the totals and the
            // other awards are still committed. Of three awards with the second refused, the
            // stored list holds two.
            if (LocalAchievementService::recordPrize(LocalLoginService::userId(in.get("user")),
                                                     award.get("prize"), award.get("achievement")))
                stored.push(award);
            else
                platform::debugLog("Prêmio inexistente na base: " + award.get("prize").asText());
        }
        // The reply must name only what was stored: PirulandaLocalPersistenceManager::saveScore
        // passes this list to AchievementManager::settle beside the list it sent.
        reply.set("achievements", stored);
    }
    SyncDatabase::finishTrans(true);
    return SyncDatabase::makeSuccess("Sucesso", reply);
}

// Makes sure the player has a row before updating it. The update alone would match nothing for a
// player without one, and the stage would be lost behind a success reply.
std::string LocalSaveService::save_saveTutorial(const ServiceCall& call) {
    const Value& in = call.data;
    int64_t user = LocalLoginService::userId(in.get("user"));
    SyncDatabase::startTrans();
    auto& find = SyncDatabase::prepare(
        "SELECT userTutorial_id FROM usertutorial WHERE user_id = @user LIMIT 1");
    find.bind("@user", user);
    if (SyncDatabase::openQueryStatement(find).isNone()) {
        // Only the user goes in here; the update below sets the stage for new and existing rows
        // alike.
        auto& insert = SyncDatabase::prepare("INSERT INTO usertutorial (user_id) VALUES (@user)");
        insert.bind("@user", user);
        SyncDatabase::openQueryStatement(insert);
    }
    auto& update = SyncDatabase::prepare(
        "UPDATE usertutorial SET tutorial_stage = @stage WHERE user_id = @user");
    update.bind("@user", user).bind("@stage", in.get("stage"));
    SyncDatabase::openQueryStatement(update);
    SyncDatabase::finishTrans(true);
    return SyncDatabase::makeSuccess("Salvo com sucesso.");
}

// The three statements must name the same table. The select takes @user alone, but insert and
// update must both take @user and @json, because the same two binds serve whichever is chosen.
void LocalSaveService::storeRecord(const char* selectSql, const char* insertSql,
                                   const char* updateSql, int64_t user, const std::string& json) {
    SyncDatabase::startTrans();
    auto& find = SyncDatabase::prepare(selectSql);
    find.bind("@user", user);
    bool exists = !SyncDatabase::openQueryStatement(find).isNone();
    auto& write = SyncDatabase::prepare(exists ? updateSql : insertSql);
    write.bind("@user", user).bind("@json", json);
    SyncDatabase::openQueryStatement(write);
    SyncDatabase::finishTrans(true);
}

std::string LocalSaveService::save_saveMakeup(const ServiceCall& call) {
    const Value& in = call.data;
    Value makeup = Value::object();
    // Copying by name keeps "user" and unknown members out of the stored JSON.
    // PirulandaPersistenceManager::makeupRecord sends the same seven names, so a new one has to be
    // added in both places or it is dropped here.
    for (const char* key :
         {"base", "lipstick", "shadow", "mask", "shadowGlitter", "strand", "liner"}) {
        makeup.set(key, in.get(key));
    }
    storeRecord("SELECT userMakeup_id FROM usermakeup WHERE user_id = @user LIMIT 1",
                "INSERT INTO usermakeup (user_id, usermakeup_data) VALUES (@user, @json)",
                "UPDATE usermakeup SET usermakeup_data = @json WHERE user_id = @user",
                LocalLoginService::userId(in.get("user")), makeup.toJson());
    return SyncDatabase::makeSuccess("Ok!", in);
}

std::string LocalSaveService::save_saveNails(const ServiceCall& call) {
    const Value& in = call.data;
    Value nails = Value::object({{"colors", in.get("colors")}, {"textures", in.get("textures")}});
    storeRecord("SELECT userManicure_id FROM usermanicure WHERE user_id = @user LIMIT 1",
                "INSERT INTO usermanicure (user_id, manicure_data) VALUES (@user, @json)",
                "UPDATE usermanicure SET manicure_data = @json WHERE user_id = @user",
                LocalLoginService::userId(in.get("user")), nails.toJson());
    return SyncDatabase::makeSuccess("Sucesso", nails);
}

std::string LocalSaveService::save_saveZulio(const ServiceCall&) {
    return SyncDatabase::makeSuccess("Sucesso");
}

std::string LocalSaveService::manicure_getList(const ServiceCall&) {
    // Lists the enabled rows of one type in id order. No rows come back as none, which becomes an
    // empty list so that both members of the reply are lists.
    auto options = [](const char* type) {
        auto& query = SyncDatabase::prepare(
            "SELECT data FROM manicure_data WHERE type = @type AND enabled = 'Y' ORDER BY id");
        query.bind("@type", type);
        Value rows = SyncDatabase::openQueryStatement(query);
        return rows.isNone() ? Value::list() : rows; // each row is {data}
    };
    Value colors = options("color");
    Value decorations = options("decoration");
    return SyncDatabase::makeSuccess(
        "Sucesso.", Value::object({{"colors", colors}, {"decorations", decorations}}));
}

} // namespace game
