// The wardrobe and avatar services: see LocalEquipmentService.h.
#include "game/Manager/LocalEquipmentService.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalLoginService.h"
#include "platform/Errors.h"

namespace game {

using platform::Value;

// Turns an item's state and the player's `buyed` value into the shop's action. `buyed` also tells
// whether a row exists: none means no row, and a value other than 1 means a row that is not
// bought. For state "B", none gives "BLO", 0 gives "BUY" and 1 gives "OWN"; for "V", both none and
// 0 give "BUY".
Value LocalEquipmentService::actionFor(const std::string& state, const Value& buyed) {
    bool hasRow = !buyed.isNone();
    bool bought = hasRow && buyed.asInt() == 1;
    if (state == "V") return bought ? "OWN" : "BUY";
    if (state == "B") return bought ? "OWN" : (hasRow ? "BUY" : "BLO");
    if (state == "H") return bought ? "OWN" : "BUY"; // listed only with a row
    return Value();
}

// One query joins the catalogue with the player's rows, then each result row becomes one entry
// whose action comes from actionFor. The WHERE clause hides "H" items until the player has a row
// for them.
std::string LocalEquipmentService::equipaments_getList(const ServiceCall& call) {
    int64_t user = LocalLoginService::userId(call.data.get("user"));
    // An outer join: items without a row of the player come back with none in its columns.
    // Each item once, with the player's first row of it, found through the index: the shop
    // opens as fast with a long history as with a short one, and shows no item twice.
    auto& query = SyncDatabase::prepare(
        "SELECT i.item_id, i.item_alias, i.item_type, i.item_name, i.item_price, i.item_palette, "
        "i.item_state, "
        "u.equiped, u.color, u.buyed, u.userItens_id FROM item i "
        "LEFT JOIN useritens u ON u.userItens_id = (SELECT f.userItens_id FROM useritens f "
        "WHERE f.user_id = @user AND f.item_id = i.item_id ORDER BY f.userItens_id LIMIT 1) "
        "WHERE i.item_state <> 'H' OR u.userItens_id IS NOT NULL ORDER BY i.item_id");
    query.bind("@user", user);
    Value rows = SyncDatabase::openQueryStatement(query);
    Value itens = Value::list();
    for (size_t i = 0; i < rows.size(); ++i) {
        Value row = rows.at(i);
        Value entry = Value::object();
        // Only these columns reach the reply; `item_state` and `buyed` are read just to work out
        // the action.
        for (const char* column : {"item_id", "item_alias", "item_type", "item_name", "item_price",
                                   "item_palette", "equiped", "color"}) {
            entry.set(column, row.get(column));
        }
        Value action = actionFor(row.get("item_state").asText(), row.get("buyed"));
        // A state without a rule leaves the entry with no `action` member at all, rather than an
        // empty one.
        if (!action.isNone()) entry.set("action", action);
        itens.push(entry);
    }
    return SyncDatabase::makeSuccess("Sucesso", Value::object({{"itens", itens}}));
}

// Replaces the whole outfit: everything is taken off first, then up to four pieces are put on, so
// a slot absent from the request ends up bare.
std::string LocalEquipmentService::equipments_equipSet(const ServiceCall& call) {
    const Value& in = call.data;
    int64_t user = LocalLoginService::userId(in.get("user"));
    // Clearing and wearing share one transaction, so an interruption between them cannot leave the
    // player undressed in the database.
    SyncDatabase::startTrans();
    auto& clear = SyncDatabase::prepare("UPDATE useritens SET equiped = 0 WHERE user_id = @user");
    clear.bind("@user", user);
    SyncDatabase::openQueryStatement(clear);
    // Each pair names the request member with the item id, then the one with its colour.
    static const char* const PAIRS[][2] = {
        {"acc", "CAcc"}, {"shi", "CShi"}, {"pan", "CPan"}, {"sho", "CSho"}};
    for (const auto& pair : PAIRS) {
        // An absent id binds as NULL, which matches no row.
        auto& wear = SyncDatabase::prepare("UPDATE useritens SET equiped = 1, color = @color WHERE "
                                           "user_id = @user AND item_id = @item");
        // The update matches only rows the player already has, so an item without a row is not
        // worn and none is created.
        wear.bind("@user", user).bind("@item", in.get(pair[0])).bind("@color", in.get(pair[1]));
        SyncDatabase::openQueryStatement(wear);
    }
    SyncDatabase::finishTrans(true);
    // The outfit is read back from the tables, so the reply shows what was stored, keyed by item
    // type, not what was asked for.
    return SyncDatabase::makeSuccess("Sucesso",
                                     Value::object({{"itens", LocalLoginService::getItens(user)}}));
}

// Refusals the shop can show come back as error replies, while an unknown item or player raises.
// All these checks come before startTrans, so leaving early never leaves a transaction open.
std::string LocalEquipmentService::equipments_buyItem(const ServiceCall& call) {
    int64_t user = LocalLoginService::userId(call.data.get("user"));
    Value itemId = call.data.get("item");
    auto& owned = SyncDatabase::prepare(
        "SELECT userItens_id FROM useritens WHERE user_id = @user AND item_id = @item LIMIT 1");
    owned.bind("@user", user).bind("@item", itemId);
    if (!SyncDatabase::openQueryStatement(owned).isNone())
        return SyncDatabase::makeError(ALREADY_BOUGHT);

    auto& item = SyncDatabase::prepare(
        "SELECT item_name, item_price FROM item WHERE item_id = @item LIMIT 1");
    item.bind("@item", itemId);
    Value items = SyncDatabase::openQueryStatement(item);
    if (items.isNone()) throw platform::Error("Item inexistente na base: " + itemId.asText());
    auto& stars =
        SyncDatabase::prepare("SELECT user_stars FROM \"user\" WHERE user_id = @user LIMIT 1");
    stars.bind("@user", user);
    Value users = SyncDatabase::openQueryStatement(stars);
    if (users.isNone()) throw platform::Error("Login não encontrado.");

    std::string name = items.at(0).get("item_name").asText();
    int64_t price = items.at(0).get("item_price").asInt(); // none counts as free
    // A price equal to the total passes: a newly registered player's 10 stars buy an item costing
    // 10 and leave 0, while a price of 11 is refused.
    if (price > users.at(0).get("user_stars").asInt()) {
        return SyncDatabase::makeError(NOT_ENOUGH_STARS + name);
    }
    // The item and its payment are one transaction: a process killed at any moment leaves
    // either both or neither. The shop then counts the stars down on the HUD and saves the
    // score, which writes the same total again.
    SyncDatabase::startTrans();
    // `buyed` 1 makes actionFor answer "OWN" from now on. The item starts unworn and without a
    // colour here; equipments_equipSet sets both later.
    auto& insert = SyncDatabase::prepare(
        "INSERT INTO useritens (user_id, item_id, buyed, equiped) VALUES (@user, @item, 1, 0)");
    insert.bind("@user", user).bind("@item", itemId);
    SyncDatabase::openQueryStatement(insert);
    // The subtraction runs on the stored total, not on the copy read for the check above.
    auto& pay = SyncDatabase::prepare(
        "UPDATE \"user\" SET user_stars = user_stars - @price WHERE user_id = @user");
    pay.bind("@user", user).bind("@price", price);
    SyncDatabase::openQueryStatement(pay);
    SyncDatabase::finishTrans(true);
    return SyncDatabase::makeSuccess("Sucesso");
}

// Unlike the outfit, which flips flags on lasting rows, the avatar's rows are deleted and written
// anew, in one transaction so that the old parts are not lost without the new ones.
std::string LocalEquipmentService::avatar_equipSet(const ServiceCall& call) {
    const Value& in = call.data;
    int64_t user = LocalLoginService::userId(in.get("user"));
    SyncDatabase::startTrans();
    auto& clear = SyncDatabase::prepare("DELETE FROM useravatar WHERE user_id = @user");
    clear.bind("@user", user);
    SyncDatabase::openQueryStatement(clear);
    // Id member first, colour member second; nullptr marks a part that takes no colour.
    static const char* const PARTS[][2] = {{"eSkin", "cSkin"},
                                           {"eHair", "cHair"},
                                           {"eEyes", "cEyes"},
                                           {"eNose", nullptr},
                                           {"eMouth", nullptr}};
    for (const auto& part : PARTS) {
        auto& insert = SyncDatabase::prepare(
            "INSERT INTO useravatar (user_id, avatar_id, color) VALUES (@user, @avatar, @color)");
        // Testing part[1] keeps a null name from reaching get; the nose and mouth bind an empty
        // Value as their colour instead.
        insert.bind("@user", user)
            .bind("@avatar", in.get(part[0]))
            .bind("@color", part[1] ? in.get(part[1]) : Value());
        SyncDatabase::openQueryStatement(insert);
    }
    SyncDatabase::finishTrans(true);
    // getAvatar joins the avatar table and keys by type, so the reply holds only parts found
    // there, and the later inserted of two parts of one type wins.
    return SyncDatabase::makeSuccess(
        "Sucesso", Value::object({{"avatar", LocalLoginService::getAvatar(user)}}));
}

} // namespace game
