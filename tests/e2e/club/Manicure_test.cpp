// The nail game played through the built program. In the salon a first run reads the
// friend's wish from the trace; a script made from it paints every nail, sprays it until
// it glows and decorates it (5 stars). A nail decorated while still wet is smudged and
// counts wrong, until it is painted again (in its own colour, or after the remover), dried
// and decorated. At home the nails are saved (a nail cleaned with the remover as white, an
// untouched one in the clean-nail colour), come back on the next visit, and the photo
// button stores a paid photo.
#include "SalonRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace clubrun;
using namespace salonrun;
using platform::Value;

namespace {

const std::string SALON_MANICURE = toGame("PlaceSalon", "game_manicure", "manicure");
const std::string HOUSE_MANICURE = toGame("PlaceHouse", "game_arte", "manicure");

// The palette and the decorations as the game lays them out, following their swaps: a
// choice from an unfolded panel trades places with the first slot.
struct Panels {
    std::vector<std::string> colors, decorations;

    std::string chooseColor(const std::string& color) {
        return choose(colors, color, "colorPallet", "c", {1, 2, 3, 8, 9, 10});
    }
    std::string chooseDecoration(const std::string& decoration) {
        return choose(decorations, decoration, "decorations", "d", {1, 2, 3, 10, 11, 12});
    }
    static std::string choose(std::vector<std::string>& list, const std::string& item,
                              const std::string& panel, const std::string& button,
                              const std::vector<int>& folded) {
        auto at = std::find(list.begin(), list.end(), item);
        EXPECT_NE(at, list.end()) << item;
        int slot = int(at - list.begin()) + 1;
        std::string s;
        if (std::find(folded.begin(), folded.end(), slot) == folded.end()) {
            s += "tap @" + panel + ".fold\nwait 200\n";
            std::swap(list[0], list[size_t(slot - 1)]);
        }
        return s + "tap @" + panel + "." + button + std::to_string(slot) + "\nwait 200\n";
    }
};

std::string nail(int n) {
    return "@click" + std::to_string(n);
}

// Holding the spray over a nail for a second: more than the 23 frames it takes to dry.
std::string sprayNail(int n) {
    return "press " + nail(n) + "\nwait 1000\nrelease " + nail(n) + "\nwait 100\n";
}

struct Wish {
    std::vector<std::string> colors, textures; // nail 1 first
};

class ManicureRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder.str();
        storage = memberStorage(dir);
        std::filesystem::copy(storage, dir + "/fresh", std::filesystem::copy_options::recursive);
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        Value options =
            db.prepare("SELECT type, data FROM manicure_data WHERE enabled = 'Y' ORDER BY id")
                .all();
        for (size_t i = 0; i < options.size(); ++i)
            (options.at(i).get("type").text() == "color" ? panels.colors : panels.decorations)
                .push_back(options.at(i).get("data").text());
    }
    void restore() {
        std::filesystem::remove_all(storage);
        std::filesystem::copy(dir + "/fresh", storage, std::filesystem::copy_options::recursive);
    }
    Wish readWish() {
        restore();
        testsupport::RunResult r = playText(dir, "wish.txt", SALON_MANICURE + "quit\n", storage);
        EXPECT_EQ(r.code, 0) << r.err;
        auto starts = minigame(dir, "start");
        Wish w;
        if (starts.size() != 1) {
            ADD_FAILURE() << "no start event";
            return w;
        }
        Value wish = starts[0].get("wish");
        for (size_t i = 0; i < 10; ++i) {
            w.colors.push_back(wish.get("colors").at(i).text());
            w.textures.push_back(wish.get("textures").at(i).text());
        }
        return w;
    }
    // Paints the nails with their colours, one colour at a time.
    std::string paint(const std::vector<std::string>& colors, const std::vector<int>& nails) {
        std::string s;
        std::map<std::string, std::vector<int>> byColor;
        for (int n : nails)
            byColor[colors[size_t(n - 1)]].push_back(n);
        for (auto& [color, list] : byColor) {
            s += panels.chooseColor(color);
            for (int n : list)
                s += "tap " + nail(n) + "\nwait 100\n";
        }
        return s;
    }
    std::string decorate(const std::vector<std::string>& textures, const std::vector<int>& nails) {
        std::string s;
        std::map<std::string, std::vector<int>> byDecoration;
        for (int n : nails)
            byDecoration[textures[size_t(n - 1)]].push_back(n);
        for (auto& [decoration, list] : byDecoration) {
            s += panels.chooseDecoration(decoration);
            for (int n : list)
                s += "tap " + nail(n) + "\nwait 100\n";
        }
        return s;
    }
    std::string spray(const std::vector<int>& nails) {
        std::string s = "tap @dryer\nwait 200\n";
        for (int n : nails)
            s += sprayNail(n);
        return s;
    }
    // With `back`, the result's "back" then returns to the Salon.
    Value result(const std::string& steps, bool unlock, bool back = false) {
        restore();
        std::string end =
            "screenshot done.png\ntap @confirmHand\nuntil minigame manicure within 5000\n"
            "wait 1000\n" +
            std::string(unlock ? "until window within 10000\nwait 300\ntap @btnOk\n" : "") +
            "wait 3000\nscreenshot result.png\n" +
            (back ? "tap @back\nuntil scene PlaceSalon within 8000\n" : "") + "quit\n";
        testsupport::RunResult r =
            playText(dir, "manicure.txt", SALON_MANICURE + steps + end, storage);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(events(dir, "error").empty()) << r.err;
        auto results = minigame(dir, "result");
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? Value() : results[0];
    }
    testsupport::TempFolder folder{"manicure"};
    std::string dir, storage;
    Panels panels;
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

} // namespace

TEST_F(ManicureRun, PaintedSprayedUntilTheGlowAndDecoratedToMatchEarnsFiveStars) {
    Wish wish = readWish();
    ASSERT_EQ(wish.colors.size(), 10u);
    std::string steps = paint(wish.colors, all);
    steps += spray(all);
    steps += decorate(wish.textures, all);
    Value r = result(steps, true, true);
    EXPECT_EQ(r.get("stars").asInt(), 5);
    EXPECT_EQ(events(dir, "scene").back().get("name").text(), "PlaceSalon") << "back to the Salon";
    EXPECT_EQ(wrongOf(r), std::vector<int64_t>{});
    // Every nail glowed once, with its sound.
    EXPECT_EQ(playedInGame(dir, "EffectNailDone"), 1 + 10) << "the dryer's own sound and ten nails";
}

TEST_F(ManicureRun, ANailDecoratedWhileWetCountsWrongUntilItIsDoneAgain) {
    Wish wish = readWish();
    ASSERT_EQ(wish.colors.size(), 10u);
    Panels start = panels;
    // Nail 1 is decorated before the spray: smudged, the spray leaves it wet. (The steps
    // are made in order: each choice moves the panels' slots.)
    auto wetFirst = [&] {
        std::string s = paint(wish.colors, all);
        s += decorate(wish.textures, {1});
        s += spray(all);
        s += decorate(wish.textures, {2, 3, 4, 5, 6, 7, 8, 9, 10});
        return s;
    };
    Value r = result(wetFirst(), false);
    EXPECT_EQ(wrongOf(r), std::vector<int64_t>{1});
    EXPECT_EQ(r.get("stars").asInt(), 4);

    // Cleaned with the remover, painted, dried and decorated again, it is right.
    panels = start;
    std::string again = wetFirst();
    again += "tap @cleaner\nwait 200\npress " + nail(1) + "\nwait 300\nrelease " + nail(1) +
             "\nwait 100\n";
    again += paint(wish.colors, {1});
    again += spray({1});
    again += decorate(wish.textures, {1});
    r = result(again, false);
    EXPECT_EQ(wrongOf(r), std::vector<int64_t>{});
    EXPECT_EQ(r.get("stars").asInt(), 5);

    // Or simply painted again in its own colour, dried and decorated: right as well.
    panels = start;
    std::string mended = wetFirst();
    mended += paint(wish.colors, {1});
    mended += spray({1});
    mended += decorate(wish.textures, {1});
    r = result(mended, false);
    EXPECT_EQ(wrongOf(r), std::vector<int64_t>{});
    EXPECT_EQ(r.get("stars").asInt(), 5);
}

TEST_F(ManicureRun, AtHomeTheNailsAreSavedAndComeBackAndAPhotoIsStored) {
    restore();
    // Nails 1 to 3 pink and dried, nail 2 with a heart, nail 4 taken off with the remover;
    // the others stay as they were.
    std::string steps = HOUSE_MANICURE + panels.chooseColor("0xff5fa2") +
                        "tap @click1\ntap @click2\ntap @click3\n" + "tap @click4\nwait 100\n" +
                        spray({1, 2, 3}) + panels.chooseDecoration("DecorCoracao") +
                        "tap @click2\nwait 100\ntap @cleaner\nwait 200\npress @click4\nwait 300\n"
                        "release @click4\nwait 200\nscreenshot house.png\n"
                        "tap @takePic\nwait 500\ntap @btnYes\nwait 2500\n"
                        "tap @confirmHand\nuntil scene PlaceHouse within 8000\nwait 500\nquit\n";
    testsupport::RunResult r = playText(dir, "house.txt", steps, storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    Value saved =
        Value::parseJson(rows(storage, "SELECT manicure_data FROM usermanicure WHERE user_id = 1")
                             .at(0)
                             .get("manicure_data")
                             .text());
    const int64_t pink = 0xff5fa2, white = 0xFFFFFF, clean = 0xf6d6c8;
    std::vector<int64_t> colors;
    for (size_t i = 0; i < 10; ++i)
        colors.push_back(saved.get("colors").at(i).asInt());
    EXPECT_EQ(colors, (std::vector<int64_t>{pink, pink, pink, white, clean, clean, clean, clean,
                                            clean, clean}));
    EXPECT_EQ(saved.get("textures").at(1).text(), "DecorCoracao");
    EXPECT_EQ(saved.get("textures").at(0).text(), "");
    // The photo cost five stars and lies in the album.
    Value photos = rows(storage, "SELECT COUNT(*) AS n FROM userphotos WHERE user_id = 1");
    EXPECT_EQ(photos.at(0).get("n").asInt(), 1);
    EXPECT_EQ(rows(storage, "SELECT user_stars FROM user WHERE user_id = 1")
                  .at(0)
                  .get("user_stars")
                  .asInt(),
              5);
    EXPECT_TRUE(std::filesystem::exists(storage + "/uploads/manicure/1"));

    // The next visit shows them again.
    r = playText(dir, "again.txt", HOUSE_MANICURE + "dump again.json\nscreenshot again.png\nquit\n",
                 storage);
    ASSERT_EQ(r.code, 0) << r.err;
    Value dump = Value::parseJson(testsupport::readFile(dir + "/again.json"));
    EXPECT_EQ(dump.get("playerData").get("myManicure").get("colors").at(3).asInt(), white);
    EXPECT_EQ(dump.get("playerData").get("myManicure").get("textures").at(1).text(),
              "DecorCoracao");
}
