// The progress saves and the manicure's option list.
#include "ServiceFixture.h"

#include "game/Dabase/SyncDatabase.h"

#include <algorithm>

using platform::Value;
using services_test::ServiceFixture;

// Checks that each save service writes what it was given, and that a repeated save replaces the
// player's row instead of adding another. A test sends a record through call under the service's
// name, then looks at the reply, at SQL counts on the device's database, and often at a further
// firstRun, which returns the stored state as the player load gives it. SetUp has already run
// firstRun once, so every test starts with player 1 loaded. The last tests cover the manicure's
// option list and a save that just answers success.
class SavesTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        firstRun();
    }
};

TEST_F(SavesTest, ScoreStoresTheTotalsAndEchoesTheRecord) {
    // Numbers may arrive as texts: the third case sends "12" and "90" and expects the columns to
    // read 12 and 90.
    struct Case {
        Value stars, points;
        int64_t storedStars, storedPoints;
    } cases[] = {{25, 75, 25, 75}, {0, 80, 0, 80}, {"12", "90", 12, 90}};
    for (const Case& c : cases) {
        Value in = Value::object({{"user", 1}, {"points", c.points}, {"stars", c.stars}});
        Value reply = call("getScoreSave", in);
        EXPECT_EQ(reply.get("message").asText(), "Sucesso");
        // The reply's data is compared with the whole request, user included.
        EXPECT_EQ(reply.get("data"), in);
        EXPECT_EQ(count("SELECT user_stars FROM user WHERE user_id = 1"), c.storedStars);
        EXPECT_EQ(count("SELECT user_points FROM user WHERE user_id = 1"), c.storedPoints);
        // SQLite's typeof tells a stored 0 from NULL and from the text '0'; the comparison yields
        // 1 when the column really holds an integer.
        EXPECT_EQ(count("SELECT typeof(user_stars) = 'integer' FROM user"), 1); // 0 is 0, not none
    }
}

TEST_F(SavesTest, TutorialStageCreatesItsRowOnce) {
    Value reply = call("tutorialSave", Value::object({{"user", 1}, {"stage", 3}}));
    EXPECT_EQ(reply.get("status").asText(), "success");
    EXPECT_EQ(reply.get("message").asText(), "Salvo com sucesso.");
    EXPECT_FALSE(reply.has("data"));
    // The same player saves again with another stage, so the existing row has to change: still one
    // row, now at 4.
    call("tutorialSave", Value::object({{"user", 1}, {"stage", 4}}));
    EXPECT_EQ(count("SELECT count(*) FROM usertutorial"), 1);
    EXPECT_EQ(firstRun().get("myTutorial"), Value::object({{"tutorial_stage", 4}}));
}

TEST_F(SavesTest, MakeupFirstInsertsThenReplaces) {
    Value first = Value::object({{"user", 1},
                                 {"base", "0xFAD5CB"},
                                 {"lipstick", "0xe4002b"},
                                 {"shadow", "0x9b5de5"},
                                 {"mask", "0x231f1c"},
                                 {"shadowGlitter", Value()},
                                 {"strand", "0xffd23f"},
                                 {"liner", "0x000000"}});
    Value reply = call("getMakeupSave", first);
    EXPECT_EQ(reply.get("message").asText(), "Ok!");
    EXPECT_EQ(reply.get("data"), first);
    // Working on a copy keeps first as it was sent, and lipstick is the single difference between
    // the two saves.
    Value second = first.cloneObject();
    second.set("lipstick", "0xff5fa2");
    call("getMakeupSave", second);
    EXPECT_EQ(count("SELECT count(*) FROM usermakeup"), 1);
    Value stored = firstRun().get("myMakeup");
    // The loaded record has the seven colour members in the order they were sent, without the user
    // member that came with them.
    EXPECT_EQ(stored.keys(), (std::vector<std::string>{"base", "lipstick", "shadow", "mask",
                                                       "shadowGlitter", "strand", "liner"}));
    EXPECT_EQ(stored.get("lipstick").asText(), "0xff5fa2");
    // A colour saved as none keeps its key and comes back as none, so a face without glitter is
    // still a complete record.
    EXPECT_TRUE(stored.get("shadowGlitter").isNone());
}

TEST_F(SavesTest, NailsAreStoredAsOneRecord) {
    Value colors = Value::list(), textures = Value::list();
    // Ten nails with alternating colours: even indexes are white, odd ones red. Index 3 alone has
    // a texture, so a shifted list would show.
    for (int i = 0; i < 10; ++i) {
        colors.push(i % 2 ? "0xe4002b" : "0xffffff");
        textures.push(i == 3 ? "DecorLua" : "");
    }
    Value reply = call("getManicureSave",
                       Value::object({{"user", 1}, {"colors", colors}, {"textures", textures}}));
    EXPECT_EQ(reply.get("message").asText(), "Sucesso");
    // Unlike the makeup reply, this one leaves the user out and returns just the two lists.
    EXPECT_EQ(reply.get("data"), Value::object({{"colors", colors}, {"textures", textures}}));
    call("getManicureSave",
         Value::object({{"user", 1}, {"colors", colors}, {"textures", textures}}));
    EXPECT_EQ(count("SELECT count(*) FROM usermanicure"), 1);
    EXPECT_EQ(firstRun().get("myManicure").get("textures").at(3).asText(), "DecorLua");
}

TEST_F(SavesTest, AStoredRecordWithoutMembersLoadsAsNone) {
    // Both rows are written straight into the tables: one holds valid JSON with no members, the
    // other text that is not JSON. Neither may stop the load.
    game::SyncDatabase::database().exec(
        "INSERT INTO usermakeup (user_id, usermakeup_data) VALUES (1, '{}');"
        "INSERT INTO usermanicure (user_id, manicure_data) VALUES (1, 'não é json');");
    Value data = firstRun();
    EXPECT_TRUE(data.get("myMakeup").isNone());
    EXPECT_TRUE(data.get("myManicure").isNone());
}

TEST_F(SavesTest, ManicureOptionsInOrderOfTheEnabledRows) {
    Value reply = call("getManicureData");
    EXPECT_EQ(reply.get("message").asText(), "Sucesso.");
    Value colors = reply.get("data").get("colors"),
          decorations = reply.get("data").get("decorations");
    // Lower bounds let the catalogue grow without breaking the test.
    EXPECT_GE(colors.size(), 14u);
    EXPECT_GE(decorations.size(), 12u);
    std::vector<std::string> colorTexts;
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(colors.at(i).keys(), std::vector<std::string>{"data"});
        colorTexts.push_back(colors.at(i).get("data").asText());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with 0x.
        EXPECT_EQ(colorTexts.back().rfind("0x", 0), 0u);
    }
    EXPECT_NE(std::find(colorTexts.begin(), colorTexts.end(), "0x1b1b1b"), colorTexts.end());
    EXPECT_NE(std::find(colorTexts.begin(), colorTexts.end(), "0x4f4f4f"), colorTexts.end());
    EXPECT_EQ(std::find(colorTexts.begin(), colorTexts.end(), "0xc0c0c0"),
              colorTexts.end());              // disabled
    EXPECT_EQ(colorTexts.back(), "0xf6d6c8"); // the clean-nail colour
    EXPECT_EQ(decorations.at(0).get("data").asText(), "DecorCoracao");
}

TEST_F(SavesTest, ManicureOptionsAllDisabledGiveTwoEmptyLists) {
    // There is no WHERE, so every option goes off. The reply must still carry both lists, empty,
    // rather than drop its data.
    game::SyncDatabase::database().exec("UPDATE manicure_data SET enabled = 'N';");
    Value reply = call("getManicureData");
    ASSERT_TRUE(reply.has("data"));
    EXPECT_EQ(reply.get("data"),
              Value::object({{"colors", Value::list()}, {"decorations", Value::list()}}));
}

TEST_F(SavesTest, MascotSaveStoresNothingAndSucceeds) {
    Value reply = call("saveZulio", Value::object({{"user", 1}, {"data", "x"}}));
    EXPECT_EQ(reply.get("status").asText(), "success");
    EXPECT_FALSE(reply.has("data"));
}
