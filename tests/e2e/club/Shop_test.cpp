// The House's dress-up shop through the built program: a purchase with its question, the
// stars counted down and the padlock gone, the item worn in a colour of its palette and
// saved, and the outfit back after a restart; then what the shop refuses (too few stars,
// a prize shoe) and how dresses and pants go together.
#include "ClubRun.h"
#include "StartingFolders.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace clubrun;
using platform::Value;

namespace {

// The windows the run opened, as "class: text".
std::vector<std::string> windowsOf(const std::string& dir) {
    std::vector<std::string> out;
    for (const Value& e : events(dir, "window"))
        out.push_back(e.get("class").text() + ": " + e.get("text").text());
    return out;
}

// The visible object of a dump by name, or none.
Value objectNamed(const Value& dump, const std::string& name) {
    Value objects = dump.get("objects");
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects.at(i).get("name").text() == name) return objects.at(i);
    return {};
}

// Whether a visible padlock lies on the named thumbnail.
bool lockedOnScreen(const Value& dump, const std::string& thumb) {
    Value t = objectNamed(dump, thumb).get("bounds");
    Value objects = dump.get("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects.at(i).get("name").text() != "lock") continue;
        Value b = objects.at(i).get("bounds");
        double cx = b.get("x").asNumber() + b.get("width").asNumber() / 2;
        double cy = b.get("y").asNumber() + b.get("height").asNumber() / 2;
        if (cx > t.get("x").asNumber() && cx < t.get("x").asNumber() + t.get("width").asNumber() &&
            cy > t.get("y").asNumber() && cy < t.get("y").asNumber() + t.get("height").asNumber())
            return true;
    }
    return false;
}

// The one number a query answers.
int64_t number(const std::string& storage, const std::string& sql) {
    return rows(storage, sql).at(0).get("n").asInt();
}

int64_t starsIn(const std::string& storage) {
    return number(storage, "SELECT user_stars AS n FROM user WHERE user_id = 1");
}

// How many rows the player has for the item.
int64_t itemRows(const std::string& storage, int item) {
    return number(storage, "SELECT count(*) AS n FROM useritens WHERE user_id = 1 AND item_id = " +
                               std::to_string(item));
}

TEST(ClubShop, ABoughtBlouseIsPaidWornInItsColourSavedAndBackAfterARestart) {
    TempFolder folder("club_shop");
    std::string dir = folder.str(), storage = dir + "/storage";
    prepareMember(dir, storage, 25);
    RunResult r = play(dir, "shop.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    std::vector<std::string> windows = windowsOf(dir);
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(windows[0],
              "WindowConfirm: Você gostaria de comprar o item Blusa de Babado por 10 estrelinhas?");
    EXPECT_EQ(windows[1], "WindowMessage: Compra efetuada com sucesso.");

    Value shop = Value::parseJson(readFile(dir + "/shop.json"));
    EXPECT_EQ(shop.get("state").text(), "DressupGameState");
    EXPECT_TRUE(lockedOnScreen(shop, "thumbShi3"));
    EXPECT_FALSE(lockedOnScreen(shop, "thumbShi1")) << "an owned shirt shows a padlock";
    // Paid once, in the database and in the record, and the padlock is gone.
    Value bought = Value::parseJson(readFile(dir + "/bought.json"));
    EXPECT_FALSE(lockedOnScreen(bought, "thumbShi3"));
    EXPECT_EQ(bought.get("playerData").get("userData").get("user_stars").asInt(), 15);
    EXPECT_EQ(starsIn(storage), 15);
    EXPECT_EQ(itemRows(storage, 12), 1);

    // Saved in the first colour of its palette, and back in the House.
    Value house = Value::parseJson(readFile(dir + "/house.json"));
    EXPECT_EQ(house.get("state").text(), "WorldMapGameState");
    Value shirt = house.get("playerData").get("myItens").get("shi");
    EXPECT_EQ(shirt.get("item_alias").text(), "C_camisa");
    EXPECT_EQ(shirt.get("color").text(), "0xff5fa2");
    Value row = rows(storage, "SELECT equiped, color FROM useritens WHERE user_id = 1 AND "
                              "item_id = 12")
                    .at(0);
    EXPECT_EQ(row.get("equiped").asInt(), 1);
    EXPECT_EQ(row.get("color").text(), "0xff5fa2");

    // A new start shows the outfit on the map.
    RunResult again = play(dir, "outfit_again.txt", storage);
    ASSERT_EQ(again.code, 0) << again.err;
    Value map = Value::parseJson(readFile(dir + "/map.json"));
    EXPECT_EQ(map.get("playerData").get("myItens").get("shi").get("item_alias").text(), "C_camisa");
    EXPECT_EQ(map.get("playerData").get("myItens").get("shi").get("color").text(), "0xff5fa2");
}

TEST(ClubShop, TooFewStarsAPrizeShoeAndADressWithPants) {
    TempFolder folder("club_shop_limits");
    std::string dir = folder.str(), storage = dir + "/storage";
    prepareMember(dir, storage, 16);
    RunResult r = play(dir, "shop_limits.txt", storage);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(events(dir, "error").empty()) << r.err;

    EXPECT_EQ(windowsOf(dir),
              (std::vector<std::string>{
                  "WindowConfirm: Você gostaria de comprar o item Vestido Florido por 16 "
                  "estrelinhas?",
                  "WindowMessage: Compra efetuada com sucesso.",
                  "WindowConfirm: Você gostaria de comprar o item Vestido de Festa por 30 "
                  "estrelinhas?",
                  "WindowMessageError: Estrelas insuficientes para comprar Vestido de Festa",
                  "WindowMessage: Para liberar esse item você precisa juntar 1.250 pontinhos.",
              }));
    // Exactly the stars bought the dress; the dear one changed nothing.
    EXPECT_EQ(starsIn(storage), 0);
    EXPECT_EQ(itemRows(storage, 16), 0);
    // Pants over the dress brought the first shirt back: that is what was saved.
    Value worn = rows(storage, "SELECT item_id, equiped FROM useritens WHERE user_id = 1 AND "
                               "equiped = 1 ORDER BY item_id");
    std::vector<int64_t> ids;
    for (size_t i = 0; i < worn.size(); ++i)
        ids.push_back(worn.at(i).get("item_id").asInt());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 10), ids.end()) << worn.toJson();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 21), ids.end()) << worn.toJson();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 15), ids.end()) << worn.toJson();
}

} // namespace
