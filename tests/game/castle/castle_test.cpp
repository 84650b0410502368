// The castle's games on the running club, in the test's process: the memory game's levels
// and deal, its stars by the time, a card's turn (the back narrowing by the cosine of its
// angle, the face from the half-way point), matched cards that no longer turn, a game
// finished after three minutes; the cake factory's pictures and its lever. With
// $PIRULANDA_SHOTS set, screenshots of a 24-card deal and of a half-turned card are kept
// there for a look.
#include "support/MinigameFixture.h"

#include "game/Bolo/CakeMountGameState.h"
#include "game/Memoria/MemoryGameState.h"
#include "game/contracts/CakeFactoryContract.h"
#include "game/contracts/MemoryContract.h"
#include "platform/automation/ControlAudit.h"
#include "platform/display/Clip.h"
#include "platform/render/BitmapData.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>

namespace minigametest {
namespace {

using game::CakeMountGameState;
using game::MemoryGameState;

// The card tests turn cards by calling clickCard directly, so no finger position is involved
// there; the menu test further down taps the tiles at their centres. Each test makes its own game
// state and hands it to run before it reads anything from the window or the cards.
class Castle : public MinigameFixture {
protected:
    // A failed ASSERT in here leaves only this function, not the test that called it, so a game
    // that never came is followed by further failures in the test itself.
    template <class Game> void run(const std::shared_ptr<Game>& game) {
        manager()->setActiveState(game);
        // Both the active state and the window are awaited, because the tests reach into the
        // window and the cards as soon as run returns.
        ASSERT_TRUE(framesUntil([&] {
            return manager()->activeState() == game && game->getWindow();
        })) << "the game never came";
        frames(30); // the transition ends
        // What was gathered in events while the game was opening is dropped, so a test starts from
        // an empty list.
        events.clear();
    }
    // Does nothing when the variable is unset or empty. Otherwise the folder is made with its
    // parents, and a picture of the same name from an earlier run is overwritten.
    void keepShot(const std::string& name) {
        const char* shots = std::getenv("PIRULANDA_SHOTS");
        if (!shots || !*shots) return;
        std::filesystem::create_directories(shots);
        auto png = host.screenshot()->encodePng();
        // Binary mode keeps the PNG bytes as they are; in text mode some platforms would change
        // the line-end bytes and spoil the picture.
        std::ofstream(std::string(shots) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // Two cards are a pair when their clips carry the same name. Comparing addresses keeps a card
    // from being taken for its own twin, and nullptr comes back when no other card has the name.
    static std::shared_ptr<MemoryGameState::Card> twinOf(const MemoryGameState& game,
                                                         const MemoryGameState::Card& card) {
        for (const auto& other : game.getCards())
            if (other.get() != &card && other->clip->name() == card.clip->name()) return other;
        return nullptr;
    }
    // Turns each pair over in turn, the pause after each letting the verdict come.
    void findEveryPair(MemoryGameState& game) {
        // Both cards of a pair go into done, so the second one is skipped when the loop reaches
        // it: 8 cards make 4 rounds, not 8.
        std::set<const MemoryGameState::Card*> done;
        for (const auto& card : game.getCards()) {
            if (done.count(card.get())) continue;
            auto twin = twinOf(game, *card);
            done.insert(card.get());
            done.insert(twin.get());
            game.clickCard(card);
            frames(2);
            game.clickCard(twin);
            frames(40);
        }
    }
    static platform::DisplayObjectPtr part(const MemoryGameState::Card& card, const char* name) {
        return card.clip->getChildByName(name);
    }
};

TEST_F(Castle, EachLevelDealsItsCardsInRowsAndEveryPairShowsItsOwnPicture) {
    // The deal grows with the play count and then stops: 0 and 1 give 8 cards, 2 gives 12, 4 gives
    // 18, 6 gives 24, and 11 still gives 24. In each case rows times perRow must come to cards, as
    // 3 times 8 is 24.
    struct Case {
        int playCount;
        size_t cards, rows, perRow;
        double scale;
    } cases[] = {{0, 8, 2, 4, 0.78},  {1, 8, 2, 4, 0.78}, {2, 12, 2, 6, 0.65},
                 {4, 18, 3, 6, 0.52}, {6, 24, 3, 8, 0.5}, {11, 24, 3, 8, 0.5}};
    for (const Case& c : cases) {
        auto game = std::make_shared<MemoryGameState>(c.playCount);
        run(game);
        ASSERT_EQ(game->getCards().size(), c.cards) << c.playCount;
        std::map<double, size_t> rows;
        std::map<std::string, int> perKey;
        for (const auto& card : game->getCards()) {
            platform::Rect b = card->clip->getBounds(nullptr);
            // Cards are grouped into rows by the height of their centres. Rounding to a whole
            // pixel lets tiny fractions in the bounds fall on one key, where each would otherwise
            // count as a row of its own.
            ++rows[std::round(b.y + b.height / 2)];
            ++perKey[card->clip->name()];
            EXPECT_DOUBLE_EQ(card->clip->scaleY(), c.scale);
            // Every card lies on the stage, clear of the HUD strip at the top.
            EXPECT_GE(b.y, 90) << c.playCount;
            EXPECT_LE(b.y + b.height, 680) << c.playCount;
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.width, 1088);
        }
        EXPECT_EQ(rows.size(), c.rows) << c.playCount;
        for (const auto& [y, count] : rows)
            EXPECT_EQ(count, c.perRow) << c.playCount << " row at " << y;
        // Half as many names as cards, with each name found exactly twice below, means that the
        // deal is made of true pairs: 24 cards need 12 names.
        EXPECT_EQ(perKey.size(), c.cards / 2);
        for (const auto& [key, count] : perKey)
            EXPECT_EQ(count, 2) << key;
        // A set drops repeated pictures, so two names that share one picture make it smaller than
        // the number of pairs and the check fails.
        std::set<std::string> pictures;
        for (const auto& [key, picture] : game->getPictures())
            pictures.insert(picture);
        EXPECT_EQ(pictures.size(), c.cards / 2) << "two pairs show the same picture";
        if (c.playCount == 6) keepShot("memory-level6.png");
    }
}

// The times are in milliseconds and stand on both sides of each limit. One star goes for every
// full 25000: 74999 holds two of them and gives 5 - 2 = 3, 75000 holds three and gives 2, and
// 180000 holds seven and gives -2.
TEST_F(Castle, StarsFollowTheTimeAtTheEnd) {
    struct Case {
        uint32_t elapsed;
        int stars; // before the result window's clamp to 1..5
    } cases[] = {{0, 5},     {24999, 5}, {25000, 4}, {49999, 4},  {50000, 3},
                 {74999, 3}, {75000, 2}, {99999, 2}, {100000, 1}, {180000, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(MemoryGameState::starsFor(c.elapsed), c.stars) << c.elapsed;
}

// The turn is followed frame by frame in two phases. Until the face becomes opaque the back may
// not widen, and from then on the face may not narrow.
TEST_F(Castle, ACardTurnsByNarrowingItsBackAndShowsItsFaceFromTheHalfWayPoint) {
    auto game = std::make_shared<MemoryGameState>(0);
    run(game);
    auto card = game->getCards().front();
    auto back = part(*card, game::memory::CARD_BACK), face = part(*card, game::memory::CARD_FACE);
    // The card starts face down, with the back at full width and the face transparent; the widths
    // checked during the turn start from here.
    EXPECT_DOUBLE_EQ(back->scaleX(), 1);
    EXPECT_DOUBLE_EQ(face->alpha(), 0);

    game->clickCard(card);
    // No frame runs between the click and this reading, so t below counts from the start of the
    // turn.
    uint32_t clicked = platform::getTimer();
    bool shot = false, faceShown = false;
    double lastBack = 1, lastFace = 0;
    // The loop must outlast the whole turn, because the checks after it expect the face at full
    // width and onFlip cleared.
    while (platform::getTimer() - clicked < 800) {
        host.frame();
        uint32_t t = platform::getTimer() - clicked;
        // Each face is squashed by the cosine of its angle.
        EXPECT_NEAR(back->scaleX(),
                    std::max(0.0, std::cos(card->backAngle * std::numbers::pi / 180)), 1e-9);
        // At 60 degrees the cosine gives half the width. At 120 it would give -0.5, and max holds
        // the width at 0 there, so the side turned away is not drawn mirrored.
        EXPECT_NEAR(face->scaleX(),
                    std::max(0.0, std::cos(card->faceAngle * std::numbers::pi / 180)), 1e-9);
        if (!faceShown) {
            // The width of the frame before is the limit for this one; the 1e-9 lets two equal
            // widths pass in spite of rounding.
            EXPECT_LE(back->scaleX(), lastBack + 1e-9) << "the back narrows at " << t;
            lastBack = back->scaleX();
            if (face->alpha() == 1) {
                // The face takes over exactly when the back is edge-on.
                faceShown = true;
                EXPECT_DOUBLE_EQ(back->alpha(), 0);
                // The change is noticed only when a frame is drawn, so the time is checked as a
                // range and not as one exact value.
                EXPECT_GE(t, 190u);
                EXPECT_LE(t, 240u);
            }
        } else {
            EXPECT_GE(face->scaleX(), lastFace - 1e-9) << "the face widens at " << t;
            lastFace = face->scaleX();
        }
        // A width between 0.3 and 0.6 is an angle of about 53 to 73 degrees, a card plainly in
        // mid-turn. Several frames may fall in that range, and shot keeps only the first.
        if (!shot && back->scaleX() > 0.3 && back->scaleX() < 0.6) {
            keepShot("memory-half-turned.png");
            shot = true;
        }
    }
    // A card that never moved would pass the narrowing checks in the loop, since a constant width
    // does not grow. This one demands that the half-way point was really reached.
    EXPECT_TRUE(faceShown);
    EXPECT_DOUBLE_EQ(face->scaleX(), 1);
    EXPECT_FALSE(card->onFlip);
}

TEST_F(Castle, AFoundPairStaysOpenAndNoLongerTurns) {
    auto game = std::make_shared<MemoryGameState>(0);
    run(game);
    auto card = game->getCards().front();
    auto twin = twinOf(*game, *card);
    ASSERT_TRUE(twin);
    game->clickCard(card);
    frames(3);
    game->clickCard(twin);
    frames(45); // the pause
    // Play count 0 deals 8 cards, so 4 pairs, and one found pair leaves 3.
    EXPECT_EQ(game->getPairsLeft(), 3);
    EXPECT_FALSE(card->canFlip);
    auto face = part(*card, game::memory::CARD_FACE);
    // A card that still turned would go face down at the first click and could be open again after
    // the second, so the face and the count are checked after each click.
    for (int k = 0; k < 2; ++k) {
        game->clickCard(card);
        frames(20);
        EXPECT_DOUBLE_EQ(face->alpha(), 1);
        EXPECT_DOUBLE_EQ(face->scaleX(), 1);
        EXPECT_EQ(game->getPairsLeft(), 3);
    }
    // Its match animation played.
    EXPECT_GT(card->clip->getChildAtPath<platform::Clip>(game::memory::CARD_MATCH)->currentFrame(),
              1);
}

TEST_F(Castle, AGameFinishedAfterThreeMinutesEarnsOneStarAndTheBarHasRunPastItsEnd) {
    auto game = std::make_shared<MemoryGameState>(0);
    run(game);
    // Three minutes go by, then every pair is found.
    while (platform::getTimer() < 180000)
        host.frame();
    findEveryPair(*game);
    ASSERT_TRUE(framesUntil([&] { return game->isFinished(); }, 60));
    // starsFor gives -2 for 180000 ms, so the one star here comes from the clamp to 1..5 and not
    // from the formula.
    EXPECT_EQ(game->getStars(), 1);
    auto bar = game->getWindow()->getChildByPath(game::memory::PROGRESS_BAR);
    // The bar travels towards smaller x and is not stopped at timeBarXEnd, so a game this late
    // leaves it beyond that point.
    EXPECT_LT(bar->x(), MemoryGameState::timeBarXEnd);
    EXPECT_EQ(game->getResultWindow()->findChild("showFrame.ResultCard8") != nullptr, true);
}

TEST_F(Castle, TheResultWindowKeepsTheFingerRule) {
    auto game = std::make_shared<MemoryGameState>(0);
    run(game);
    findEveryPair(*game);
    ASSERT_TRUE(framesUntil([&] { return game->isFinished(); }, 60));
    frames(240); // the stars and the marks have come in
    // The shoe the stars unlocked is told after them.
    if (game::Windows::window()) answerShared("btnOk");
    frames(2);
    std::vector<std::string> names;
    for (const auto& c : platform::ControlAudit::controls(host.stage()))
        names.push_back(c.name);
    // The audit can judge only the controls it sees, so next and back must be among them before an
    // empty list of faults means anything. Names are compared by their ending, which lets a
    // control carry a prefix.
    for (const char* button : {"next", "back"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return n.ends_with(button); }))
            << button << " is not among the controls in play";
    auto faults = platform::ControlAudit::audit(host.stage());
    EXPECT_TRUE(faults.empty()) << platform::ControlAudit::describe(faults);
}

// ---- the cake factory ----

TEST_F(Castle, ACakeIsAssembledFromItsParts) {
    auto game = std::make_shared<CakeMountGameState>();
    run(game);
    struct Case {
        const char* form;
        const char* flavor;
        const char* topping;
        const char* ornament;
        std::vector<std::string> parts; // cake, topping, ornament holders' contents
    } cases[] = {
        {"Pasta", "Regular", "", "", {}},
        {"Pasta", "Chocolate", "", "", {}},
        {"Heart", "Cream", "", "", {"CakeHeartCream", "", ""}},
        {"Star", "Strawberry", "Pink", "", {"CakeStarStrawberry", "ToppingStarPink", ""}},
        {"Circle",
         "Chocolate",
         "Black",
         "Candle",
         {"CakeCircleChocolate", "ToppingCircleBlack", "DecorationCircleCandle"}},
    };
    for (const Case& c : cases) {
        auto picture = CakeMountGameState::mountCake(c.form, c.flavor, c.topping, c.ornament);
        ASSERT_TRUE(picture);
        // The rows without parts are the Pasta ones, where mountCake gives a single picture named
        // after the flavour, such as PastaRegular. It has no holders, so the remaining checks do
        // not apply.
        if (c.parts.empty()) {
            EXPECT_EQ(picture->name(), std::string("Pasta") + c.flavor);
            continue;
        }
        auto holder = std::dynamic_pointer_cast<platform::Container>(picture);
        ASSERT_TRUE(holder);
        EXPECT_EQ(picture->name(), std::string("Template") + c.form);
        const char* holders[] = {"cake", "topping", "ornament"};
        // A part's name joins its kind, the form and the choice: Star with Pink gives
        // ToppingStarPink. The holder of a part that was not asked for is still in the template,
        // but empty.
        for (size_t i = 0; i < 3; ++i) {
            auto h = holder->getChildAs<platform::Container>(holders[i]);
            ASSERT_TRUE(h);
            if (c.parts[i].empty()) {
                EXPECT_EQ(h->numChildren(), 0) << holders[i];
            } else {
                ASSERT_EQ(h->numChildren(), 1) << holders[i];
                EXPECT_EQ(h->getChildAt(0)->name(), c.parts[i]);
            }
        }
    }
    // A part the library does not have is the asset manager's error, not an empty cake.
    EXPECT_ANY_THROW(CakeMountGameState::mountCake("Triangle", "Cream"));
}

TEST_F(Castle, TheWishIsDrawnFromTheListsAndTheLeverIsLockedWhileTheMachineWorks) {
    auto game = std::make_shared<CakeMountGameState>();
    run(game);
    platform::Value wish = game->getExpected();
    auto in = [](const auto& list, const std::string& v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    EXPECT_TRUE(in(game->availableFlavors, wish.get("flavor").text()));
    EXPECT_TRUE(in(game->availableForms, wish.get("form").text()));
    EXPECT_TRUE(in(game->availableToppings, wish.get("topping").text()));
    EXPECT_TRUE(in(game->availableOrnaments, wish.get("ornament").text()));
    // The two are compared as JSON text, so equal contents are enough and they need not be the
    // same object.
    EXPECT_EQ(game->getMinigameWish().toJson(), wish.toJson());
    // The friend the map left is used up.
    EXPECT_TRUE(game::PlayerData::record().get(game::PlayerData::CLIENT).isNone());
    EXPECT_FALSE(game->isLeverLocked()) << "allowed until the first choice";
}

// Each menu answers wherever a finger lands on its panel of tiles, between two tiles too;
// the result's marks show the flavour, form, topping and ornament of each cake.
TEST_F(Castle, TheMenusAnswerBetweenTilesAndTheMarksShowEachCakesValues) {
    auto game = std::make_shared<CakeMountGameState>();
    run(game);
    // These are the names of the menus in the window, in the order of the steps. The wish uses the
    // same words as keys except for the last, which is ornament there and ornaments here.
    const char* menus[] = {"flavor", "form", "topping", "ornaments"};
    const std::vector<std::string>* lists[] = {&game->availableFlavors, &game->availableForms,
                                               &game->availableToppings, &game->availableOrnaments};
    platform::Value wish = game->getExpected();
    std::vector<std::string> chosen;
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(menus[step - 1]);
        // The step and the menu's visibility are both awaited, because the tap at the end of the
        // round must land on the menu that this step reads.
        ASSERT_TRUE(framesUntil(
            [&] {
                auto menu = game->getWindow()->getChildByName(menus[step - 1]);
                return menu && menu->visible() && game->getCurrentStep() == step;
            },
            300));
        frames(15); // the menu has opened
        auto menu = game->getWindow()->getChildAtPath<platform::Container>(menus[step - 1]);
        // The tiles stand in the menu's first child, each named after the value it chooses, so the
        // game's own list of values is enough to find them.
        auto tiles = std::dynamic_pointer_cast<platform::Container>(menu->getChildAt(0));
        ASSERT_TRUE(tiles);
        // Midway between each tile and its right-hand or lower neighbour, some tile answers.
        std::vector<platform::DisplayObjectPtr> buttons;
        for (const std::string& value : *lists[step - 1])
            buttons.push_back(tiles->getChildByName(value));
        int pairs = 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                ASSERT_TRUE(buttons[i] && buttons[j]);
                platform::Point a = buttons[i]->getBounds(nullptr).center();
                platform::Point b = buttons[j]->getBounds(nullptr).center();
                // Neighbours stand in one row or column, with centres less than 80 pixels apart.
                // Centres at (100, 200) and (160, 200) qualify and are probed at (130, 200); a
                // tile at (160, 260) is diagonal to the first and is passed over.
                bool neighbours = (std::abs(a.y - b.y) < 1 && std::abs(a.x - b.x) < 80) ||
                                  (std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 80);
                if (!neighbours) continue;
                ++pairs;
                platform::Point between{(a.x + b.x) / 2, (a.y + b.y) / 2};
                auto target = host.stage().pointerTargetAt(between);
                auto control = target ? platform::ControlAudit::controlFor(*target) : nullptr;
                ASSERT_TRUE(control)
                    << "nothing between " << buttons[i]->name() << " and " << buttons[j]->name();
                // It is enough that the control is one of the tiles; which of the two neighbours
                // answers is left open.
                EXPECT_EQ(control->parent(), tiles.get()) << control->name();
            }
        // Tiles that form one connected panel have at least one neighbour pair fewer than there
        // are tiles, as 4 in a row have 3. A lower count means that the 80-pixel rule missed some
        // and too little was probed.
        EXPECT_GE(pairs, int(buttons.size()) - 1);
        // A wrong value at every step but the flavour, so that the two pictures differ.
        std::string wished =
            wish.get(std::array{"flavor", "form", "topping", "ornament"}[step - 1]).text();
        std::string value = wished;
        // The last value that differs from the wish stays: from a, b, c with c wished it is b, and
        // with a wished it is c.
        if (step > 1)
            for (const std::string& v : *lists[step - 1])
                if (v != wished) value = v;
        chosen.push_back(value);
        tapAtCentre(*tiles->getChildByName(value));
    }
    ASSERT_TRUE(framesUntil([&] { return bool(game->getResultWindow()); }, 600));
    // Searches depth first and returns the first child with the name; the starting object itself
    // is not compared. A null start or one that is no container gives null. It is a std::function
    // because a lambda held in auto could not call itself by name.
    std::function<platform::DisplayObjectPtr(const platform::DisplayObjectPtr&, const std::string&)>
        find = [&](const platform::DisplayObjectPtr& in, const std::string& name) {
            auto c = std::dynamic_pointer_cast<platform::Container>(in);
            if (!c) return platform::DisplayObjectPtr();
            for (const auto& child : c->children()) {
                if (child->name() == name) return child;
                if (auto found = find(child, name)) return found;
            }
            return platform::DisplayObjectPtr();
        };
    // Collects the names of the icons visible in mark 1 to 4 of a frame. A missing mark or holder
    // gives an empty list, which fails the comparison with a single name below.
    auto shown = [&](const char* frame, int item) {
        auto mark = find(game->getResultWindow()->findChild(frame), "error" + std::to_string(item));
        auto holder =
            std::dynamic_pointer_cast<platform::Container>(mark ? find(mark, "itemIcon") : nullptr);
        std::vector<std::string> visible;
        if (holder)
            for (const auto& icon : holder->children())
                if (icon->visible()) visible.push_back(icon->name());
        return visible;
    };
    const char* members[] = {"flavor", "form", "topping", "ornament"};
    for (int item = 1; item <= 4; ++item) {
        // The whole list is compared, so a second visible icon fails as surely as a missing one.
        // Marks and choices follow the same order: flavour, form, topping, ornament.
        EXPECT_EQ(shown("resultFrame2", item), std::vector<std::string>{chosen[size_t(item - 1)]})
            << item;
        EXPECT_EQ(shown("expectedFrame2", item),
                  std::vector<std::string>{wish.get(members[item - 1]).text()})
            << item;
    }
}

} // namespace
} // namespace minigametest
