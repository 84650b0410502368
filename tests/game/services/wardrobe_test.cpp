// The wardrobe and avatar services: the shop list's actions for every state and row,
// outfit saves that touch only the player's rows, purchases, avatar saves, and a failing
// statement that undoes its transaction.
#include "ServiceFixture.h"

#include "game/Dabase/SyncDatabase.h"

using platform::Value;
using services_test::ServiceFixture;

// Drives the wardrobe services through call and compares each reply with the rows it leaves in
// useritens, useravatar and user. SetUp's first run gives player 1 the starter items, and tests
// add rows or set the stars by SQL before they call a service. The shop list is read again through
// entry, so what a child would see is checked along with the tables. The later tests make a
// statement fail midway, or send texts that look like SQL, and check that the other rows stay as
// they were.
class WardrobeTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        firstRun();
    }
    // The shop entry of an alias, or none when it is not listed.
    Value entry(const std::string& alias) {
        // The list is loaded again on every call, so an entry shows the database as it is now, for
        // example just after a purchase.
        Value itens = call("loadItens", Value::object({{"user", "1"}})).get("data").get("itens");
        for (size_t i = 0; i < itens.size(); ++i)
            if (itens.at(i).get("item_alias").asText() == alias) return itens.at(i);
        // A none result lets a test tell a hidden item from a listed one.
        return Value();
    }
    // Adds a row for player 1 that is not worn and has no colour. With buyed 0 it stands for an
    // item that was opened for sale but not bought.
    void giveRow(int item, int buyed) {
        auto& insert = game::SyncDatabase::prepare("INSERT INTO useritens (user_id, item_id, "
                                                   "buyed, equiped) VALUES (1, @item, @buyed, 0)");
        insert.bind("@item", item).bind("@buyed", buyed);
        game::SyncDatabase::openQueryStatement(insert);
    }
};

// The player's row counts before the catalogue's state: buyed 1 gives OWN and buyed 0 gives BUY.
// Without a row the state decides, so item 2 is for sale, item 17 is blocked and item 7 is not
// listed.
TEST_F(WardrobeTest, ShopListActionsFollowStateAndRow) {
    // item ids of the shipped catalogue: 2 on sale, 17 blocked, 7 hidden
    struct Case {
        const char* alias;
        int item;
        int row;            // -1 no row, else buyed
        const char* action; // nullptr: not listed
    } cases[] = {
        {"B_tiara", 2, -1, "BUY"},    {"E_colar", 5, 0, "BUY"},    {"D_chapeu", 4, 1, "OWN"},
        {"C_vestido", 17, -1, "BLO"}, {"F_bolsa", 6, 0, "BUY"},    {"E_calca", 24, 1, "OWN"},
        {"G_coroa", 7, -1, nullptr},  {"D_vestido", 18, 0, "BUY"}, {"A_sapato", 30, 1, "OWN"},
    };
    // Item 30 is skipped because the first run already gave the player that row, bought and worn,
    // as the last checks show. All rows go in before the first entry is read.
    for (const Case& c : cases)
        if (c.row >= 0 && c.item != 30) giveRow(c.item, c.row);
    for (const Case& c : cases) {
        Value e = entry(c.alias);
        if (!c.action) {
            EXPECT_TRUE(e.isNone()) << c.alias;
            continue;
        }
        ASSERT_FALSE(e.isNone()) << c.alias;
        EXPECT_EQ(e.get("action").asText(), c.action) << c.alias;
        EXPECT_EQ(e.keys(), (std::vector<std::string>{"item_id", "item_alias", "item_type",
                                                      "item_name", "item_price", "item_palette",
                                                      "equiped", "color", "action"}));
        // An item without a row has none in equiped, while a row that is not worn has 0. The list
        // keeps the two apart.
        EXPECT_EQ(e.get("equiped").isNone(), c.row < 0) << c.alias;
    }
    Value worn = entry("A_sapato");
    EXPECT_EQ(worn.get("equiped").asInt(), 1);
    EXPECT_EQ(worn.get("color").asText(), "0xBF1E67");
}

TEST_F(WardrobeTest, ShopListKeepsTheTableOrder) {
    Value itens = call("loadItens", Value::object({{"user", 1}})).get("data").get("itens");
    // With fewer than two items the loop below would compare nothing and the test would pass
    // without checking the order.
    ASSERT_GT(itens.size(), 1u);
    // Each id must be greater than the one before it, which also rules out an item listed twice.
    for (size_t i = 1; i < itens.size(); ++i)
        EXPECT_LT(itens.at(i - 1).get("item_id").asInt(), itens.at(i).get("item_id").asInt());
}

// A save describes the whole outfit: what the request names is worn afterwards, and what it leaves
// out comes off.
TEST_F(WardrobeTest, OutfitSaveWearsOnlyTheGivenItemsOfThisPlayer) {
    // A second player wearing an item must be left alone.
    game::SyncDatabase::database().exec(
        "INSERT INTO user (user_id, user_login, user_name, user_stars) VALUES (2, '2', 'Outra', 5);"
        "INSERT INTO useritens (user_id, item_id, buyed, equiped, color) VALUES (2, 30, 1, 1, "
        "'0x111111');");
    // Each piece comes as a pair, an item id under its slot's key and its colour under the same
    // key with a C in front. No accessory is sent, so the reply must have no acc member.
    Value reply = call("saveEquip", Value::object({{"user", 1},
                                                   {"shi", 11},
                                                   {"CShi", "0xff5fa2"},
                                                   {"pan", 21},
                                                   {"CPan", "0x4383e4"},
                                                   {"sho", 30},
                                                   {"CSho", "0xffffff"}}));
    EXPECT_EQ(reply.get("status").asText(), "success");
    EXPECT_EQ(reply.get("message").asText(), "Sucesso");
    Value itens = reply.get("data").get("itens");
    EXPECT_EQ(itens.size(), 3u);
    EXPECT_FALSE(itens.has("acc"));
    EXPECT_EQ(itens.get("shi").get("item_alias").asText(), "B_camisa");
    EXPECT_EQ(itens.get("shi").get("color").asText(), "0xff5fa2");
    EXPECT_EQ(itens.get("pan").get("item_alias").asText(), "B_short");
    // Three pieces were sent and exactly three rows are worn, so nothing from the earlier outfit
    // stays on.
    EXPECT_EQ(count("SELECT count(*) FROM useritens WHERE user_id = 1 AND equiped = 1"), 3);
    // The other player wears item 30 too, which this save also names. The colour in the condition
    // shows that the row was not repainted either.
    EXPECT_EQ(count("SELECT count(*) FROM useritens WHERE user_id = 2 AND equiped = 1 AND color = "
                    "'0x111111'"),
              1);
}

// A purchase pays for itself: the row and the stars change together or not at all.
TEST_F(WardrobeTest, Purchases) {
    // All the cases below start from these 24 stars.
    game::SyncDatabase::database().exec("UPDATE user SET user_stars = 24 WHERE user_id = 1;");
    game::SyncDatabase::database().exec("INSERT INTO user (user_id, user_login, user_name, "
                                        "user_stars) VALUES (2, '2', 'Outra', 50);");
    // The cases run in order on one balance, so their order matters. Item 2 takes the stars from
    // 24 to 16, and item 15 uses up exactly those 16. The two refusals for lack of stars have to
    // come before that, while 24 are left.
    struct Case {
        const char* what;
        Value item;
        const char* status;
        const char* message;
        int64_t starsAfter;
    } cases[] = {
        {"owned starter", 30, "error", "Item já comprado", 24},
        {"dearer than the stars", 16, "error",
         "Estrelas insuficientes para comprar Vestido de Festa", 24},
        {"one star short", 6, "error", "Estrelas insuficientes para comprar Bolsa de Estrela", 24},
        {"a text id", "2", "success", "Sucesso", 16},
        {"exactly the stars", 15, "success", "Sucesso", 0},
        {"bought just now", 15, "error", "Item já comprado", 0},
        {"free with no stars left", 1, "error", "Item já comprado", 0},
        {"no such item", 999, "error", "Item inexistente na base: 999", 0},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, since an earlier success has already added a row.
        int64_t rowsBefore = count("SELECT count(*) FROM useritens");
        Value reply = call("buyItem", Value::object({{"user", 1}, {"item", c.item}}));
        EXPECT_EQ(reply.get("status").asText(), c.status) << c.what;
        // With 0 stars left, buying item 15 again must say that it is already bought, not that
        // stars are missing, so ownership is judged before the price.
        EXPECT_EQ(reply.get("message").asText(), c.message) << c.what;
        EXPECT_FALSE(reply.has("data")) << c.what;
        // The comparison counts as 1 for a success and 0 otherwise, so a purchase adds one row and
        // a refusal adds none.
        EXPECT_EQ(count("SELECT count(*) FROM useritens"),
                  rowsBefore + (std::string(c.status) == "success"))
            << c.what;
        EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 1"), c.starsAfter) << c.what;
    }
    // The second player was given 50 stars so that a payment without a condition on the user would
    // show.
    EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 2"), 50) << "another player paid";
    // Two columns packed into one number: 10 means buyed 1 and equiped 0, so a purchase does not
    // put the item on. A worn one would give 11.
    EXPECT_EQ(
        count("SELECT buyed * 10 + equiped FROM useritens WHERE user_id = 1 AND item_id = 15"), 10);
    EXPECT_EQ(entry("A_vestido").get("action").asText(), "OWN");
}

// The payment fails after the item's row went in (a trigger refuses it): the row goes
// with it, which only a purchase inside one transaction can do.
TEST_F(WardrobeTest, APaymentThatFailsTakesTheItemBackWithIt) {
    // The stars are set before the trigger exists, because the trigger would refuse this update as
    // well. With 24 stars item 2 is affordable, so the purchase gets as far as the payment.
    game::SyncDatabase::database().exec("UPDATE user SET user_stars = 24 WHERE user_id = 1;");
    // RAISE(ABORT) makes the update fail and undoes that statement alone. The row inserted earlier
    // goes away only if the transaction around both is rolled back.
    game::SyncDatabase::database().exec(
        "CREATE TRIGGER refuse_payment BEFORE UPDATE OF user_stars ON user "
        "BEGIN SELECT RAISE(ABORT, 'pagamento recusado'); END;");
    int64_t rowsBefore = count("SELECT count(*) FROM useritens");
    Value reply = call("buyItem", Value::object({{"user", 1}, {"item", 2}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    // Finding the trigger's own text in the reply shows that the payment failed, not an earlier
    // check such as the price.
    EXPECT_NE(reply.get("message").asText().find("pagamento recusado"), std::string::npos)
        << reply.toJson();
    EXPECT_FALSE(game::SyncDatabase::is_trans());
    EXPECT_EQ(count("SELECT count(*) FROM useritens"), rowsBefore);
    EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 1"), 24);
}

TEST_F(WardrobeTest, AvatarSaveTwiceLeavesFiveRows) {
    // Skin, hair and eyes come with a colour; nose and mouth have none to send.
    Value first = Value::object({{"user", 1},
                                 {"eSkin", 9},
                                 {"cSkin", "0xFAD5CB"},
                                 {"eHair", 13},
                                 {"cHair", "0xf57236"},
                                 {"eEyes", 10},
                                 {"cEyes", "0x442315"},
                                 {"eNose", 11},
                                 {"eMouth", 12}});
    Value second = Value::object({{"user", 1},
                                  {"eSkin", 9},
                                  {"cSkin", "0x886b58"},
                                  {"eHair", 21},
                                  {"cHair", "0x231f1c"},
                                  {"eEyes", 15},
                                  {"cEyes", "0x6fcaec"},
                                  {"eNose", 16},
                                  {"eMouth", 25}});
    EXPECT_EQ(call("saveAvatar", first).get("status").asText(), "success");
    Value reply = call("saveAvatar", second);
    EXPECT_EQ(reply.get("message").asText(), "Sucesso");
    Value avatar = reply.get("data").get("avatar");
    EXPECT_EQ(avatar.keys(), (std::vector<std::string>{"skin", "hair", "eyes", "nose", "mouth"}));
    EXPECT_EQ(avatar.get("hair").get("avatar_alias").asText(), "B_penteado");
    EXPECT_EQ(avatar.get("hair").get("color").asText(), "0x231f1c");
    // Parts without a colour still carry both keys' values as none in the reply.
    EXPECT_TRUE(avatar.get("nose").get("color").isNone());
    EXPECT_TRUE(avatar.get("nose").get("avatar_palette").isNone());
    // Two saves of five parts must not add up to ten rows: the second replaces the first.
    EXPECT_EQ(count("SELECT count(*) FROM useravatar WHERE user_id = 1"), 5);
    EXPECT_EQ(firstRun().get("myAvatar").get("skin").get("color").asText(), "0x886b58");
}

TEST_F(WardrobeTest, AFailingStatementUndoesTheWholeSave) {
    // A complete save comes first, so there are five known rows for the failing one to delete and
    // then get back.
    Value good = Value::object({{"user", 1},
                                {"eSkin", 9},
                                {"cSkin", "0xFAD5CB"},
                                {"eHair", 13},
                                {"cHair", "0xf57236"},
                                {"eEyes", 10},
                                {"cEyes", "0x442315"},
                                {"eNose", 11},
                                {"eMouth", 12}});
    call("saveAvatar", good);
    // Without a mouth the fifth insert fails, after the delete and four inserts ran.
    Value bad = good.cloneObject();
    bad.remove("eMouth");
    // The new skin colour marks the failed save's rows. If any of them stayed, the count by this
    // colour would find it.
    bad.set("cSkin", "0x886b58");
    Value reply = call("saveAvatar", bad);
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_NE(reply.get("message").asText().find("NOT NULL"), std::string::npos) << reply.toJson();
    EXPECT_FALSE(game::SyncDatabase::is_trans());
    // Five rows show that the delete was undone too, since without the rollback the player would
    // have four or none.
    EXPECT_EQ(count("SELECT count(*) FROM useravatar WHERE user_id = 1"), 5);
    EXPECT_EQ(count("SELECT count(*) FROM useravatar WHERE color = '0x886b58'"), 0);
}

// Texts holding SQL are sent where ids and colours belong. They must reach the statements as plain
// values, so the tables keep their rows.
TEST_F(WardrobeTest, RecordValuesNeverBecomeSql) {
    Value reply =
        call("buyItem", Value::object({{"user", "1 OR 1=1"}, {"item", "2; DROP TABLE item"}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    // The catalogue still has its 33 items, so the DROP TABLE in the item's text did not run.
    EXPECT_EQ(count("SELECT count(*) FROM item"), 33);
    reply = call(
        "saveEquip",
        Value::object({{"user", 1}, {"shi", "0 OR 1=1"}, {"CShi", "x'); DELETE FROM user; --"}}));
    // The save succeeds although its text names no item: the old outfit comes off and nothing is
    // put on, hence 0 worn rows. Read as SQL, the condition 0 OR 1=1 would have matched every row.
    EXPECT_EQ(reply.get("status").asText(), "success");
    // One user left means that the DELETE inside the colour was not carried out.
    EXPECT_EQ(count("SELECT count(*) FROM user"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM useritens WHERE equiped = 1"), 0);
}
