// The rules of the two salon games apart from their screens: stars for wrong items and
// nails (as the result window then keeps them between 1 and 5), which items of a makeup
// copy are wrong, the blush row of a skin, and what a manicure wish may hold.
#include "game/Manicure/ManicureRules.h"
#include "game/Maquiagem/MakeupRules.h"
#include "game/contracts/WindowsContract.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using game::MakeupLook;
using game::MakeupRules;
using game::ManicureRules;
using game::Nail;
using platform::Value;

namespace {

// Applies the result window's limits to a raw star count, so the tables below hold what the player
// is shown. A count under MIN_STARS becomes MIN_STARS.
int32_t awarded(int32_t stars) {
    return std::clamp(stars, game::windows::result::MIN_STARS, game::windows::result::MAX_STARS);
}

// Each row carries the same alias, so two rows differ by their avatar_id alone and a hairstyle
// counts as wrong because of its id.
Value styleRow(int id) {
    Value row = Value::object();
    row.set("avatar_id", id);
    row.set("avatar_alias", "A_penteado");
    return row;
}

} // namespace

TEST(SalonRules, MakeupStarsAreFiveLessOnePerWrongItem) {
    // The index is the number of wrong items. Four wrong gives 5 - 4 = 1; five and six would give
    // 0 and -1, which the limit lifts back to 1.
    const int32_t expected[] = {5, 4, 3, 2, 1, 1, 1};
    for (size_t wrong = 0; wrong <= 6; ++wrong)
        EXPECT_EQ(awarded(MakeupRules::stars(wrong)), expected[wrong]) << wrong << " wrong";
}

TEST(SalonRules, ManicureStarsAreFiveLessOnePerTwoWrongNailsRoundedUp) {
    // Half the wrong nails, rounded up, is taken from five: three wrong costs two stars and leaves
    // 3. Seven and eight wrong leave 1 by the rule itself, while nine and ten would leave 0 and
    // are held at 1 by the limit.
    const int32_t expected[] = {5, 4, 4, 3, 3, 2, 2, 1, 1, 1, 1};
    for (size_t wrong = 0; wrong <= 10; ++wrong)
        EXPECT_EQ(awarded(ManicureRules::stars(wrong)), expected[wrong]) << wrong << " wrong";
}

TEST(SalonRules, TheWrongItemsOfAMakeupCopy) {
    // The look has seven values but only six items can be wrong, because the glitter flag, the
    // sixth value, belongs to the shadow, item 4. The hairstyle is item 1.
    MakeupLook wish{styleRow(21), 0xA53232, 0xF99B9D, 0xD81998, 0xF99D9D, true, true};
    struct Case {
        const char* what;
        MakeupLook made;
        std::vector<int32_t> wrong;
    } cases[] = {
        {"a true copy", wish, {}},
        {"only the hairstyle",
         {styleRow(13), 0xA53232, 0xF99B9D, 0xD81998, 0xF99D9D, true, true},
         {1}},
        {"the colour without its glitter",
         {styleRow(21), 0xA53232, 0xF99B9D, 0xD81998, 0xF99D9D, false, true},
         {4}},
        {"all six, in the order checked",
         {styleRow(13), 0xBF3A89, 0xE6B486, 0xBB2050, 0xFFA5D8, true, false},
         {2, 3, 5, 6, 4, 1}},
        {"nothing done at all", {Value(), 0, 0, 0, 0, false, false}, {2, 3, 5, 6, 4, 1}},
    };
    // The order of the numbers is checked too, not just which ones are there. In the last case
    // both the shadow's colour and its glitter differ from the wish, and 4 is still listed once.
    for (const Case& c : cases)
        EXPECT_EQ(MakeupRules::wrongItems(wish, c.made), c.wrong) << c.what;
}

TEST(SalonRules, TheBlushRowFollowsTheSkinAndAnUnknownSkinGetsTheFirst) {
    Value skin = Value::object();
    skin.set("avatar_type", "skin");
    // The palette is one text holding a list, not a list value, so it has to be parsed before a
    // skin can be looked up. A skin's position in it is its index.
    skin.set("avatar_palette", R"(["0xFAD5CB", "0xFAE1CB", "0xFABFAC", "0xCF9E81", "0x886b58"])");
    Value catalogue = Value::list();
    // The hairstyle row comes first so that the search has to pass over a row of another kind to
    // reach the skin.
    catalogue.push(styleRow(13));
    catalogue.push(skin);
    struct Case {
        Value color;
        int index;
        uint32_t firstBlush;
    } cases[] = {{"0xFAD5CB", 0, 0xF99B9D},
                 {"0xFABFAC", 2, 0xF99B9D},
                 {"0xCF9E81", 3, 0xAB8F7C},
                 {"0x886b58", 4, 0xAB8F7C},
                 // The exact text counts: another spelling or colour has no row of its own.
                 {"0x886B58", 0, 0xF99B9D},
                 {"0x123456", 0, 0xF99B9D},
                 {Value(), 0, 0xF99B9D}};
    for (const Case& c : cases) {
        int index = MakeupRules::skinIndex(c.color, catalogue);
        EXPECT_EQ(index, c.index) << c.color.asText();
        // Two steps are checked together: the colour gives an index, and the index gives a row of
        // blushes. Several indexes may share their first blush, as 0 and 2 do here, so the index
        // is compared on its own as well.
        EXPECT_EQ(MakeupRules::blushRow(index)[0], c.firstBlush) << c.color.asText();
    }
    EXPECT_EQ(MakeupRules::skinIndex("0xFAD5CB", Value::list()), 0) << "no skin row at all";
}

TEST(SalonRules, AMakeupWishOnlyHasGlitterOnAShadowThatHasIt) {
    std::vector<Value> styles = {styleRow(13), styleRow(21)};
    bool sawGlitter = false, sawLiner = false, sawNoLiner = false;
    // Each seed gives a repeatable draw, so a failure can be run again from the seed alone.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        platform::Random::global().reseed(seed);
        // The 3 is a skin index. By the test above, its row starts with 0xAB8F7C, one of the two
        // blushes accepted below.
        MakeupLook wish = MakeupRules::drawWish(styles, 3);
        EXPECT_TRUE(wish.base == 0xAB8F7C || wish.base == 0x9F636E) << "the dark skin's row";
        // The rule runs one way only: a wish with glitter needs a shadow that has it, while a wish
        // without glitter says nothing about its shadow.
        if (wish.shadowGlitter) {
            EXPECT_TRUE(MakeupRules::hasGlitter(wish.shadow)) << seed;
        }
        sawGlitter = sawGlitter || wish.shadowGlitter;
        (wish.liner ? sawLiner : sawNoLiner) = true;
    }
    // Without these flags the loop would also pass if no wish ever had glitter, since the check
    // inside it would then never run.
    EXPECT_TRUE(sawGlitter && sawLiner && sawNoLiner);
}

namespace {

// The shipped palette: thirteen wishable colours around the two dark greys, the clean-nail
// colour last.
Value palette() {
    Value list = Value::list();
    for (const char* c :
         {"0xe4002b", "0xff5fa2", "0xf15bb5", "0x9b5de5", "0x3a86ff", "0x00bbf9", "0x2ec4b6",
          "0x9bc53d", "0xffd23f", "0xff9f1c", "0xffffff", "0x1B1B1B", "0x4f4f4f", "0xf6d6c8"}) {
        Value record = Value::object();
        record.set("data", c);
        list.push(record);
    }
    return list;
}

} // namespace

TEST(SalonRules, AManicureWishNeverHoldsTheTwoDarkGreys) {
    std::vector<Value> eligible = ManicureRules::wishColors(palette());
    // Fourteen colours less the two greys leave twelve. The greys are spelled in different letter
    // case in the palette, and the loop below compares the parsed numbers.
    ASSERT_EQ(eligible.size(), 12u);
    std::vector<std::string> decorations = {"DecorCoracao", "DecorEstrela", "DecorFlor"};
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        platform::Random::global().reseed(seed);
        for (const Nail& nail : ManicureRules::drawWish(eligible, decorations)) {
            // The colour is optional, so it must be known to be there before it is read; ASSERT
            // leaves the test where EXPECT would go on to the dereference.
            ASSERT_TRUE(nail.color);
            EXPECT_NE(*nail.color, 0x1B1B1Bu);
            EXPECT_NE(*nail.color, 0x4F4F4Fu);
        }
    }
}

// random_array: one pick among the first half of the list and one among the last half; of
// an odd list the middle entry is never drawn.
TEST(SalonRules, AManicureWishTakesOneChoiceFromEachHalf) {
    std::vector<Value> colors;
    // Each colour's value is its place in the list, so a drawn colour tells which half it came
    // from: 1 to 6 the first, 8 to 13 the last, and 7 neither.
    for (uint32_t k = 1; k <= 13; ++k) {
        Value record = Value::object();
        record.set("data", int64_t(k));
        colors.push_back(record);
    }
    std::vector<std::string> decorations = {"D1", "D2", "D3", "D4", "D5"};
    std::set<uint32_t> seenColors;
    std::set<std::string> seenDecorations;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        platform::Random::global().reseed(seed);
        // Sets fold the repeats among the nails of one wish, so their sizes are the numbers of
        // different choices made.
        std::set<uint32_t> colorsOfWish;
        std::set<std::string> decorationsOfWish;
        for (const Nail& nail : ManicureRules::drawWish(colors, decorations)) {
            colorsOfWish.insert(*nail.color);
            decorationsOfWish.insert(nail.decoration);
        }
        EXPECT_EQ(colorsOfWish.count(7), 0u) << "the middle of thirteen";
        EXPECT_EQ(decorationsOfWish.count("D3"), 0u) << "the middle of five";
        // At most one colour may come from 1 to 6 and at most one from the rest. A wish with 2 and
        // 5 would make low 2 and fail, while 2 and 11 gives one of each.
        int low = 0;
        for (uint32_t c : colorsOfWish)
            low += c <= 6;
        EXPECT_LE(low, 1) << seed;
        EXPECT_LE(int(colorsOfWish.size()) - low, 1) << seed;
        EXPECT_LE(decorationsOfWish.size(), 2u) << seed;
        seenColors.insert(colorsOfWish.begin(), colorsOfWish.end());
        seenDecorations.insert(decorationsOfWish.begin(), decorationsOfWish.end());
    }
    // Every other entry is drawn some time.
    EXPECT_EQ(seenColors.size(), 12u);
    // Over all the seeds each entry but the middle one must turn up, so a draw stuck on a few
    // entries fails even though each single wish looks right.
    EXPECT_EQ(seenDecorations, (std::set<std::string>{"D1", "D2", "D4", "D5"}));
}

TEST(SalonRules, ANailIsRightOnlyWithItsColourItsDecorationAndDried) {
    std::array<Nail, 10> wish;
    for (Nail& n : wish)
        n = {0xff5fa2u, "DecorFlor", false};
    // The wish is left unfinished and the made nails are finished, yet the untouched ones count as
    // right: it is the made nail that must be dry, not one that matches the wish's flag.
    std::array<Nail, 10> made;
    for (Nail& n : made)
        n = {0xff5fa2u, "DecorFlor", true};
    made[1].finished = false;                 // decorated while wet
    made[3].decoration = "DecorEstrela";      // another decoration
    made[5].color = std::nullopt;             // cleaned with the remover
    made[8] = {0x3a86ffu, "DecorFlor", true}; // another colour
    // Array places count from 0 and the answer counts nails from 1, so the changes at 1, 3, 5 and
    // 8 come back as 2, 4, 6 and 9.
    EXPECT_EQ(ManicureRules::wrongNails(wish, made), (std::vector<int32_t>{2, 4, 6, 9}));
}
