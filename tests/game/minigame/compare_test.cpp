// The comparison of wish and result on the running club: the list layout's marks and
// sounds item by item and its verdict, the single layout's marks of the wrong items, the
// timings of both on the virtual clock, a list without item labels, a result without a
// verdict clip, the reveal cancelled when the child leaves the result window, and a
// result window that shows no empty frames and stays clear of the HUD strip.
#include "CompareFixture.h"

#include "game/MainGameStateManager.h"
#include "game/contracts/WindowsContract.h"

#include <algorithm>

namespace minigametest {
namespace {

namespace result = game::windows::result;
namespace cmp = game::compare;
using Compare = CompareFixture;

const std::string OK = game::MainGameStateManager::SOUND_SUCCESS;
const std::string FAIL = game::MainGameStateManager::SOUND_FAIL;

std::string item(int n, bool right) {
    return "CompareGameState: item " + std::to_string(n) + (right ? " certo" : " errado");
}
std::string mark(int n) {
    return "CompareGameState: marca " + std::to_string(n);
}

// Only what the comparison plays: its sounds and its marks.
std::vector<Moment> revealOnly(const std::vector<Moment>& all) {
    std::vector<Moment> out;
    for (const Moment& m : all)
        if (m.what == OK || m.what == FAIL || m.what.rfind("CompareGameState:", 0) == 0)
            out.push_back(m);
    return out;
}

TEST_F(Compare, TheListRevealsEveryItemRightOrWrongOnTime) {
    struct Case {
        std::vector<int32_t> wrong;
        std::vector<Moment> reveal; // after the window opened, ms
    } cases[] = {
        // The verdict at 1.8 s, the marks at 1.8, 2.6, 3.4 and 4.2 s, each sound 0.4 s later.
        {{},
         {{OK, 1800},
          {item(1, true), 1800},
          {OK, 2200},
          {item(2, true), 2600},
          {OK, 3000},
          {item(3, true), 3400},
          {OK, 3800},
          {item(4, true), 4200},
          {OK, 4600}}},
        {{3},
         {{FAIL, 1800},
          {item(1, true), 1800},
          {OK, 2200},
          {item(2, true), 2600},
          {OK, 3000},
          {item(3, false), 3400},
          {FAIL, 3800},
          {item(4, true), 4200},
          {OK, 4600}}},
        {{1, 2, 3, 4},
         {{FAIL, 1800},
          {item(1, false), 1800},
          {FAIL, 2200},
          {item(2, false), 2600},
          {FAIL, 3000},
          {item(3, false), 3400},
          {FAIL, 3800},
          {item(4, false), 4200},
          {FAIL, 4600}}},
    };
    for (const Case& c : cases) {
        startPaletteGame();
        Pictures p = Pictures::make(4);
        beginReveal();
        palette->endListCompareMiniGame(p.expected, p.result, c.wrong, 5 - int(c.wrong.size()));
        auto win = palette->getResultWindow();
        EXPECT_EQ(palette->listItemCount(), 4);
        EXPECT_EQ(palette->getStars(), std::max(1, 5 - int(c.wrong.size())));
        // The trace's result tells the stars and the wrong items.
        platform::Value traced = eventsOf("minigame").back();
        EXPECT_EQ(traced.get("phase").text(), "result");
        EXPECT_EQ(traced.get("stars").asInt(), palette->getStars());
        platform::Value wrongList = platform::Value::list();
        for (int32_t n : c.wrong)
            wrongList.push(n);
        EXPECT_EQ(traced.get("wrong").toJson(), wrongList.toJson());

        // The list frames hold the pictures; the single layout's frames are hidden.
        EXPECT_FALSE(win->findChild(result::EXPECTED_FRAME)->visible());
        EXPECT_FALSE(win->findChild(result::RESULT_FRAME)->visible());
        EXPECT_TRUE(win->findChild(result::EXPECTED_FRAME_LIST)->visible());
        EXPECT_TRUE(win->findChild(result::RESULT_FRAME_LIST)->visible());
        EXPECT_TRUE(win->findChild(result::PINK_BACK)->visible());
        EXPECT_EQ(p.expected->parent(), win->findChild(std::string(result::EXPECTED_FRAME_LIST) +
                                                       "." + result::PLACE_ITEM)
                                            .get());
        EXPECT_EQ(p.result->parent(),
                  win->findChild(std::string(result::RESULT_FRAME_LIST) + "." + result::PLACE_ITEM)
                      .get());
        EXPECT_TRUE(win->findChild(result::SAVE_ALBUM)->visible());
        // The wish's labels, marks and verdict are hidden; so are the result's marks and the
        // verdict badge, until their time.
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FALSE(p.expected->getChildByName(cmp::itemLabel(n))->visible());
            EXPECT_FALSE(p.expected->getChildByName(cmp::itemMark(n))->visible());
            EXPECT_FALSE(p.resultChild(cmp::itemMark(n))->visible());
        }
        EXPECT_FALSE(p.expected->getChildByName(cmp::CORRECT)->visible());
        auto verdict = std::dynamic_pointer_cast<platform::Clip>(
            win->findChild(std::string(result::EXPECTED_FRAME_LIST) + "." + result::VERDICT));
        ASSERT_TRUE(verdict);
        EXPECT_FALSE(verdict->visible());

        runMs(5000);
        moments = revealOnly(moments);
        expectMoments(c.reveal);
        for (int n = 1; n <= 4; ++n) {
            bool wrong = std::count(c.wrong.begin(), c.wrong.end(), n) > 0;
            auto m = p.resultChild(cmp::itemMark(n));
            EXPECT_TRUE(m->visible()) << n;
            EXPECT_EQ(m->currentFrame(), wrong ? cmp::ITEM_MARK_WRONG : cmp::ITEM_MARK_RIGHT) << n;
            EXPECT_EQ(m->getChildAs<platform::Clip>(cmp::ITEM_MARK_ICON)->currentFrame(), 6)
                << "the icon played";
        }
        EXPECT_TRUE(verdict->visible());
        EXPECT_EQ(verdict->currentFrame(),
                  c.wrong.empty() ? result::VERDICT_FRAME_RIGHT : result::VERDICT_FRAME_WRONG);
        // The result's verdict animation plays only when all is right.
        EXPECT_EQ(p.resultChild(cmp::CORRECT)->currentFrame(), c.wrong.empty() ? 10 : 1);
        EXPECT_EQ(palette->pendingRevealSteps(), 0u);
        dismissUnlock();
    }
}

TEST_F(Compare, AListWithoutItemLabelsShowsNoMarks) {
    startPaletteGame();
    Pictures p = Pictures::make(4);
    p.expected->removeChild(p.expected->getChildByName(cmp::itemLabel(1)).get());
    beginReveal();
    palette->endListCompareMiniGame(p.expected, p.result, {2}, 4);
    EXPECT_EQ(palette->listItemCount(), 0);
    runMs(5000);
    moments = revealOnly(moments);
    expectMoments({{FAIL, 1800}}); // the verdict alone
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(p.resultChild(cmp::itemMark(n))->currentFrame(), 1) << "no mark was shown";
}

TEST_F(Compare, TheSingleLayoutMarksOnlyTheWrongItems) {
    struct Case {
        const char* what;
        std::vector<int32_t> wrong;
        bool withCorrect;
        std::vector<Moment> reveal;
    } cases[] = {
        // Marks at 1.5, 1.65 and 1.8 s, each "EffectFail" 1.25 s later; the verdict at 1.8 s.
        {"three wrong nails",
         {2, 5, 7},
         true,
         {{mark(2), 1500},
          {mark(5), 1650},
          {FAIL, 1800},
          {mark(7), 1800},
          {FAIL, 2750},
          {FAIL, 2900},
          {FAIL, 3050}}},
        // No mark; "EffectSucess" at once and again with the verdict.
        {"all right", {}, true, {{OK, 0}, {OK, 1800}}},
        // Without a verdict clip there is no verdict and no verdict sound.
        {"no verdict clip", {4}, false, {{mark(4), 1500}, {FAIL, 2750}}},
    };
    for (const Case& c : cases) {
        startPaletteGame();
        Pictures p = Pictures::make(10, c.withCorrect, false);
        beginReveal();
        palette->endCompareMiniGame(p.expected, p.result, c.wrong, 5);
        auto win = palette->getResultWindow();
        EXPECT_TRUE(win->findChild(result::EXPECTED_FRAME)->visible()) << c.what;
        EXPECT_TRUE(win->findChild(result::RESULT_FRAME)->visible()) << c.what;
        EXPECT_FALSE(win->findChild(result::EXPECTED_FRAME_LIST)->visible()) << c.what;
        EXPECT_FALSE(win->findChild(result::RESULT_FRAME_LIST)->visible()) << c.what;
        EXPECT_EQ(
            p.result->parent(),
            win->findChild(std::string(result::RESULT_FRAME) + "." + result::PLACE_ITEM).get());
        runMs(4000);
        moments = revealOnly(moments);
        SCOPED_TRACE(c.what);
        expectMoments(c.reveal);
        // A wrong item's mark has played to its end, with the clips inside it; the others
        // stand where they were.
        for (int n = 1; n <= 10; ++n) {
            bool wrong = std::count(c.wrong.begin(), c.wrong.end(), n) > 0;
            auto m = p.resultChild(cmp::itemMark(n));
            EXPECT_EQ(m->currentFrame(), wrong ? 12 : 1) << n;
            EXPECT_EQ(m->getChildAs<platform::Clip>(cmp::ITEM_MARK_ICON)->currentFrame(),
                      wrong ? 6 : 1)
                << n;
        }
        if (c.withCorrect) {
            EXPECT_EQ(p.resultChild(cmp::CORRECT)->currentFrame(), c.wrong.empty() ? 10 : 1);
        }
        dismissUnlock();
    }
}

TEST_F(Compare, LeavingTheResultWindowCancelsTheRestOfTheReveal) {
    for (const char* button : {result::BUTTON_BACK, result::BUTTON_NEXT}) {
        startPaletteGame();
        Pictures p = Pictures::make(4);
        beginReveal();
        palette->endListCompareMiniGame(p.expected, p.result, {2}, 4);
        auto win = palette->getResultWindow();
        runMs(2000); // the verdict and the first mark have come
        dismissUnlock();
        EXPECT_GT(palette->pendingRevealSteps(), 0u);
        press(*win, button);
        EXPECT_EQ(palette->pendingRevealSteps(), 0u) << button;
        auto before = revealOnly(moments).size();
        runMs(4000);
        EXPECT_EQ(revealOnly(moments).size(), before) << button << ": a late step came\n"
                                                      << describe();
        EXPECT_FALSE(p.resultChild(cmp::itemMark(4))->visible()) << button;
    }
}

TEST_F(Compare, TheRevealEndsWithTheStateWhicheverWayItLeaves) {
    startPaletteGame();
    Pictures p = Pictures::make(4);
    beginReveal();
    palette->endListCompareMiniGame(p.expected, p.result, {}, 5);
    runMs(500);
    // Another screen is asked for while the result window is still open.
    manager()->setActiveState(std::make_shared<engine::ManagedGameState>());
    ASSERT_TRUE(framesUntil([&] { return manager()->activeState() != palette; }));
    EXPECT_EQ(palette->pendingRevealSteps(), 0u);
    auto before = revealOnly(moments).size();
    runMs(5000);
    EXPECT_EQ(revealOnly(moments).size(), before) << describe();
}

TEST_F(Compare, AResultWithoutPicturesShowsNoEmptyFrames) {
    startGame();
    auto win = gameState->endMiniGame(3);
    for (const char* frame :
         {result::EXPECTED_FRAME, result::RESULT_FRAME, result::EXPECTED_FRAME_LIST,
          result::RESULT_FRAME_LIST, result::PINK_BACK})
        EXPECT_FALSE(win->findChild(frame)->visible()) << frame;
}

TEST_F(Compare, TheResultWindowStaysClearOfTheHudStrip) {
    startPaletteGame();
    Pictures p = Pictures::make(4);
    palette->endListCompareMiniGame(p.expected, p.result, {}, 5);
    frames(60);
    platform::Rect window = palette->getResultWindow()->asset()->getBounds(nullptr);
    platform::Rect strip = hud->findChild(game::windows::hud::STRIP)->getBounds(nullptr);
    ASSERT_GT(strip.width, 0);
    EXPECT_FALSE(window.intersects(strip))
        << "window " << window.x << "," << window.y << " " << window.width << "x" << window.height
        << "; HUD " << strip.x << "," << strip.y << " " << strip.width << "x" << strip.height;
}

} // namespace
} // namespace minigametest
