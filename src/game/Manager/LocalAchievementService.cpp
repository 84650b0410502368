// The achievement prize: see LocalAchievementService.h.
#include "game/Manager/LocalAchievementService.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalLoginService.h"

namespace game {

using platform::Value;

// Gives a player the item whose alias is the prize and records the achievement, in the local
// database. The item is looked up before anything is written, so an unknown alias returns false
// with no change. recordPrize() opens no transaction: achievement_CompleteAchievement() wraps it
// in one, so that the item and the achievement are stored together.
bool LocalAchievementService::recordPrize(int64_t user, const Value& prize,
                                          const Value& achievement) {
    auto& find = SyncDatabase::prepare(
        "SELECT item_id, item_price FROM item WHERE item_alias = @alias LIMIT 1");
    find.bind("@alias", prize);
    Value items = SyncDatabase::openQueryStatement(find);
    if (items.isNone()) return false;
    Value item = items.at(0);
    // A price of 0 gives buyed 1 (owned), a price of 50 gives 0 (on sale).
    int buyed = item.get("item_price").asInt() == 0 ? 1 : 0; // none counts as free

    auto& owned = SyncDatabase::prepare(
        "SELECT userItens_id FROM useritens WHERE user_id = @user AND item_id = @item LIMIT 1");
    owned.bind("@user", user).bind("@item", item.get("item_id"));
    // An item the player already has keeps its row and its buyed value; only the achievement is
    // added.
    if (SyncDatabase::openQueryStatement(owned).isNone()) {
        auto& give = SyncDatabase::prepare("INSERT INTO useritens (user_id, item_id, buyed, "
                                           "equiped) VALUES (@user, @item, @buyed, 0)");
        give.bind("@user", user).bind("@item", item.get("item_id")).bind("@buyed", buyed);
        SyncDatabase::openQueryStatement(give);
    }
    auto& record = SyncDatabase::prepare(
        "INSERT INTO userachievements (user_id, achievement_id) VALUES (@user, @achievement)");
    record.bind("@user", user).bind("@achievement", achievement);
    SyncDatabase::openQueryStatement(record);
    return true;
}

std::string LocalAchievementService::achievement_CompleteAchievement(const ServiceCall& call) {
    const Value& in = call.data;
    SyncDatabase::startTrans();
    if (!recordPrize(LocalLoginService::userId(in.get("user")), in.get("prize"),
                     in.get("achievement"))) {
        // Nothing was written, but the transaction must still be closed before returning.
        SyncDatabase::finishTrans(false);
        return SyncDatabase::makeError("Item inexistente na base: " + in.get("prize").asText());
    }
    SyncDatabase::finishTrans(true);
    return SyncDatabase::makeSuccess("Sucesso");
}

} // namespace game
