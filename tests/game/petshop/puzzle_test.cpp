// The puzzle in the running club: the levels, the start screen, snapping at the tolerance,
// a dropped piece taken again, a piece let go off the stage brought back, pieces that stop
// answering once the result is open or the game is leaving, and the stars by time.
#include "PetshopFixture.h"

#include "game/Quebracabeca/PuzzleGameState.h"
#include "game/contracts/PuzzleContract.h"
#include "platform/automation/ControlAudit.h"
#include "platform/automation/DrawnObjects.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"

namespace petshoptest {
namespace {

using game::PuzzleGameState;

class Puzzle : public PetshopFixture {
protected:
    std::shared_ptr<PuzzleGameState> startPuzzle(int level = 1) {
        puzzle = run(std::make_shared<PuzzleGameState>(level));
        return puzzle;
    }
    void pressTimeBar() { tapAtCentre(*puzzle->window()->getChildByPath(game::puzzle::TIME_BAR)); }
    // The stage point of a point of the board.
    platform::Point onStage(double x, double y) const {
        auto pieces = puzzle->window()->getChildByPath(game::puzzle::PIECES);
        return pieces->localToGlobal({x, y});
    }
    // Puts loose piece n at a whole position (dx, dy) from its place, on top of the others,
    // and gives the stage point of the middle of its cell there (on the piece whatever its
    // tabs).
    platform::Point placeOff(int n, double dx, double dy) {
        auto p = puzzle->piece(n);
        platform::Point home = puzzle->homeOf(n);
        p->setX(home.x + dx);
        p->setY(home.y + dy);
        p->parent()->setChildIndex(p.get(), p->parent()->numChildren() - 1);
        return onStage(home.x + dx + 40, home.y + dy + 40);
    }
    std::shared_ptr<PuzzleGameState> puzzle;
};

TEST_F(Puzzle, EachLevelDealsItsBoardAndKeepsTwoPiecesInPlace) {
    struct Case {
        int level, pieces;
        uint32_t limit;
        const char* board;
    } cases[] = {{1, 15, 180000, "Puzzle15"}, {2, 15, 180000, "Puzzle15"},
                 {3, 28, 600000, "Puzzle28"}, {4, 28, 600000, "Puzzle28"},
                 {5, 35, 900000, "Puzzle35"}, {9, 35, 900000, "Puzzle35"}};
    for (const Case& c : cases) {
        startPuzzle(c.level);
        EXPECT_EQ(puzzle->numberPieces(), c.pieces) << c.level;
        EXPECT_EQ(puzzle->timeLimit(), c.limit) << c.level;
        EXPECT_STREQ(puzzle->boardName(), c.board) << c.level;
        pressTimeBar();
        EXPECT_TRUE(puzzle->started());
        EXPECT_EQ(puzzle->piecesToPlace(), c.pieces - 2) << c.level;
        for (int n : {1, 2}) {
            EXPECT_EQ(puzzle->piece(n)->x(), puzzle->homeOf(n).x) << c.level << " p" << n;
            EXPECT_EQ(puzzle->piece(n)->y(), puzzle->homeOf(n).y) << c.level << " p" << n;
        }
    }
}

// The window and the place behind it, drawn straight as the game opened, are rasterised
// over the frames the child looks at the start: the deal, which redraws most of the
// window, blits them (straight, it rasterised 4.4 screens), and shows what a full render
// shows.
TEST_F(Puzzle, TheDealBlitsTheWindowAndThePlaceRasterisedWhileTheStartShows) {
    startPuzzle(5);
    int w = int(host.stage().stageWidth()), h = int(host.stage().stageHeight());
    platform::Renderer renderer(w, h);
    renderer.renderFull(host.stage(), {}); // the screen as the opening left it
    for (int i = 0; i < 60; ++i) {         // two seconds on the start
        host.frame();
        renderer.render(host.stage(), {});
    }
    auto bar = puzzle->window()->getChildByPath(game::puzzle::TIME_BAR);
    platform::Point at = bar->getBounds(nullptr).center();
    host.pointerDown(at);
    host.frame();
    host.pointerUp(at);
    const platform::RenderStats& stats = renderer.render(host.stage(), {});
    ASSERT_TRUE(puzzle->started());
    EXPECT_GT(stats.dirtyArea, 0.5 * w * h) << "the deal redraws most of the window";
    EXPECT_LT(stats.rasterisedPixels, 1.5 * w * h) << "the deal draws what it could blit";
    platform::Renderer full(w, h);
    full.renderFull(host.stage(), {});
    auto d = rendertest::compareSurfaces(renderer.surface(), full.surface());
    EXPECT_LE(d.maxDiff, 3) << "the deal differs from a full render at " << d.x << "," << d.y;
}

TEST_F(Puzzle, BeforeTheStartNoPieceIsDealtAndTheTimeDoesNotRun) {
    startPuzzle();
    EXPECT_FALSE(puzzle->started());
    EXPECT_FALSE(puzzle->piece(3)) << "the board is not dealt yet";
    auto pieces = std::dynamic_pointer_cast<platform::Container>(
        puzzle->window()->getChildByPath(game::puzzle::PIECES));
    ASSERT_EQ(pieces->numChildren(), 1);
    EXPECT_EQ(pieces->getChildAt(0)->name(), game::puzzle::START);
    frames(90);
    EXPECT_FALSE(puzzle->started());
    pressTimeBar();
    auto bar = puzzle->window()->getChildByPath(std::string(game::puzzle::TIME_BAR));
    ASSERT_TRUE(puzzle->started());
    double before = 0;
    auto progress = std::dynamic_pointer_cast<platform::Container>(bar)->getChildAt(0);
    auto fill = std::dynamic_pointer_cast<platform::Container>(progress)->getChildByName(
        game::puzzle::PROGRESS_BAR);
    before = fill->x();
    frames(30);
    EXPECT_LT(fill->x(), before) << "the time bar runs once started";
    EXPECT_LE(before, PuzzleGameState::PROGRESS_START);
}

TEST_F(Puzzle, APieceSnapsHomeWithinFourUnitsButNotAtFive) {
    startPuzzle();
    pressTimeBar();
    // 5 units right of its place: it stays where it is let go.
    platform::Point at = placeOff(3, 100, 0);
    down(at);
    ASSERT_EQ(puzzle->dragged(), puzzle->piece(3));
    move({at.x - 95, at.y});
    EXPECT_EQ(puzzle->dragged(), puzzle->piece(3)) << "5 units off snapped";
    up({at.x - 95, at.y});
    EXPECT_FALSE(puzzle->isPlaced(3));
    EXPECT_EQ(puzzle->piece(3)->x(), puzzle->homeOf(3).x + 5);
    // Taken again where it lies, and brought 4 right and 4 below its place: it snaps
    // during the move, before any release.
    down({at.x - 95, at.y});
    ASSERT_EQ(puzzle->dragged(), puzzle->piece(3)) << "a dropped piece can be taken again";
    events.clear();
    move({at.x - 96, at.y + 4});
    EXPECT_TRUE(puzzle->isPlaced(3));
    EXPECT_FALSE(puzzle->dragged());
    EXPECT_EQ(puzzle->piece(3)->x(), puzzle->homeOf(3).x);
    EXPECT_EQ(puzzle->piece(3)->y(), puzzle->homeOf(3).y);
    EXPECT_EQ(countPlayed("EffectSucess"), 1);
    up({at.x - 96, at.y + 4});
    // A placed piece cannot be moved any more.
    down(onStage(puzzle->homeOf(3).x + 40, puzzle->homeOf(3).y + 40));
    EXPECT_FALSE(puzzle->dragged());
    up(onStage(puzzle->homeOf(3).x + 40, puzzle->homeOf(3).y + 40));
}

// Wherever a piece is let go, it lies wholly in the play area afterwards, under no HUD, and
// can be taken again where it lies: on the stars strip, over the time bar, past each edge
// and corner of the stage, and off the stage altogether (the release reaches the game there
// too).
TEST_F(Puzzle, APieceLetGoAnywhereComesBackWhollyIntoThePlayArea) {
    startPuzzle();
    pressTimeBar();
    platform::Rect area = puzzle->playArea();
    ASSERT_FALSE(area.isEmpty());
    auto stars = manager()->hud()->getTextStars();
    const struct {
        const char* where;
        platform::Point at;
    } drops[] = {
        {"the stars strip", centreOf(*stars)},
        {"the time bar", centreOf(*puzzle->window()->getChildByPath(game::puzzle::TIME_BAR))},
        {"the left edge", {2, 340}},
        {"the right edge", {1086, 340}},
        {"the top edge", {544, 2}},
        {"the bottom edge", {544, 678}},
        {"the bottom right corner", {1080, 676}},
        {"off the stage to the left", {-60, 300}},
        {"off the stage below", {600, 760}},
        {"off the stage above right", {1200, -50}},
    };
    for (const auto& drop : drops) {
        platform::Point at = placeOff(4, 200, 200);
        down(at);
        ASSERT_EQ(puzzle->dragged(), puzzle->piece(4)) << drop.where;
        move(drop.at);
        // In hand, it is drawn over the window's time bar and way back.
        if (std::string(drop.where) == "the time bar") {
            auto drawn = platform::audit::drawnObjects(host.stage());
            long top = platform::audit::drawnAt(drawn, drop.at);
            ASSERT_GE(top, 0);
            EXPECT_TRUE(
                platform::audit::isInside(drawn[size_t(top)].object.get(), puzzle->piece(4).get()))
                << "under " << platform::ControlAudit::pathOf(*drawn[size_t(top)].object);
        }
        up(drop.at);
        EXPECT_FALSE(puzzle->dragged()) << drop.where << ": still on the pointer";
        platform::Rect b = puzzle->piece(4)->getBounds(nullptr);
        EXPECT_TRUE(area.intersection(b) == b)
            << drop.where << ": " << b.x << " " << b.y << " " << b.width << " x " << b.height;
        EXPECT_EQ(puzzle->piece(4)->x(), std::round(puzzle->piece(4)->x())) << drop.where;
        // And it can be taken where it now lies.
        platform::Point middle = centreOf(*puzzle->piece(4));
        down(middle);
        EXPECT_EQ(puzzle->dragged(), puzzle->piece(4)) << drop.where;
        up(middle);
    }
}

// The program sent to the background with a piece in hand: the piece is let go into reach,
// and the time stands still until the program is back.
TEST_F(Puzzle, TheBackgroundLetsGoOfThePieceAndStopsTheTime) {
    startPuzzle();
    pressTimeBar();
    frames(30);
    platform::Point at = placeOff(4, 200, 200);
    down(at);
    move({-40, 300});
    host.setActive(false);
    EXPECT_FALSE(puzzle->dragged());
    EXPECT_TRUE(puzzle->playArea().intersection(puzzle->piece(4)->getBounds(nullptr)) ==
                puzzle->piece(4)->getBounds(nullptr));
    uint32_t before = puzzle->playClock().elapsed();
    frames(300);
    EXPECT_EQ(puzzle->playClock().elapsed(), before) << "the time ran in the background";
    host.setActive(true);
    frames(30);
    EXPECT_GE(puzzle->playClock().elapsed(), before + 900);
    host.pointerUp({-40, 300});
}

// Every loose piece is dealt wholly onto one of the heaps, at every level, and the heaps lie
// beside the board's frame, not on it.
TEST_F(Puzzle, TheDealLaysEveryPieceWhollyOnAHeapBesideTheBoard) {
    for (int level : {1, 3, 5}) {
        for (int deal = 0; deal < 3; ++deal) {
            startPuzzle(level);
            pressTimeBar();
            auto w = puzzle->window();
            platform::Rect left = w->getChildByPath(game::puzzle::MOUNT_LEFT)->getBounds(nullptr);
            platform::Rect right = w->getChildByPath(game::puzzle::MOUNT_RIGHT)->getBounds(nullptr);
            platform::Rect board = w->getChildByPath("puzzle.board")->getBounds(nullptr);
            EXPECT_FALSE(left.intersects(board)) << level;
            EXPECT_FALSE(right.intersects(board)) << level;
            for (int n = 3; n <= puzzle->numberPieces(); ++n) {
                platform::Rect b = puzzle->piece(n)->getBounds(nullptr);
                bool onLeft = left.intersection(b) == b, onRight = right.intersection(b) == b;
                EXPECT_TRUE(onLeft || onRight) << "level " << level << " p" << n << " at " << b.x
                                               << " " << b.y << " " << b.width << " x " << b.height;
                EXPECT_TRUE(puzzle->playArea().intersection(b) == b) << level << " p" << n;
            }
        }
    }
}

TEST_F(Puzzle, PiecesDoNotAnswerOnceTheResultIsOpenOrTheGameIsLeaving) {
    startPuzzle();
    pressTimeBar();
    platform::Point at = placeOff(5, 150, 150);
    puzzle->endMiniGame(3);
    dismissUnlock();
    // Even where the result window leaves the piece uncovered, it does not answer.
    puzzle->getResultWindow()->hide();
    down(at);
    EXPECT_FALSE(puzzle->dragged()) << "a piece was taken under the result window";
    up(at);

    startPuzzle();
    pressTimeBar();
    at = placeOff(5, 150, 150);
    down(at);
    ASSERT_EQ(puzzle->dragged(), puzzle->piece(5));
    up(at);
    // "back", and a press on the piece before the state has changed.
    platform::Point back = centreOf(*puzzle->window()->getChildByPath(game::puzzle::BUTTON_BACK));
    host.pointerMove(back);
    host.pointerDown(back);
    host.pointerUp(back);
    ASSERT_EQ(mapRequests.size(), 1u);
    EXPECT_EQ(mapRequests[0].place, "PlacePetshop");
    host.pointerMove(at);
    host.pointerDown(at);
    EXPECT_FALSE(puzzle->dragged()) << "a piece was taken while the game was leaving";
    host.pointerUp(at);
    frames(2);
}

TEST_F(Puzzle, TheStarsFallWithEveryFifthOfTheTimeLimit) {
    struct Case {
        int level;
        uint32_t elapsed;
        int32_t stars;
    } cases[] = {{1, 0, 5},      {1, 35000, 5},  {1, 35999, 5},  {1, 36000, 4},
                 {1, 72000, 3},  {1, 143999, 2}, {1, 144000, 1}, {1, 200000, 0},
                 {3, 119999, 5}, {3, 120000, 4}, {5, 179999, 5}, {5, 720000, 1}};
    for (const Case& c : cases) {
        PuzzleGameState state(c.level);
        EXPECT_EQ(state.starsFor(c.elapsed), c.stars) << c.level << " " << c.elapsed;
    }
}

} // namespace
} // namespace petshoptest
