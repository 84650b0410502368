// The shipped database's content: the ladder and avatar parts as the game rules need
// them, and a catalogue in which every rule of the wardrobe occurs. The art names are
// read back through ShippedContent, the same way the library contract reads them.
#include "ServiceFixture.h"

#include "game/Dabase/ShippedContent.h"

#include <algorithm>
#include <set>

using game::ShippedContent;
using platform::Value;

// The order of the prizes is part of the check, and it is not alphabetical: J_sapato comes before
// I_sapato.
TEST(ShippedContentTest, LadderAndAvatarPartsAsTheRulesNeedThem) {
    auto db = services_test::shippedDatabase();
    EXPECT_EQ(ShippedContent::ladderPrizes(db),
              (std::vector<std::string>{"C_sapato", "D_sapato", "E_sapato", "F_sapato", "G_sapato",
                                        "H_sapato", "J_sapato", "I_sapato"}));
    // Opened read-only, so the checks cannot alter the shipped file itself.
    platform::Database shipped(db.string(), platform::Database::OpenMode::ReadOnly);
    Value ladder =
        shipped.prepare("SELECT achievement_id, achievement_stars FROM achievements ORDER BY rowid")
            .all();
    std::vector<int64_t> ids, stars;
    for (size_t i = 0; i < ladder.size(); ++i) {
        ids.push_back(ladder.at(i).get("achievement_id").asInt());
        stars.push_back(ladder.at(i).get("achievement_stars").asInt());
    }
    // The rows are taken in rowid order and the stars do not simply rise: 30 stands before 20, and
    // 1750 for id 9 before 1500 for id 10. Sorting either the table or this list by stars would
    // break the match.
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(stars, (std::vector<int64_t>{30, 20, 250, 500, 750, 1000, 1250, 1750, 1500}));

    auto avatars = ShippedContent::avatarAliases(db);
    EXPECT_EQ(avatars.size(), 24u);
    EXPECT_EQ(avatars.front(), "pele");
    // The palette is stored as JSON text in one column, so it is parsed before comparing. Its
    // entries are texts and not numbers, so their spelling counts, including the small letters in
    // 0x886b58.
    Value skin =
        Value::parseJson(shipped.prepare("SELECT avatar_palette FROM avatar WHERE avatar_id = 9")
                             .one()
                             .get("avatar_palette")
                             .asText());
    EXPECT_EQ(skin, Value::list({"0xFAD5CB", "0xFAE1CB", "0xFABFAC", "0xCF9E81", "0x886b58"}));
    EXPECT_EQ(shipped.prepare("SELECT count(*) AS n FROM user").one().get("n").asInt(),
              0); // no player ships
}

TEST(ShippedContentTest, CatalogueCoversEveryWardrobeRule) {
    auto db = services_test::shippedDatabase();
    auto aliases = ShippedContent::itemAliases(db);
    std::set<std::string> all(aliases.begin(), aliases.end());
    // The set drops repeats, so the two sizes agree only when each alias occurs once.
    EXPECT_EQ(all.size(), aliases.size()); // no alias twice
    for (const char* needed :
         {"A_sapato", "A_calca", "A_camisa", "C_sapato", "D_sapato", "E_sapato", "F_sapato",
          "G_sapato", "H_sapato", "I_sapato", "J_sapato"}) {
        EXPECT_TRUE(all.count(needed)) << needed;
    }
    // The word may stand anywhere in the alias, so items of different prefixes count together.
    EXPECT_GE(
        std::count_if(aliases.begin(), aliases.end(),
                      [](const std::string& a) { return a.find("vestido") != std::string::npos; }),
        2);

    platform::Database shipped(db.string(), platform::Database::OpenMode::ReadOnly);
    // Every slot with items in every state that the slot needs, free and priced prizes.
    for (const char* sql : {
             "SELECT count(DISTINCT item_type) AS n FROM item",
             "SELECT count(DISTINCT item_state) AS n FROM item",
             "SELECT count(*) AS n FROM item WHERE item_state = 'B' AND item_price = 0",
             "SELECT count(*) AS n FROM item WHERE item_state = 'B' AND item_price > 0",
             "SELECT count(*) AS n FROM item WHERE item_state = 'H'",
             "SELECT count(*) AS n FROM item WHERE item_starter = 1 AND item_type = 'acc'",
         }) {
        // Each query names its result n, which lets one check serve them all. The SQL is printed
        // on failure to tell which rule has no item left.
        EXPECT_GT(shipped.prepare(sql).one().get("n").asInt(), 0) << sql;
    }
    // This counts the items whose state is none of V, B and H. A new state has to be added to this
    // list along with the first item that uses it.
    EXPECT_EQ(
        shipped.prepare("SELECT count(*) AS n FROM item WHERE item_state NOT IN ('V','B','H')")
            .one()
            .get("n")
            .asInt(),
        0);
    Value palettes = shipped.prepare("SELECT item_palette FROM item").all();
    // Each item's palette must parse to at least one entry, so an item without colours, stored as
    // an empty list, fails here.
    for (size_t i = 0; i < palettes.size(); ++i) {
        Value palette = Value::parseJson(palettes.at(i).get("item_palette").asText());
        EXPECT_GT(palette.size(), 0u);
    }
    // The limit is a minimum: decorations may be added freely, but fewer than 12 fail.
    EXPECT_GE(ShippedContent::manicureDecorations(db).size(), 12u);
    EXPECT_GT(shipped.prepare("SELECT count(*) AS n FROM cake_data WHERE type = 'ornament'")
                  .one()
                  .get("n")
                  .asInt(),
              0);
}
