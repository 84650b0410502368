// The nail and makeup libraries against the club's content and the games' needs: every
// decoration row of the database has its clip, a pair of hands has its ten nails apart
// (no two press areas overlap, so one stroke over a nail never paints its neighbour), and
// every control a child presses is at least 50 stage units wide.
#include "game/contracts/MakeupContract.h"
#include "game/contracts/ManicureContract.h"

#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/library/AssetLibrary.h"
#include "platform/library/ClassSpace.h"
#include "platform/sql/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;
namespace fs = std::filesystem;
namespace mc = game::manicure;
namespace mk = game::makeup;

namespace {

// The bytes are taken unchanged, without line-end conversion. A file that cannot be opened gives
// an empty string, not an error.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a throwaway database in memory from the .sql scripts and returns the data text of each
// decoration row in id order, so the test follows the content scripts and not a list of its own.
std::vector<std::string> decorationRows() {
    Database db(":memory:");
    std::vector<fs::path> scripts;
    for (const auto& e : fs::directory_iterator(fs::path(PIRULANDA_SOURCE_DIR) / "data"))
        if (e.path().extension() == ".sql") scripts.push_back(e.path());
    // Scripts run in name order, because a statement can only use tables that an earlier one has
    // created.
    std::sort(scripts.begin(), scripts.end());
    for (const auto& s : scripts)
        db.exec(readText(s));
    std::vector<std::string> out;
    Statement st =
        db.prepare("SELECT data FROM manicure_data WHERE type = 'decoration' ORDER BY id");
    while (st.step())
        out.push_back(st.row()["data"].asText());
    return out;
}

// Holds both libraries in two forms: the list, which contract checks take, and the class space,
// which creates the windows. The test framework builds a new fixture for each test, so nothing
// carries over between them.
class SalonLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"nailartLibrary.json", "makeupLibrary.json"}) {
            auto lib =
                AssetLibrary::loadFile((fs::path(PIRULANDA_SOURCE_DIR) / "assets" / name).string());
            libraries.push_back(lib);
            space->addLibrary(lib);
        }
    }
    // Walks a dotted path one name at a time: "a.b" looks up a in the start object, then b in a.
    // The result is null as soon as a name is missing or a parent is no container; an empty path
    // returns the start object itself.
    DisplayObjectPtr find(DisplayObjectPtr from, const std::string& path) {
        std::stringstream parts(path);
        std::string name;
        while (from && std::getline(parts, name, '.')) {
            auto* c = dynamic_cast<Container*>(from.get());
            from = c ? c->getChildByName(name) : nullptr;
        }
        return from;
    }
    std::vector<AssetLibraryPtr> libraries;
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>();
};

} // namespace

TEST_F(SalonLibraries, EveryDecorationOfTheCatalogueHasItsClip) {
    std::vector<std::string> rows = decorationRows();
    // Guards against an empty query result, with which the contract would have no decoration rows
    // to check.
    ASSERT_GE(rows.size(), 2u);
    for (const auto& fault : checkContract(mc::contract(rows), libraries))
        ADD_FAILURE() << fault;
}

TEST_F(SalonLibraries, TheTenNailPressAreasOfAHandDoNotOverlap) {
    auto window = space->create(mc::WINDOW);
    auto hand = find(window, mc::WORKING);
    ASSERT_TRUE(hand);
    std::vector<Rect> areas;
    // Nails are numbered from 1, while the areas list starts at 0; the messages below add 1 to get
    // back to the nail's number.
    for (int n = 1; n <= mc::NAILS; ++n) {
        auto click = find(hand, mc::numbered(mc::CLICK, n));
        ASSERT_TRUE(click) << n;
        // Each box is measured in the window's coordinates, so that boxes of differently placed or
        // rotated nails can be compared and their widths are in window units.
        areas.push_back(click->getBounds(window.get()));
        EXPECT_GE(areas.back().width, 50) << "nail " << n;
    }
    // Nail 1 is the leftmost, nail 10 the rightmost.
    EXPECT_LT(areas.front().x, areas.back().x);
    for (size_t a = 0; a < areas.size(); ++a) {
        for (size_t b = a + 1; b < areas.size(); ++b) {
            // The boxes of rotated areas may touch at their corners; each middle stays
            // outside every other box.
            Point ca{areas[a].x + areas[a].width / 2, areas[a].y + areas[a].height / 2};
            EXPECT_FALSE(areas[b].contains(ca)) << "nails " << a + 1 << " and " << b + 1;
        }
    }
}

// Each case names a window, the frame to show and the dotted paths of its controls, so a new
// control is covered by adding its path to the list.
TEST_F(SalonLibraries, EveryControlIsAtLeastFiftyUnitsWide) {
    struct Case {
        const char* window;
        int frame;
        std::vector<std::string> controls;
    } cases[] = {
        {mk::WINDOW,
         mk::FRAME_HOUSE,
         {mk::BTN_STYLE, mk::BTN_HAIR, mk::BTN_BASE, mk::BTN_LIPSTICK, mk::BTN_SHADOW,
          mk::BTN_LINER, mk::BTN_CONFIRM, mk::BTN_CLEAN_FACE, mk::BTN_BACK, mk::BTN_SAVE_ALBUM,
          std::string(mk::STYLE_SELECTOR) + "." + mk::STYLE_PREVIOUS,
          std::string(mk::STYLE_SELECTOR) + "." + mk::STYLE_NEXT, std::string(mk::PALETTE) + ".c1",
          std::string(mk::PALETTE) + ".c18"}},
        {mc::WINDOW,
         mc::FRAME_HOUSE,
         {mc::BTN_DRYER, mc::BTN_CLEANER, mc::BTN_CONFIRM, mc::BTN_BACK, mc::BTN_PHOTO,
          std::string(mc::PALETTE) + ".c1", std::string(mc::PALETTE) + "." + mc::FOLD,
          std::string(mc::DECORATIONS) + ".d1", std::string(mc::DECORATIONS) + "." + mc::FOLD}},
    };
    for (const Case& c : cases) {
        auto window = std::dynamic_pointer_cast<Clip>(space->create(c.window));
        ASSERT_TRUE(window);
        // The frame is set before the lookup because the children of a clip can differ from frame
        // to frame.
        window->gotoAndStop(c.frame);
        for (const std::string& name : c.controls) {
            auto control = find(window, name);
            ASSERT_TRUE(control) << c.window << ": " << name;
            Rect b = control->getBounds(window.get());
            // The smaller side decides, so a control of 120 by 40 fails although it is wide
            // enough.
            EXPECT_GE(std::min(b.width, b.height), 50) << c.window << ": " << name;
        }
    }
}
