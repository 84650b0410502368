// Every library of the application loads without a fault, is up to date with its source
// in tools/libraries, and provides what every screen's code asks of it.
#include "game/contracts/Contracts.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Collects the .json files directly under assets and loads each one. A library that throws is
// reported as a test failure and left out, so the caller still gets the others and can check them.
std::vector<AssetLibraryPtr> loadAll() {
    std::vector<AssetLibraryPtr> libs;
    fs::path assets = fs::path(PIRULANDA_SOURCE_DIR) / "assets";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(assets)) {
        if (e.path().extension() == ".json") files.push_back(e.path());
    }
    // A directory iterator promises no order. Sorting the paths makes the libraries, and so the
    // failure messages, come in the same order on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        try {
            libs.push_back(AssetLibrary::loadFile(f.string()));
        } catch (const std::exception& e) {
            // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
            // recorded here and the loop goes on to the next file.
            ADD_FAILURE() << e.what();
        }
    }
    return libs;
}

} // namespace

TEST(Libraries, EveryLibraryLoadsAndMakesEveryClass) {
    auto libs = loadAll();
    ASSERT_FALSE(libs.empty());
    auto space = std::make_shared<ClassSpace>();
    // Every library joins the shared space before the first class is made, so no creation runs
    // while a later library is still absent.
    for (const auto& l : libs)
        space->addLibrary(l);
    for (const auto& l : libs) {
        for (const auto& name : l->classNames()) {
            // A name with a sound path stands for a sound, not for something to put on the stage,
            // so it is not created here.
            if (!l->soundPath(name).empty()) continue;
            try {
                EXPECT_TRUE(space->create(name)) << l->key() << ": " << name;
            } catch (const std::exception& e) {
                ADD_FAILURE() << l->key() << ": " << name << ": " << e.what();
            }
        }
    }
}

TEST(Libraries, GeneratedLibrariesMatchTheirSources) {
    std::string cmd =
        "python3 " + std::string(PIRULANDA_SOURCE_DIR) + "/tools/build-libraries --check";
    // Any non-zero status fails the test, which includes a machine where python3 cannot be
    // started.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run tools/build-libraries and commit the result";
}

TEST(Libraries, EveryScreenContractHolds) {
    auto libs = loadAll();
    for (const auto& contract : game::allContracts()) {
        for (const auto& fault : checkContract(contract, libs))
            ADD_FAILURE() << fault;
    }
}

TEST(Libraries, ContractFaultsNameLibraryClassAndChild) {
    // The clip has three frames: panel is there on frame 1 only, later on frames 2 and 3, and the
    // label open is on frame 2. So "open:later" is satisfied and must yield no fault, while panel
    // has no child button.
    auto lib = AssetLibrary::fromText("t.json", R"({"library": "assets/t", "classes": {
        "Win": {"type": "clip", "frames": 3, "labels": {"open": 2},
                "children": [{"name": "panel", "frames": [1, 1], "define": {"type": "sprite"}},
                             {"name": "later", "frames": [2, 3], "define": {"type": "sprite"}}]},
        "Beep": {"type": "sprite"}}})",
                                      ".");
    ScreenContract contract{
        "test",
        {{"assets/t", "Win", {"panel", "panel.button", "open:later", "close:x"}, {"open", "shut"}},
         {"assets/t", "Gone", {}, {}},
         {"assets/t", "Beep", {}, {}, true},
         {"assets/none", "X", {}, {}}}};
    auto faults = checkContract(contract, {lib});
    // The vectors are compared in order: a class's missing labels come before its missing
    // children, so shut precedes panel.button although the contract names it last.
    std::vector<std::string> expected = {
        "test: assets/t: Win: no frame label shut",
        "test: assets/t: Win: no child panel.button",
        "test: assets/t: Win: no frame label close (for child x)",
        "test: assets/t: Gone: no such class",
        "test: assets/t: Beep: not a sound",
        "test: assets/none: X: the library is not there",
    };
    EXPECT_EQ(faults, expected);
}

namespace {

// Whether anything of the object still shows: a visible, not wholly transparent part.
bool showsSomething(const DisplayObject& object, double alpha = 1) {
    // Transparency multiplies down the tree: a part of alpha 0.05 inside one of 0.1 comes to
    // 0.005, below the 0.01 limit, and counts as gone.
    alpha *= object.alpha();
    if (!object.visible() || alpha < 0.01) return false;
    auto container = dynamic_cast<const Container*>(&object);
    // A leaf that is no container counts as showing whatever it draws, while a container without
    // children shows nothing.
    if (!container) return true;
    for (int i = 0; i < container->numChildren(); ++i)
        if (showsSomething(*container->getChildAt(i), alpha)) return true;
    return false;
}

} // namespace

// A result picture's verdict animation (its `correct` clip) rests empty, plays once when all
// is right, and comes to rest with nothing left over the picture.
TEST(Libraries, EveryVerdictAnimationEndsWithNothingLeftOver) {
    auto libs = loadAll();
    auto space = std::make_shared<ClassSpace>();
    for (const auto& l : libs)
        space->addLibrary(l);
    int verdicts = 0;
    for (const auto& l : libs) {
        for (const auto& name : l->classNames()) {
            if (!l->soundPath(name).empty()) continue;
            auto picture = std::dynamic_pointer_cast<Container>(space->create(name));
            if (!picture) continue;
            auto correct = std::dynamic_pointer_cast<Clip>(picture->getChildByName("correct"));
            // A single frame has nothing to play, so such a clip is not counted as a verdict.
            if (!correct || correct->totalFrames() < 2) continue;
            ++verdicts;
            correct->gotoAndStop(1);
            EXPECT_FALSE(showsSomething(*correct)) << name << ": shows before it plays";
            correct->play();
            int frames = 0;
            // The cap of 300 frames keeps a looping clip from hanging the test; the clip is then
            // still playing, which the next check reports.
            for (; correct->isPlaying() && frames < 300; ++frames)
                correct->advanceFrame();
            EXPECT_FALSE(correct->isPlaying()) << name << ": never comes to rest";
            EXPECT_GT(frames, 1) << name << ": does not play";
            EXPECT_FALSE(showsSomething(*correct))
                << name << ": something stays over the picture at frame "
                << correct->currentFrame();
        }
    }
    // Without this count the test would pass with nothing checked if no picture had a child called
    // correct.
    EXPECT_GE(verdicts, 3) << "the makeup's, the manicure's and the cake's";
}
