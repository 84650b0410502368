// The character library against the club's own content rows: every avatar part and item
// of the database scripts has its art under the class names the character view builds,
// every prize shoe has its gift picture, and the pose and eye clips are shaped as the view
// needs them (empty slots, a lash clip with one frame per size).
#include "game/contracts/CharacterContract.h"

#include "platform/display/Clip.h"
#include "platform/library/AssetLibrary.h"
#include "platform/library/ClassSpace.h"
#include "platform/sql/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;
namespace ch = game::character;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The content database as the shipped file is made: every script of data/ in name order.
struct Catalogue {
    std::vector<ch::CatalogueRow> avatars, items;
    std::vector<std::string> prizeShoes;
};

Catalogue readCatalogue() {
    Database db(":memory:");
    std::vector<fs::path> scripts;
    for (const auto& e : fs::directory_iterator(fs::path(PIRULANDA_SOURCE_DIR) / "data")) {
        if (e.path().extension() == ".sql") scripts.push_back(e.path());
    }
    std::sort(scripts.begin(), scripts.end());
    for (const auto& s : scripts)
        db.exec(readText(s));
    Catalogue c;
    auto rows = [&](const char* sql, std::vector<ch::CatalogueRow>& out) {
        Statement st = db.prepare(sql);
        while (st.step()) {
            Value r = st.row();
            out.push_back({r["type"].asText(), r["alias"].asText()});
        }
    };
    rows("SELECT avatar_type AS type, avatar_alias AS alias FROM avatar ORDER BY avatar_id",
         c.avatars);
    rows("SELECT item_type AS type, item_alias AS alias FROM item ORDER BY item_id", c.items);
    Statement st =
        db.prepare("SELECT achievement_desc AS alias FROM achievements "
                   "WHERE achievement_title = 'AchievementPoints' ORDER BY achievement_id");
    while (st.step())
        c.prizeShoes.push_back(st.row()["alias"].asText());
    return c;
}

class CharacterLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        library = AssetLibrary::loadFile(
            (fs::path(PIRULANDA_SOURCE_DIR) / "assets" / "character.json").string());
        space->addLibrary(library);
    }
    DisplayObjectPtr find(DisplayObjectPtr from, const std::string& path) {
        std::stringstream parts(path);
        std::string name;
        while (from && std::getline(parts, name, '.')) {
            auto* c = dynamic_cast<Container*>(from.get());
            from = c ? c->getChildByName(name) : nullptr;
        }
        return from;
    }
    AssetLibraryPtr library;
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>();
};

} // namespace

TEST_F(CharacterLibrary, EveryCataloguePartAndItemHasItsArt) {
    Catalogue c = readCatalogue();
    ASSERT_FALSE(c.avatars.empty());
    ASSERT_FALSE(c.items.empty());
    ASSERT_FALSE(c.prizeShoes.empty());
    for (const auto& fault :
         checkContract(ch::catalogueContract(c.avatars, c.items, c.prizeShoes), {library})) {
        ADD_FAILURE() << fault;
    }
}

// The view empties a slot before it fills it: art drawn into a slot would vanish.
TEST_F(CharacterLibrary, PoseSlotsAreEmpty) {
    const char* slots[] = {ch::EYES_SLOT,       ch::NOSE_SLOT,        ch::MOUTH_SLOT,
                           ch::LINER_SLOT,      ch::BLUSH_RIGHT_SLOT, ch::BLUSH_LEFT_SLOT,
                           ch::HAIR_FRONT_SLOT, ch::HAIR_BACK_SLOT,   ch::SHIRT_SLOT,
                           ch::PANTS_SLOT,      ch::SHOE_RIGHT_SLOT,  ch::SHOE_LEFT_SLOT,
                           ch::ACCESSORY_SLOT};
    for (const char* pose : ch::ALL_POSES) {
        auto clip = space->create(pose);
        for (const char* slot : slots) {
            auto* c = dynamic_cast<Container*>(find(clip, slot).get());
            ASSERT_NE(c, nullptr) << pose << ": " << slot;
            EXPECT_EQ(c->numChildren(), 0) << pose << ": " << slot;
        }
    }
}

TEST_F(CharacterLibrary, EveryEyeHoldsALashClipWithOneFramePerSize) {
    for (const auto& row : readCatalogue().avatars) {
        if (row.type != "eyes") continue;
        auto eyes = space->create(ch::eyesClass(row.alias));
        for (const char* lashes : {ch::RIGHT_LASHES, ch::LEFT_LASHES}) {
            auto* holder = dynamic_cast<Container*>(find(eyes, lashes).get());
            ASSERT_NE(holder, nullptr) << row.alias << ": " << lashes;
            ASSERT_EQ(holder->numChildren(), 1) << row.alias << ": " << lashes;
            auto lash = std::dynamic_pointer_cast<Clip>(holder->getChildAt(0));
            ASSERT_NE(lash, nullptr) << row.alias << ": " << lashes;
            EXPECT_GE(lash->totalFrames(), ch::LASH_SIZES) << row.alias;
            auto* glitter = dynamic_cast<Container*>(
                find(eyes, std::string(ch::RIGHT_EYE) + "." + ch::GLITTER_SLOT).get());
            ASSERT_NE(glitter, nullptr);
            EXPECT_EQ(glitter->numChildren(), 0) << row.alias;
        }
    }
}
