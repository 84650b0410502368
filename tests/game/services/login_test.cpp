// The player load: the first run registers player 1 with the starter outfit, the second
// run finds the same player and the working copy is never replaced, and a registration
// that fails half-way leaves no player behind; a player is registered under the id asked for.
#include "ServiceFixture.h"

#include "game/Dabase/SyncDatabase.h"
#include "platform/fs/FileSystem.h"

#include <set>

using game::SyncDatabase;
using platform::Value;
using services_test::ServiceFixture;

// Adds nothing to the fixture, so no player is registered in advance as JournalTest does: each
// test calls firstRun() itself when it needs player 1, and the tests of the first registration
// start from an empty user table.
class LoginTest : public ServiceFixture {};

TEST_F(LoginTest, FirstRunRegistersThePlayerWithTheStarterOutfit) {
    ASSERT_FALSE(platform::FileSystem::exists(working));
    Value reply = call("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "success");
    EXPECT_EQ(reply.get("message").asText(), "Tudo certo");
    Value data = reply.get("data");
    EXPECT_TRUE(platform::FileSystem::exists(working));

    EXPECT_EQ(data.get("id").asInt(), 1);
    Value user = data.get("user");
    // The keys are compared as a list, so their order counts as well as their names. The id is not
    // among them; it stands beside the user in the reply.
    EXPECT_EQ(user.keys(),
              (std::vector<std::string>{"user_name", "user_points", "user_stars", "user_age"}));
    EXPECT_EQ(user.get("user_name").asText(), "Pirulanda");
    EXPECT_EQ(user.get("user_stars").asInt(), 10);
    EXPECT_EQ(user.get("user_points").asInt(), 0);
    EXPECT_TRUE(user.get("user_age").isNone());
    // has() is asked first to tell a reply that holds the key with no value from one that lacks
    // the key.
    EXPECT_TRUE(data.has("myAvatar"));
    EXPECT_TRUE(data.get("myAvatar").isNone());
    EXPECT_TRUE(data.get("myManicure").isNone());
    EXPECT_TRUE(data.get("myMakeup").isNone());
    EXPECT_TRUE(data.get("myAchievement").isList());
    EXPECT_EQ(data.get("myAchievement").size(), 0u);
    EXPECT_EQ(data.get("myTutorial"), Value::object({{"tutorial_stage", 0}}));

    Value worn = data.get("myItens");
    struct Piece {
        const char* type;
        const char* alias;
        const char* color;
    } pieces[] = {{"sho", "A_sapato", "0xBF1E67"},
                  {"pan", "A_calca", "0x4383e4"},
                  {"shi", "A_camisa", "0xffa6ff"}};
    // The loop below looks up only the three known types, so the size is what rules out a fourth
    // worn piece.
    EXPECT_EQ(worn.size(), 3u);
    for (const Piece& p : pieces) {
        Value item = worn.get(p.type);
        EXPECT_EQ(item.get("item_alias").asText(), p.alias) << p.type;
        EXPECT_EQ(item.get("color").asText(), p.color) << p.type;
        EXPECT_EQ(item.get("item_type").asText(), p.type);
        EXPECT_EQ(item.keys(), (std::vector<std::string>{"item_id", "item_alias", "item_type",
                                                         "item_name", "color"}));
    }

    EXPECT_EQ(data.get("allAchievements").size(), 9u);
    EXPECT_EQ(data.get("allAchievements").at(7).get("achievement_desc").asText(), "J_sapato");
    // The whole catalogue comes with the player, whatever an item's state, so the expected size is
    // read from the table without a filter.
    EXPECT_EQ(data.get("allItens").size(), static_cast<size_t>(count("SELECT count(*) FROM item")));
}

TEST_F(LoginTest, EveryStarterItemGetsItsColourAndOnlyThreeAreWorn) {
    firstRun();
    platform::Database db = inspect();
    Value rows =
        db.prepare(
              "SELECT i.item_alias, i.item_type, u.buyed, u.equiped, u.color FROM useritens u "
              "JOIN item i ON i.item_id = u.item_id WHERE u.user_id = 1 ORDER BY u.userItens_id")
            .all();
    Value starters = db.prepare("SELECT item_alias FROM item WHERE item_starter = 1").all();
    ASSERT_EQ(rows.size(), starters.size());
    // One slot each for shi, pan, sho and every other type, set only by starters that are not
    // worn. It keeps the colour checks from passing merely because no item of a kind was there to
    // check.
    bool sawOtherOfEachKind[4] = {false, false, false, false};
    for (size_t i = 0; i < rows.size(); ++i) {
        Value r = rows.at(i);
        std::string alias = r.get("item_alias").asText(), type = r.get("item_type").asText();
        EXPECT_EQ(r.get("buyed").asInt(), 1) << alias;
        bool worn = alias == "A_sapato" || alias == "A_calca" || alias == "A_camisa";
        EXPECT_EQ(r.get("equiped").asInt(), worn ? 1 : 0) << alias;
        // The three worn pieces have colours of their own, checked in the first-run test.
        // A_camisa, for one, is 0xffa6ff where the other shi starters get 0xB5D6E6.
        if (worn) continue;
        // Only shi and pan have a colour of their own here; sho and all remaining types share
        // 0xBF1E67.
        const char* expected = type == "shi" ? "0xB5D6E6" : type == "pan" ? "0xF9683D" : "0xBF1E67";
        EXPECT_EQ(r.get("color").asText(), expected) << alias;
        sawOtherOfEachKind[type == "shi" ? 0 : type == "pan" ? 1 : type == "sho" ? 2 : 3] = true;
    }
    // The shipped starters exercise every rule of the table.
    for (bool seen : sawOtherOfEachKind)
        EXPECT_TRUE(seen);
}

TEST_F(LoginTest, SecondRunFindsTheSamePlayerAndKeepsTheWorkingCopy) {
    firstRun();
    // Both values differ from the 10 stars and 0 points a new player gets, so reading 17 and 35
    // later proves that the old row was found and not registered afresh.
    call("getScoreSave", Value::object({{"user", 1}, {"points", 35}, {"stars", 17}}));
    // Closing makes the next call open the working copy again, as a new start would. The write
    // time is taken only after the save, which changes the file itself.
    SyncDatabase::closeConnection();
    auto before = std::filesystem::last_write_time(working);

    Value data = firstRun();
    EXPECT_EQ(data.get("id").asInt(), 1);
    EXPECT_EQ(data.get("user").get("user_stars").asInt(), 17);
    EXPECT_EQ(data.get("user").get("user_points").asInt(), 35);
    EXPECT_EQ(count("SELECT count(*) FROM user"), 1);
    // A second registration would add the starter rows again and give twice this count.
    EXPECT_EQ(count("SELECT count(*) FROM useritens"),
              count("SELECT count(*) FROM item WHERE item_starter = 1"));
    EXPECT_EQ(std::filesystem::last_write_time(working), before);
}

TEST_F(LoginTest, AvatarListIsOrderedByTypeThenId) {
    Value all = firstRun().get("allAvatars");
    ASSERT_EQ(all.size(), 24u);
    std::vector<std::string> types;
    for (size_t i = 0; i < all.size(); ++i) {
        Value part = all.at(i);
        // A type is added only when it differs from the last one, so a type whose rows were split
        // would appear twice: eyes, hair, eyes gives three entries and fails the comparison below.
        if (types.empty() || types.back() != part.get("avatar_type").asText())
            types.push_back(part.get("avatar_type").asText());
        // Ids need to rise only within a type and may drop where the next type begins. The strict
        // comparison also rules out a repeated id.
        if (i > 0 && all.at(i - 1).get("avatar_type") == part.get("avatar_type")) {
            EXPECT_LT(all.at(i - 1).get("avatar_id").asInt(), part.get("avatar_id").asInt());
        }
        EXPECT_EQ(part.keys(), (std::vector<std::string>{"avatar_id", "avatar_type", "avatar_alias",
                                                         "avatar_palette"}));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"eyes", "hair", "mouth", "nose", "skin"}));
    EXPECT_EQ(all.at(0).get("avatar_alias").asText(), "A_olho");
    // Palettes read alike with or without blanks after the commas.
    Value a = Value::parseJson(all.at(0).get("avatar_palette").asText());
    Value b = Value::parseJson(all.at(1).get("avatar_palette").asText());
    EXPECT_EQ(a, b);
    EXPECT_EQ(Value::parseJson(all.at(23).get("avatar_palette").asText()).at(4).asText(),
              "0x886b58");
}

TEST_F(LoginTest, AFailingRegistrationLeavesNoPartialPlayer) {
    // Provision, then make the starter items' insert fail half-way through registration.
    SyncDatabase::openConnection();
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open. The user row
    // and any starter rows inserted by earlier statements therefore vanish only if the
    // registration itself rolls back.
    SyncDatabase::database().exec(
        "CREATE TRIGGER refuse_starter BEFORE INSERT ON useritens WHEN NEW.item_id = 30 "
        "BEGIN SELECT RAISE(ABORT, 'recusado pelo teste'); END;");
    Value reply = call("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "error");
    EXPECT_EQ(reply.get("message").asText(), "recusado pelo teste");
    EXPECT_FALSE(SyncDatabase::is_trans());
    EXPECT_EQ(count("SELECT count(*) FROM user"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM useritens"), 0);

    // With the trigger gone, registration must succeed on the same database and still give id 1,
    // so the failed attempt has left nothing in its way.
    SyncDatabase::database().exec("DROP TRIGGER refuse_starter;");
    EXPECT_EQ(firstRun().get("id").asInt(), 1);
}

TEST_F(LoginTest, AnotherIdIsRegisteredUnderItselfAndFoundAgain) {
    // A table that already holds another player: the new one must not take the next free id,
    // or the login that follows would miss it and every start would register one more.
    firstRun();
    for (int start = 0; start < 2; ++start) {
        Value reply = call("loadCharacter", Value::object({{"user", "5"}}));
        ASSERT_EQ(reply.get("status").asText(), "success") << reply.toJson();
        EXPECT_EQ(reply.get("data").get("id").asInt(), 5);
    }
    // Player 1 from firstRun() and player 5 from the first pass; registering again on the second
    // pass would make three.
    EXPECT_EQ(count("SELECT count(*) FROM user"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM user WHERE user_id = 5 AND user_login = '5'"), 1);
}

TEST_F(LoginTest, AnIdNoPlayerCanHaveIsNotFoundAndRegistersNobody) {
    for (const char* id : {"0", "-3", "abc", ""}) {
        Value reply = call("loadCharacter", Value::object({{"user", id}}));
        EXPECT_EQ(reply.get("status").asText(), "error") << id;
        EXPECT_EQ(reply.get("message").asText(), "Login não encontrado.") << id;
    }
    // The table was empty from the start, and a usable id such as 1 would have been registered by
    // the same call, so a single row here would betray a refusal that came too late.
    EXPECT_EQ(count("SELECT count(*) FROM user"), 0);
}

// A history that holds the same rows again and again (a prize recorded at every start, an
// item whose rows were copied) reads back as the short one does: each achievement and
// each item once, the outfit worn last, through the indexes even on a database made
// before they existed.
TEST_F(LoginTest, ALongHistoryOfRepeatedRowsReadsAsAShortOne) {
    firstRun();
    {
        auto& db = game::SyncDatabase::database();
        db.exec("DROP INDEX useritens_worn");
        db.exec("DROP INDEX userachievements_owned");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO userachievements (user_id, achievement_id) SELECT 1, 3 FROM n");
        // Recorded after the 500 rows of achievement 3, so the order of recording (3, 2) differs
        // from the order of ids (2, 3) and the test can tell which one the reply follows.
        db.exec("INSERT INTO userachievements (user_id, achievement_id) VALUES (1, 2)");
        // This row belongs to player 2 and must not show up among player 1's achievements, which
        // stay at two.
        db.exec("INSERT INTO userachievements (user_id, achievement_id) VALUES (2, 5)");
        // Copies of every worn row, not worn, then one more of the shoes worn in a new colour.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                "INSERT INTO useritens (user_id, item_id, buyed, equiped, color) "
                "SELECT 1, item_id, 1, 0, color FROM useritens, n WHERE user_id = 1 AND "
                "equiped = 1");
        // Has to be inserted last. After 200 unworn copies of each of the three worn rows,
        // A_sapato now has two worn rows, 0xBF1E67 from the registration and this one, and the
        // later must win.
        db.exec("INSERT INTO useritens (user_id, item_id, buyed, equiped, color) "
                "SELECT 1, item_id, 1, 1, '0x123456' FROM item WHERE item_alias = 'A_sapato'");
    }
    Value data = call("loadCharacter", Value::object({{"user", "1"}})).get("data");
    Value owned = data.get("myAchievement");
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned.at(0).get("achievement_id").asInt(), 3) << "in the order first recorded";
    EXPECT_EQ(owned.at(1).get("achievement_id").asInt(), 2);
    Value worn = data.get("myItens");
    // Four rows are marked as worn by now, but the outfit holds one piece per type, so the two
    // pairs of shoes count once.
    EXPECT_EQ(worn.size(), 3u);
    EXPECT_EQ(worn.get("sho").get("color").asText(), "0x123456") << "the later row wins";
    EXPECT_EQ(worn.get("shi").get("item_alias").asText(), "A_camisa");

    Value itens = call("loadItens", Value::object({{"user", "1"}})).get("data").get("itens");
    std::set<int64_t> seen;
    for (size_t i = 0; i < itens.size(); ++i)
        EXPECT_TRUE(seen.insert(itens.at(i).get("item_id").asInt()).second)
            << itens.at(i).get("item_alias").asText() << " listed twice";
    // Items in state H are expected only if the player has a row for them. EXISTS counts an item
    // once however many rows it has; a plain join would count A_sapato 202 times (1 + 200 + 1).
    EXPECT_EQ(int64_t(itens.size()),
              count("SELECT count(*) FROM item i WHERE item_state <> 'H' OR EXISTS (SELECT 1 FROM "
                    "useritens u WHERE u.user_id = 1 AND u.item_id = i.item_id)"));

    // The start gave the database its indexes back.
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                    "('useritens_worn', 'userachievements_owned')"),
              2);
}
