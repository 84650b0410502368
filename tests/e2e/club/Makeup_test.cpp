// The makeup game played through the built program. In the salon a first run reads the
// friend's wish from the trace; scripts made from it then copy it item by item (5 stars),
// miss only the hairstyle (4), miss all six items (1) or leave out the glitter of a
// glitter wish (item 4 wrong). Strokes before a colour is picked and a lipstick stroke
// beside the mouth change nothing: only the five real strokes make the makeup sound. At
// home the makeup and the hairstyle are saved, shown again after a restart, photographed
// into the album, and a clean face saves zeros.
#include "SalonRun.h"
#include "support/TempFolder.h"
#include "support/Xvfb.h"

#include "game/Maquiagem/MakeupRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace clubrun;
using namespace salonrun;
using game::MakeupLook;
using game::MakeupRules;
using platform::Value;

namespace {

const std::string SALON_MAKEUP = toGame("PlaceSalon", "game_maquiagem", "makeup");

uint32_t colorOf(const Value& text) {
    return uint32_t(std::stoul(text.text().substr(2), nullptr, 16));
}

struct Wish {
    MakeupLook look;
    std::string styleAlias;
};

template <size_t N> int slotOf(const std::array<uint32_t, N>& list, uint32_t color) {
    auto at = std::find(list.begin(), list.end(), color);
    EXPECT_NE(at, list.end()) << std::hex << color;
    return int(at - list.begin()) + 1;
}

template <size_t N> uint32_t another(const std::array<uint32_t, N>& list, uint32_t color) {
    return list[size_t(slotOf(list, color)) % N];
}

// The hairstyles in the order the strip shows them: the catalogue's hair rows.
std::vector<Value> hairRows(const Value& dump) {
    std::vector<Value> out;
    Value all = dump.get("playerData").get("allAvatars");
    for (size_t i = 0; i < all.size(); ++i)
        if (all.at(i).get("avatar_type").text() == "hair") out.push_back(all.at(i));
    return out;
}

// The steps that put a look on the friend: the hairstyle and the strand first (they zoom
// out), then the face, each colour stroked over its part.
std::string makeUp(const MakeupLook& look, const std::vector<Value>& styles, bool falseStrokes) {
    std::string s;
    size_t k = 0;
    while (k < styles.size() &&
           styles[k].get("avatar_id").asInt() != look.style.get("avatar_id").asInt())
        ++k;
    s += "tap @style\nwait 200\n";
    for (size_t scroll = 5; scroll < k; ++scroll)
        s += "tap @proxCabelo\nwait 100\n";
    s += "tap @quadradosCabelo." + styles[k].get("avatar_alias").text() + "\nwait 200\n";
    auto stroke = [&](const char* tool, int slot, const char* drag, const char* before) {
        s += std::string("tap @") + tool + "\nwait 200\n";
        if (falseStrokes && before) s += std::string("drag ") + before + " 400\n";
        s += "tap @colorPallet.c" + std::to_string(slot) + "\nwait 200\n";
        s += std::string("drag ") + drag + " 400\nwait 200\n";
    };
    stroke("hair", slotOf(MakeupRules::colorsHair, look.hair), "380 140 380 200", nullptr);
    const auto& row = look.base == 0xF99B9D || look.base == 0xE6B486 ? MakeupRules::colorsBlush[0]
                                                                     : MakeupRules::colorsBlush[3];
    stroke("base", slotOf(row, look.base), "262 370 296 370", "262 370 296 370");
    stroke("lipstick", slotOf(MakeupRules::colorsLipstick, look.lipstick), "350 400 410 400",
           "350 530 410 530");
    int shadowSlot = look.shadowGlitter ? int(MakeupRules::colorsShadow.size()) +
                                              slotOf(MakeupRules::withGlitter, look.shadow)
                                        : slotOf(MakeupRules::colorsShadow, look.shadow);
    stroke("shadow", shadowSlot, "300 304 460 304", "300 304 460 304");
    if (look.liner) s += "tap @liner\nwait 200\n";
    return s;
}

// The first points of a new member win a pair of shoes: `unlock` closes that window, which
// opens after the last star.
// With `again`, the result's "next" then starts a new salon game.
std::string confirm(bool unlock = false, bool again = false) {
    return std::string("screenshot made.png\n"
                       "tap @confirm\n"
                       "until minigame makeup within 5000\n"
                       "wait 1000\n") +
           (unlock ? "until window within 10000\nwait 300\ntap @btnOk\n" : "") +
           "wait 6000\nscreenshot result.png\n" +
           (again ? "tap @next\nuntil state MakeupGameState within 8000\nwait 2500\nscreenshot "
                    "again.png\n"
                  : "") +
           "quit\n";
}

class SalonMakeup : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder.str();
        storage = memberStorage(dir);
        std::filesystem::copy(storage, dir + "/fresh", std::filesystem::copy_options::recursive);
    }
    // The friend's wish at this seed, read from a run that stops when the game starts.
    Wish readWish(int seed = 7) {
        restore();
        testsupport::RunResult r =
            playText(dir, "wish.txt", SALON_MAKEUP + "dump start.json\nquit\n", storage, seed);
        EXPECT_EQ(r.code, 0) << r.err;
        auto starts = minigame(dir, "start");
        EXPECT_EQ(starts.size(), 1u);
        Value w = starts.empty() ? Value() : starts[0].get("wish");
        dump = Value::parseJson(testsupport::readFile(dir + "/start.json"));
        styles = hairRows(dump);
        Wish wish;
        for (const Value& row : styles)
            if (row.get("avatar_id").asInt() == w.get("style").asInt()) wish.look.style = row;
        wish.styleAlias = wish.look.style.get("avatar_alias").asText();
        wish.look.hair = colorOf(w.get("strand"));
        wish.look.base = colorOf(w.get("base"));
        wish.look.lipstick = colorOf(w.get("lipstick"));
        wish.look.shadow = colorOf(w.get("shadow"));
        wish.look.shadowGlitter = w.get("shadowGlitter").asBool();
        wish.look.liner = w.get("liner").asBool();
        return wish;
    }
    // Plays the look and returns the result event.
    Value play(const MakeupLook& look, bool falseStrokes = false, int seed = 7, bool unlock = false,
               bool again = false) {
        restore();
        testsupport::RunResult r =
            playText(dir, "makeup.txt",
                     SALON_MAKEUP + makeUp(look, styles, falseStrokes) + confirm(unlock, again),
                     storage, seed);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(events(dir, "error").empty()) << r.err;
        auto results = minigame(dir, "result");
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? Value() : results[0];
    }
    void restore() {
        std::filesystem::remove_all(storage);
        std::filesystem::copy(dir + "/fresh", storage, std::filesystem::copy_options::recursive);
    }
    testsupport::TempFolder folder{"salon_makeup"};
    std::string dir, storage;
    Value dump;
    std::vector<Value> styles;
};

} // namespace

TEST_F(SalonMakeup, ACopyItemByItemEarnsFiveStarsAndFalseStrokesChangeNothing) {
    Wish wish = readWish();
    ASSERT_FALSE(wish.look.style.isNone());
    Value result = play(wish.look, true, 7, true, true);
    EXPECT_EQ(result.get("stars").asInt(), 5);
    EXPECT_EQ(wrongOf(result), std::vector<int64_t>{});
    // The hairstyle, the strand, the blush, the lipstick and the shadow: one sound each. The
    // strokes before a colour was picked and the lipstick beside the mouth made none.
    EXPECT_EQ(playedInGame(dir, "EffectMakeup"), 5);
    // The stars are the player's now, five points each.
    Value row = rows(storage, "SELECT user_stars, user_points FROM user WHERE user_id = 1").at(0);
    EXPECT_EQ(row.get("user_stars").asInt(), 15);
    EXPECT_EQ(row.get("user_points").asInt(), 25);
    // "next": another salon game, with a new wish.
    auto starts = minigame(dir, "start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1].get("wish").isObject());
}

TEST_F(SalonMakeup, OnlyTheHairstyleWrongEarnsFourAndAllSixWrongOne) {
    Wish wish = readWish();
    MakeupLook look = wish.look;
    size_t k = 0;
    while (styles[k].get("avatar_id").asInt() != look.style.get("avatar_id").asInt())
        ++k;
    look.style = styles[(k + 1) % styles.size()];
    Value result = play(look);
    EXPECT_EQ(result.get("stars").asInt(), 4);
    EXPECT_EQ(wrongOf(result), std::vector<int64_t>{1});

    look.hair = another(MakeupRules::colorsHair, look.hair);
    const auto& row = look.base == 0xF99B9D || look.base == 0xE6B486 ? MakeupRules::colorsBlush[0]
                                                                     : MakeupRules::colorsBlush[3];
    look.base = another(row, look.base);
    look.lipstick = another(MakeupRules::colorsLipstick, look.lipstick);
    look.shadow = another(MakeupRules::colorsShadow, look.shadow);
    look.shadowGlitter = false;
    look.liner = !look.liner;
    result = play(look);
    EXPECT_EQ(result.get("stars").asInt(), 1);
    EXPECT_EQ(wrongOf(result), (std::vector<int64_t>{2, 3, 5, 6, 4, 1}));
}

TEST_F(SalonMakeup, AGlitterWishWithoutTheGlitterCountsTheShadowWrong) {
    // A seed whose friend wishes for glitter. The one found last (13, the first from 7) is
    // read first, so that the search costs one run of the program while the wishes stay as
    // they are; the others follow if they change.
    const int found = 13;
    std::vector<int> seeds{found};
    for (int s = 7; s < 40; ++s)
        if (s != found) seeds.push_back(s);
    int seed = found;
    Wish wish;
    for (int s : seeds) {
        wish = readWish(s);
        seed = s;
        if (wish.look.shadowGlitter) break;
    }
    ASSERT_TRUE(wish.look.shadowGlitter) << "no glitter wish among the seeds tried";
    MakeupLook look = wish.look;
    look.shadowGlitter = false;
    Value result = play(look, false, seed);
    EXPECT_EQ(wrongOf(result), std::vector<int64_t>{4});
    EXPECT_EQ(result.get("stars").asInt(), 4);
}

namespace {

const std::string HOUSE_MAKEUP = toGame("PlaceHouse", "game_beleza", "makeup");

Value savedMakeup(const std::string& storage) {
    Value found = rows(storage, "SELECT usermakeup_data FROM usermakeup WHERE user_id = 1");
    EXPECT_EQ(found.size(), 1u) << "one makeup row";
    return found.size() ? Value::parseJson(found.at(0).get("usermakeup_data").text()) : Value();
}

int64_t hairOf(const std::string& storage) {
    return rows(storage,
                "SELECT u.avatar_id FROM useravatar u JOIN avatar a ON a.avatar_id = u.avatar_id "
                "WHERE u.user_id = 1 AND a.avatar_type = 'hair'")
        .at(0)
        .get("avatar_id")
        .asInt();
}

} // namespace

TEST(HouseMakeup, TheMakeupAndHairstyleAreSavedShownAfterARestartPhotographedAndCleanedToZeros) {
    testsupport::TempFolder folder("house_makeup");
    std::string dir = folder.str();
    std::string storage = memberStorage(dir);
    // Blush, a lilac strand and eyeliner on the child's own face, the hairstyle C, a photo.
    std::string made =
        HOUSE_MAKEUP +
        "tap @style\nwait 200\ntap @quadradosCabelo.C_penteado\nwait 200\n"
        "tap @hair\nwait 200\ntap @colorPallet.c3\nwait 200\ndrag 380 140 380 200 400\n"
        "tap @base\nwait 200\ntap @colorPallet.c1\nwait 200\ndrag 262 370 296 370 400\n"
        "tap @liner\nwait 200\nmove 380 330\nwait 200\nscreenshot house_made.png\n"
        "tap @saveAlbum\nwait 500\ntap @btnYes\nwait 2500\n"
        "tap @confirm\nuntil scene PlaceHouse within 8000\nwait 500\nquit\n";
    testsupport::RunResult r = playText(dir, "made.txt", made, storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;
    EXPECT_TRUE(minigame(dir, "result").empty()) << "no score at home";
    Value saved = savedMakeup(storage);
    EXPECT_EQ(saved.get("base").asInt(), 0xF99B9D);
    EXPECT_EQ(saved.get("strand").asInt(), 0x7A5AA3);
    EXPECT_EQ(saved.get("lipstick").asInt(), 0);
    EXPECT_TRUE(saved.get("liner").asBool());
    EXPECT_FALSE(saved.get("shadowGlitter").asBool());
    EXPECT_EQ(hairOf(storage), 22) << "C_penteado";
    // The photo: five stars, a row tagged with the game and its file.
    Value photo = rows(storage, "SELECT userPhotos_game FROM userphotos WHERE user_id = 1");
    ASSERT_EQ(photo.size(), 1u);
    EXPECT_EQ(photo.at(0).get("userPhotos_game").text(), "makeup");
    EXPECT_TRUE(std::filesystem::exists(storage + "/uploads/makeup/1"));
    EXPECT_EQ(rows(storage, "SELECT user_stars FROM user WHERE user_id = 1")
                  .at(0)
                  .get("user_stars")
                  .asInt(),
              5);

    // A new start: the map shows the child with her makeup.
    r = playText(dir, "restart.txt",
                 toPlace("PlaceHouse") + "dump house.json\nscreenshot house_map.png\nquit\n",
                 storage);
    ASSERT_EQ(r.code, 0) << r.err;
    Value data = Value::parseJson(testsupport::readFile(dir + "/house.json")).get("playerData");
    EXPECT_EQ(data.get("myMakeup").get("base").asInt(), 0xF99B9D);
    EXPECT_EQ(data.get("myAvatar").get("hair").get("avatar_alias").text(), "C_penteado");

    // A clean face saves no colours, no glitter and no eyeliner, and keeps the hairstyle.
    r = playText(
        dir, "clean.txt",
        HOUSE_MAKEUP +
            "tap @cleanFace\nwait 300\ntap @confirm\nuntil scene PlaceHouse within 8000\nquit\n",
        storage);
    ASSERT_EQ(r.code, 0) << r.err;
    saved = savedMakeup(storage);
    for (const char* colour : {"base", "strand", "lipstick", "shadow"})
        EXPECT_EQ(saved.get(colour).asInt(), 0) << colour;
    EXPECT_FALSE(saved.get("liner").asBool());
    EXPECT_FALSE(saved.get("shadowGlitter").asBool());
    EXPECT_EQ(hairOf(storage), 22) << "the hairstyle stays";
}

// At the Salon's stage of the tutorial each game explains itself on the first visit.
TEST(SalonTutorial, EachSalonGameShowsItsTwoHintsOnTheFirstVisit) {
    testsupport::TempFolder folder("salon_tutorial");
    std::string dir = folder.str();
    std::string storage = memberStorage(dir);
    platform::Database(storage + "/pirulanda.db")
        .exec("UPDATE usertutorial SET tutorial_stage = 1");
    // The salon's welcome bubble lies over the middle of the manicure table: the child
    // presses the shelf of polishes above it.
    struct Case {
        const char *spot, *game, *first, *second;
    } cases[] = {
        {"@game_maquiagem", "makeup",
         "O seu objetivo é pentear, pintar e maquiar a amiguinha conforme ela está imaginando.",
         "Quando mais parecido, mais estrelinhas você ganha. Dica: atenção para a cor do blush."},
        {"230 280", "manicure",
         "O seu objetivo é pintar as unhas da amiguinha conforme ela está imaginando.",
         "Quando mais parecido, mais estrelinhas você ganha. Dica, não esqueça de aplicar o spray "
         "secante antes de decorar as unhas."},
    };
    for (const Case& c : cases) {
        // The salon's own welcome box comes first; the game is entered past it.
        std::string script = toPlace("PlaceSalon") + "tap " + c.spot + "\nuntil minigame " +
                             c.game + " within 8000\nwait 1000\ntap @btnOk\nwait 500\nquit\n";
        std::filesystem::copy(storage, dir + "/" + c.game,
                              std::filesystem::copy_options::recursive);
        testsupport::RunResult r =
            playText(dir, std::string(c.game) + ".txt", script, dir + "/" + c.game);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> hints;
        for (const Value& w : events(dir, "window"))
            if (w.get("title").text() == "Tutorial") hints.push_back(w.get("text").text());
        EXPECT_EQ(hints, (std::vector<std::string>{c.first, c.second})) << c.game;
    }
}

// In a real window the tool's cursor stands in for the system pointer over the mirror,
// and the pointer comes back beside it.
TEST(HouseMakeupRealWindow, TheSystemPointerHidesOverTheMirrorOnly) {
    if (!testsupport::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    testsupport::Xvfb xvfb;
    ASSERT_TRUE(xvfb.ok()) << xvfb.problem();
    testsupport::TempFolder folder("makeup_window");
    std::string dir = folder.str();
    std::string storage = memberStorage(dir);
    std::ofstream(dir + "/window.txt") << HOUSE_MAKEUP
                                       << "tap @base\nwait 300\nmove 380 330\nwait 500\nscreenshot "
                                          "over.png\nmove 880 160\nwait 500\nquit\n";
    testsupport::RunResult r =
        testsupport::runProgram(dir,
                                "--window 1088x680 --script '" + dir + "/window.txt' --storage '" +
                                    storage + "' --log debug.log",
                                "DISPLAY=" + xvfb.display() + " SDL_VIDEODRIVER=x11");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string log = testsupport::readFile(dir + "/debug.log");
    size_t hidden = log.find("Ponteiro do sistema oculto.");
    ASSERT_NE(hidden, std::string::npos) << log;
    EXPECT_NE(log.find("Ponteiro do sistema visível.", hidden), std::string::npos) << log;
}
