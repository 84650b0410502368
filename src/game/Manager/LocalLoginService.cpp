// The player load and first-run registration: see LocalLoginService.h.
#include "game/Manager/LocalLoginService.h"

#include "game/Dabase/SyncDatabase.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/fs/FileSystem.h"

namespace game {

using platform::Value;

namespace {

Value orEmptyList(const Value& rows) {
    return rows.isNone() ? Value::list() : rows;
}

// Rows keyed by one of their columns; a later row of the same key wins.
Value keyedBy(const Value& rows, const char* column) {
    // No rows stays none here, not an empty object, unlike orEmptyList.
    if (rows.isNone()) return Value();
    Value record = Value::object();
    for (size_t i = 0; i < rows.size(); ++i) {
        Value row = rows.at(i);
        // The callers sort by the row id, so if two rows share a type, the one with the higher id
        // is kept.
        record.set(row.get(column).asText(), row);
    }
    return record;
}

} // namespace

int64_t LocalLoginService::userId(const Value& value) {
    return value.asInt();
}

// A player missing from a database that still holds the rest of their game (their
// clothes, avatar, tutorial, photos or prizes), or beside a last good copy (made only by
// a start that loaded them): the row was lost, this is no first start.
bool LocalLoginService::playerExpected(int64_t id) {
    if (platform::FileSystem::exists(SyncDatabase::storageFolder() / SyncDatabase::GOOD_COPY_NAME))
        return true;
    auto& rows =
        SyncDatabase::prepare("SELECT (SELECT count(*) FROM useritens WHERE user_id = @user) + "
                              "(SELECT count(*) FROM useravatar WHERE user_id = @user) + "
                              "(SELECT count(*) FROM usertutorial WHERE user_id = @user) + "
                              "(SELECT count(*) FROM userphotos WHERE user_id = @user) + "
                              "(SELECT count(*) FROM userachievements WHERE user_id = @user) AS n");
    rows.bind("@user", id);
    return SyncDatabase::openQueryStatement(rows).at(0).get("n").asInt() > 0;
}

std::string LocalLoginService::loadOrRegister(const Value& requested, int64_t id) {
    auto& find =
        SyncDatabase::prepare("SELECT user_id FROM \"user\" WHERE user_id = @user LIMIT 1");
    find.bind("@user", id);
    if (SyncDatabase::openQueryStatement(find).isNone()) {
        if (playerExpected(id) && SyncDatabase::recoverUnreadable("o registro do jogador sumiu"))
            return loadOrRegister(requested, id);
        try {
            login_register(requested.asText(), id);
        } catch (const platform::IOError& e) {
            // A registration refused is a failed save, not an unreadable file.
            throw platform::Error(e.what());
        }
    }
    return login_login(id);
}

std::string LocalLoginService::load_character(const ServiceCall& call) {
    Value requested = call.data.get("user");
    int64_t id = userId(requested);
    // No player can have an id below 1: registering one would add a row the login below
    // never finds, one more at every start.
    if (id < 1) throw platform::Error("Login não encontrado.");
    addHistoryIndexes();
    std::string reply;
    try {
        reply = loadOrRegister(requested, id);
    } catch (const platform::IOError& e) {
        // A database that opens but cannot give the player back is damaged: at the start
        // it is recovered like one that does not open.
        if (SyncDatabase::lastFailureWasTransient() || !SyncDatabase::recoverUnreadable(e.what()))
            throw;
        reply = loadOrRegister(requested, id);
    }
    SyncDatabase::playerLoaded();
    return reply;
}

void LocalLoginService::addHistoryIndexes() {
    // A server's schema is made whole by its migrations.
    if (SyncDatabase::onThreadConnection()) return;
    // The shipped database has them; one made before they were added gets them at its first
    // start. A database that cannot take them still answers, more slowly.
    static const char* const INDEXES[] = {
        "CREATE INDEX IF NOT EXISTS useritens_worn ON useritens (user_id, item_id, equiped)",
        "CREATE INDEX IF NOT EXISTS userachievements_owned ON userachievements (user_id, "
        "achievement_id)"};
    for (const char* sql : INDEXES) {
        try {
            SyncDatabase::openQueryStatement(SyncDatabase::prepare(sql));
        } catch (const std::exception& e) {
            platform::debugLog(std::string("Índice não criado: ") + e.what());
        }
    }
}

int64_t LocalLoginService::login_register(const std::string& login, int64_t id) {
    SyncDatabase::startTrans();
    // The row takes the requested id, so that the login that follows and every later start
    // find the player registered here, whatever other rows the table holds.
    auto& insert = SyncDatabase::prepare(
        "INSERT INTO \"user\" (user_id, user_login, user_password, user_name, user_stars, "
        "user_email, user_validate_code) VALUES (@id, @login, '', 'Pirulanda', 10, '', '')");
    insert.bind("@id", id).bind("@login", login);
    SyncDatabase::openQueryStatement(insert);
    int64_t registered = id; // the row took the requested id
    login_setInitialItens(registered);
    SyncDatabase::finishTrans(true);
    return registered;
}

void LocalLoginService::login_setInitialItens(int64_t userId) {
    Value starters = SyncDatabase::openQuery("SELECT item_id, item_alias, item_type FROM item "
                                             "WHERE item_starter = 1 ORDER BY item_type");
    for (size_t i = 0; i < starters.size(); ++i) {
        Value item = starters.at(i);
        std::string alias = item.get("item_alias").asText();
        std::string type = item.get("item_type").asText();
        int equiped = 0;
        const char* color;
        if (alias == "A_sapato") {
            equiped = 1;
            color = "0xBF1E67";
        } else if (alias == "A_calca") {
            equiped = 1;
            color = "0x4383e4";
        } else if (alias == "A_camisa") {
            equiped = 1;
            color = "0xffa6ff";
        } else if (type == "shi") {
            color = "0xB5D6E6";
        } else if (type == "pan") {
            color = "0xF9683D";
        } else {
            color = "0xBF1E67";
        }
        auto& insert =
            SyncDatabase::prepare("INSERT INTO useritens (user_id, item_id, buyed, equiped, color) "
                                  "VALUES (@user, @item, 1, @equiped, @color)");
        insert.bind("@user", userId)
            .bind("@item", item.get("item_id"))
            .bind("@equiped", equiped)
            .bind("@color", color);
        SyncDatabase::openQueryStatement(insert);
    }
}

std::string LocalLoginService::login_login(int64_t userId) {
    return SyncDatabase::makeSuccess("Tudo certo", loginRecord(userId));
}

// Gathers all that a load returns: the player's own data under the my keys and the full catalogues
// under the all keys. Missing data takes two forms. Achievements and catalogues become empty
// lists, while avatar, items, manicure and makeup become none.
Value LocalLoginService::loginRecord(int64_t userId) {
    Value user = getUser(userId);
    // Checked first because the user row is the one part that must exist; the parts below have a
    // value for a player without data.
    if (user.isNone()) throw platform::Error("Login não encontrado.");
    Value record = Value::object();
    record.set("id", userId);
    record.set("user", user);
    record.set("myAvatar", getAvatar(userId));
    record.set("myItens", getItens(userId));
    record.set("myManicure", getManicure(userId));
    record.set("myMakeup", getMakeup(userId));
    record.set("myAchievement", getAchievements(userId));
    record.set("myTutorial", getTutorial(userId));
    record.set("allAvatars", avatar());
    record.set("allItens", item());
    record.set("allAchievements", achievements());
    return record;
}

Value LocalLoginService::getUser(int64_t userId) {
    auto& query = SyncDatabase::prepare("SELECT user_name, user_points, user_stars, user_age FROM "
                                        "\"user\" WHERE user_id = @user LIMIT 1");
    query.bind("@user", userId);
    Value rows = SyncDatabase::openQueryStatement(query);
    return rows.isNone() ? Value() : rows.at(0);
}

// The inner join drops rows whose avatar_id is not in the avatar table. The color comes from the
// player's row, the alias and palette from the shared one.
Value LocalLoginService::getAvatar(int64_t userId) {
    auto& query = SyncDatabase::prepare(
        "SELECT a.avatar_id, u.color, a.avatar_alias, a.avatar_type, a.avatar_palette "
        "FROM useravatar u JOIN avatar a ON a.avatar_id = u.avatar_id WHERE u.user_id = @user "
        "ORDER BY u.userAvatar_id");
    query.bind("@user", userId);
    return keyedBy(SyncDatabase::openQueryStatement(query), "avatar_type");
}

Value LocalLoginService::getItens(int64_t userId) {
    // One row an item at most, the last worn one, found through the index: the cost
    // follows the catalogue, not the rows a long history holds.
    auto& query = SyncDatabase::prepare(
        "SELECT i.item_id, i.item_alias, i.item_type, i.item_name, u.color "
        "FROM item i JOIN useritens u ON u.userItens_id = (SELECT w.userItens_id FROM "
        "useritens w WHERE w.user_id = @user AND w.item_id = i.item_id AND w.equiped = 1 "
        "ORDER BY w.userItens_id DESC LIMIT 1) "
        "ORDER BY u.userItens_id");
    query.bind("@user", userId);
    return keyedBy(SyncDatabase::openQueryStatement(query), "item_type");
}

// A stored JSON record, or none when there is no row or it holds no members. A text that
// no longer reads as JSON is logged and counts as none: the child's load must not fail
// for a damaged piece of makeup.
Value LocalLoginService::storedRecord(const char* sql, const char* column, int64_t userId) {
    // The SQL must contain @user and select the named column. Both callers pass fixed text, and
    // the player's id is bound, not pasted in.
    auto& query = SyncDatabase::prepare(sql);
    query.bind("@user", userId);
    Value rows = SyncDatabase::openQueryStatement(query);
    if (rows.isNone()) return Value();
    Value stored = rows.at(0).get(column);
    // A row can exist with a NULL column; it is treated like a missing row and never reaches the
    // parser.
    if (stored.isNone()) return Value();
    try {
        Value record = Value::parseJson(stored.asText());
        // A stored {} parses well but has no members, so it gives none, just like a player who
        // never saved anything.
        return record.size() == 0 ? Value() : record;
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Registro ilegível em ") + column + ": " + e.what());
        return Value();
    }
}

Value LocalLoginService::getManicure(int64_t userId) {
    return storedRecord("SELECT manicure_data FROM usermanicure WHERE user_id = @user ORDER BY "
                        "userManicure_id LIMIT 1",
                        "manicure_data", userId);
}

Value LocalLoginService::getMakeup(int64_t userId) {
    return storedRecord("SELECT usermakeup_data FROM usermakeup WHERE user_id = @user ORDER BY "
                        "userMakeup_id LIMIT 1",
                        "usermakeup_data", userId);
}

Value LocalLoginService::getAchievements(int64_t userId) {
    // Each achievement once, with the player's first row of it: a history that recorded
    // the same prize again and again lists it once and costs what a short one does.
    auto& query = SyncDatabase::prepare(
        "SELECT a.*, u.* FROM achievements a JOIN userachievements u ON u.userAchievements_id = "
        "(SELECT f.userAchievements_id FROM userachievements f WHERE f.user_id = @user AND "
        "f.achievement_id = a.achievement_id ORDER BY f.userAchievements_id LIMIT 1) "
        "ORDER BY u.userAchievements_id");
    query.bind("@user", userId);
    return orEmptyList(SyncDatabase::openQueryStatement(query));
}

Value LocalLoginService::getTutorial(int64_t userId) {
    auto& query = SyncDatabase::prepare("SELECT tutorial_stage FROM usertutorial WHERE user_id = "
                                        "@user ORDER BY userTutorial_id LIMIT 1");
    query.bind("@user", userId);
    Value rows = SyncDatabase::openQueryStatement(query);
    Value stage = rows.isNone() ? Value(0) : rows.at(0).get("tutorial_stage");
    return Value::object({{"tutorial_stage", stage.isNone() ? Value(0) : stage}});
}

Value LocalLoginService::avatar() {
    return orEmptyList(
        SyncDatabase::openQuery("SELECT avatar_id, avatar_type, avatar_alias, avatar_palette FROM "
                                "avatar ORDER BY avatar_type, avatar_id"));
}

Value LocalLoginService::item() {
    return orEmptyList(SyncDatabase::openQuery("SELECT * FROM item ORDER BY item_type, item_id"));
}

Value LocalLoginService::achievements() {
    return orEmptyList(
        SyncDatabase::openQuery("SELECT * FROM achievements ORDER BY achievement_id"));
}

} // namespace game
