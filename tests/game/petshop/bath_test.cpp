// The pet bath in the running club: tools chosen out of turn, the soaping ended by one fast
// count past 70 %, the rinsing halted by a release or by leaving the puppy, the accessory
// list's arrows, and tools that stop answering once the game is leaving.
#include "PetshopFixture.h"

#include "game/Banho/BathGameState.h"
#include "game/Banho/MaskManager.h"
#include "game/Banho/MaskManagerEvent.h"
#include "game/MainGameStateManager.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/BathContract.h"
#include "platform/display/Clip.h"

namespace petshoptest {
namespace {

using game::BathGameState;

// Plays the bath through the pointer, while the mask's counts are sent by hand so that no test has
// to rub the foam on. The stages follow a fixed order: the soap and a count above 0.7 lead from
// STATE_DIRTY to STATE_SOAP, the shower held over the puppy fades the foam until STATE_WET, and
// the drier leads to STATE_CLEAN. Each tool is refused before its stage, so tests of later stages
// first go through the earlier ones. Progress is read from what is drawn, the bar's position and
// the foam's alpha, and from the sounds being played.
class Bath : public PetshopFixture {
protected:
    void SetUp() override {
        PetshopFixture::SetUp();
        // A fatal failure in the base SetUp() leaves only that function, so it has to be checked
        // here before a game is started on a half-made club.
        if (HasFatalFailure()) return;
        bath = run(std::make_shared<BathGameState>());
    }
    platform::DisplayObjectPtr part(const std::string& path) const {
        return bath->windowClip()->getChildByPath(path);
    }
    void tool(const char* path) { tapAtCentre(*part(path)); }
    // Sends the event on the mask manager's own channel, as if it had just counted. The value is a
    // share from 0 to 1, so 0.7 stands for 70 %.
    void fastCount(double percent) {
        bath->maskManager()->dispatchEvent(
            game::MaskManagerEvent(game::MaskManagerEvent::PIXEL_FAST_PERCENT, percent));
    }
    // Turns the bar's x into a share of its travel: 0 at BAR_START, 1 at BAR_END.
    double barShare() const {
        return (part(game::bath::PROGRESS_BAR)->x() - BathGameState::BAR_START) /
               (BathGameState::BAR_END - BathGameState::BAR_START);
    }
    double foamAlpha() const { return part(game::bath::BUBBLE)->alpha(); }
    platform::Point dogMiddle() const { return centreOf(*part(game::bath::CURSOR_HIT)); }
    std::shared_ptr<BathGameState> bath;
};

TEST_F(Bath, ToolsChosenOutOfTurnAreRefusedAndTheSoapStaysChosen) {
    tool(game::bath::SHOWER);
    tool(game::bath::DRIER);
    EXPECT_EQ(countPlayed("EffectFail"), 2);
    EXPECT_EQ(bath->toolSelected(), BathGameState::TOOL_NONE);
    tool(game::bath::SOAP);
    EXPECT_EQ(bath->toolSelected(), BathGameState::TOOL_SOAP);
    EXPECT_TRUE(bath->maskManager()->isMaskActive);
    tool(game::bath::SHOWER);
    tool(game::bath::DRIER);
    // The count runs on from the two refusals above, so 4 means that both tools were refused again
    // while the soap was in use.
    EXPECT_EQ(countPlayed("EffectFail"), 4);
    EXPECT_EQ(countPlayed("EffectSucess"), 1);
    EXPECT_EQ(bath->toolSelected(), BathGameState::TOOL_SOAP);
    EXPECT_TRUE(bath->maskManager()->isMaskActive);
    EXPECT_EQ(bath->currentState(), BathGameState::STATE_DIRTY);
}

TEST_F(Bath, TheBarFillsAtSeventyPercentAndOneCountPastItEndsTheSoaping) {
    tool(game::bath::SOAP);
    fastCount(0.35);
    // The bar is scaled to the 70 % goal, not to the whole puppy: 0.35 / 0.7 = 0.5.
    EXPECT_NEAR(barShare(), 0.5, 1e-9);
    EXPECT_EQ(bath->currentState(), BathGameState::STATE_DIRTY);
    fastCount(0.7);
    EXPECT_EQ(bath->currentState(), BathGameState::STATE_DIRTY) << "70 % is not past 70 %";
    // Drops the sound played when the soap was chosen, so the single EffectSucess below belongs to
    // the end of the soaping.
    events.clear();
    fastCount(0.71);
    EXPECT_EQ(bath->currentState(), BathGameState::STATE_SOAP);
    EXPECT_EQ(bath->toolSelected(), BathGameState::TOOL_NONE);
    EXPECT_DOUBLE_EQ(barShare(), 0) << "the bar is empty again for the rinsing";
    EXPECT_EQ(logLines("Lavagem completa").size(), 1u);
    EXPECT_EQ(countPlayed("EffectSucess"), 1);
    EXPECT_FALSE(bath->maskManager()->isMaskActive);
    EXPECT_FALSE(bath->maskManager()->initialised()) << "the mask stopped";
    // All the bubbles are fully opaque once the soaping ends, although no foam was rubbed on here.
    // The rinse therefore starts from alpha 1.
    for (const auto& b :
         std::dynamic_pointer_cast<platform::Container>(part(game::bath::BUBBLE))->children())
        EXPECT_EQ(b->alpha(), 1);
    // Later counts change nothing.
    fastCount(0.9);
    EXPECT_DOUBLE_EQ(barShare(), 0);
}

TEST_F(Bath, RinsingHaltsOnReleaseAndOffThePuppyAndGoesOnFromWhereItWas) {
    tool(game::bath::SOAP);
    fastCount(0.8);
    tool(game::bath::SHOWER);
    ASSERT_EQ(bath->toolSelected(), BathGameState::TOOL_BATH);
    platform::Point dog = dogMiddle();
    move(dog);
    EXPECT_TRUE(bath->cursorShown());
    down(dog);
    frames(20);
    double rinsed = foamAlpha();
    // down() runs one frame itself and 20 more follow, so 21 steps of 0.01 bring the foam to about
    // 0.79. The tolerance allows for one step more or less.
    EXPECT_NEAR(rinsed, 1 - 0.01 * 21, 0.015);
    EXPECT_TRUE(game::MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    // A release halts it and stops the sounds.
    up(dog);
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    double halted = foamAlpha();
    frames(10);
    EXPECT_EQ(foamAlpha(), halted);
    // Pressing again goes on from there.
    down(dog);
    frames(10);
    EXPECT_LT(foamAlpha(), halted);
    // Off the puppy with the button held: no progress, no cursor, the shower goes on.
    move({900, 620});
    // Read after the frame that move() runs, so whatever that frame did is already in the value
    // compared below.
    double off = foamAlpha();
    frames(10);
    EXPECT_EQ(foamAlpha(), off);
    EXPECT_FALSE(bath->cursorShown());
    EXPECT_TRUE(game::MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    // Lifted off the puppy, the shower stops too.
    up({900, 620});
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    // Back over it, to the end of the foam.
    move(dog);
    down(dog);
    // About a third of the foam is gone by now, which leaves roughly 70 steps of 0.01; 120 frames
    // are enough with room to spare.
    ASSERT_TRUE(framesUntil([&] { return bath->currentState() == BathGameState::STATE_WET; }, 120));
    EXPECT_EQ(part(game::bath::WET)->alpha(), 1);
    EXPECT_FALSE(part(game::bath::BUBBLE)->visible());
    EXPECT_EQ(bath->toolSelected(), BathGameState::TOOL_NONE);
    up(dog);
}

TEST_F(Bath, TheDrierHumsUntilThePuppyIsDryOrTheFingerLifts) {
    tool(game::bath::SOAP);
    fastCount(0.8);
    tool(game::bath::SHOWER);
    platform::Point dog = dogMiddle();
    move(dog);
    down(dog);
    ASSERT_TRUE(framesUntil([&] { return bath->currentState() == BathGameState::STATE_WET; }, 150));
    up(dog);
    tool(game::bath::DRIER);
    move(dog);
    down(dog);
    frames(60); // two seconds: twice the length of the drier's sound
    // One play of the sound would have ended halfway through these frames, so it has to be kept
    // going for as long as the drier is held.
    EXPECT_TRUE(game::MainGameStateManager::isPlayingSoundEffect("EffectDryDog"));
    move({900, 620});
    up({900, 620});
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectDryDog"))
        << "lifted off the puppy";
    move(dog);
    down(dog);
    EXPECT_TRUE(game::MainGameStateManager::isPlayingSoundEffect("EffectDryDog"));
    ASSERT_TRUE(
        framesUntil([&] { return bath->currentState() == BathGameState::STATE_CLEAN; }, 150));
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectDryDog")) << "dry";
    up(dog);
}

TEST_F(Bath, TheAccessoryListScrollsWithinItsNineButtons) {
    auto upArrow = part(game::bath::STYLE_UP), downArrow = part(game::bath::STYLE_DOWN);
    auto list = part(game::bath::STYLE_LIST);
    // The list is shown once the puppy is clean; its arrows answer presses all the same.
    part(game::bath::STYLE_AREA)->setVisible(true);
    // Four whole buttons show between the arrows, and no arrow lies over one.
    auto buttons = std::dynamic_pointer_cast<platform::Container>(list);
    // The list's mask is the window it is seen through, so its bounds on the stage decide which
    // buttons count as shown.
    platform::Rect shown = list->mask()->getBounds(nullptr);
    for (int i = 0; i < BathGameState::ITEM_PER_PAGE; ++i) {
        platform::Rect button = buttons->getChildAt(i)->getBounds(nullptr);
        EXPECT_TRUE(button.y >= shown.y && button.bottom() <= shown.bottom()) << "button " << i + 1;
        EXPECT_FALSE(button.intersects(downArrow->getBounds(nullptr))) << "button " << i + 1;
        EXPECT_FALSE(button.intersects(upArrow->getBounds(nullptr))) << "button " << i + 1;
    }
    EXPECT_GE(buttons->getChildAt(BathGameState::ITEM_PER_PAGE)->getBounds(nullptr).y,
              shown.bottom())
        << "nothing of the fifth shows";
    EXPECT_FALSE(upArrow->visible());
    EXPECT_TRUE(downArrow->visible());
    EXPECT_DOUBLE_EQ(list->y(), BathGameState::ITEM_INIT);
    // Nine buttons less the four shown leave five steps. Rounds 6 and 7 find the down arrow
    // hidden, tap nothing and expect the offset to stay at 5.
    for (int k = 1; k <= 7; ++k) {
        if (downArrow->visible()) tapAtCentre(*downArrow);
        EXPECT_EQ(bath->listOffset(), std::min(k, 5)) << k;
    }
    EXPECT_FALSE(downArrow->visible());
    EXPECT_TRUE(upArrow->visible());
    EXPECT_DOUBLE_EQ(list->y(), BathGameState::ITEM_INIT - 5 * bath->itemSize());
    auto first = std::dynamic_pointer_cast<platform::Container>(list)->getChildAt(0);
    // A step is one button's height, measured in the button's own coordinates, plus the gap
    // between buttons.
    EXPECT_DOUBLE_EQ(bath->itemSize(),
                     first->getBounds(first.get()).height + BathGameState::ITEM_OFFSET);
}

TEST_F(Bath, ToolsDoNotAnswerOnceTheGameIsLeaving) {
    platform::Point back = centreOf(*part(game::bath::BUTTON_BACK));
    // Raw pointer calls are used here because down() and up() each run a frame. Without one, the
    // tap on the soap arrives while the request to leave is still pending.
    host.pointerMove(back);
    host.pointerDown(back);
    host.pointerUp(back);
    ASSERT_EQ(mapRequests.size(), 1u);
    EXPECT_EQ(mapRequests[0].place, "PlacePetshop");
    events.clear();
    platform::Point soap = centreOf(*part(game::bath::SOAP));
    host.pointerMove(soap);
    host.pointerDown(soap);
    host.pointerUp(soap);
    EXPECT_EQ(bath->toolSelected(), BathGameState::TOOL_NONE);
    EXPECT_EQ(countPlayed("EffectSucess"), 0);
    frames(2);
}

// The shower held over the puppy rinses only while the child can see it: not with the
// program in the background (the press is let go there), not under a shared window.
TEST_F(Bath, TheRinseStandsStillWhileTheProgramIsAwayOrAWindowIsOpen) {
    tool(game::bath::SOAP);
    fastCount(0.8);
    tool(game::bath::SHOWER);
    platform::Point dog = dogMiddle();
    move(dog);
    down(dog);
    frames(10);
    host.setActive(false);
    double away = foamAlpha();
    // A full rinse takes about 100 steps, so 150 frames would have reached STATE_WET had it gone
    // on.
    frames(150);
    EXPECT_EQ(foamAlpha(), away) << "the rinse went on in the background";
    EXPECT_EQ(bath->currentState(), BathGameState::STATE_SOAP);
    EXPECT_FALSE(game::MainGameStateManager::isPlayingSoundEffect("EffectShower"));
    host.setActive(true);
    frames(5);
    // The button was never lifted by the test, yet nothing moves after the return: the rinse needs
    // a new press, which follows.
    EXPECT_EQ(foamAlpha(), away) << "the press outlived the background";
    down(dog);
    game::Windows::showMessage(bath.get(), "Uma mensagem");
    double covered = foamAlpha();
    frames(30);
    EXPECT_EQ(foamAlpha(), covered) << "the rinse went on under a window";
    game::Windows::close();
    // Unlike the background, a window does not end the press: the rinse goes on after closing
    // without another down().
    frames(10);
    EXPECT_LT(foamAlpha(), covered);
    up(dog);
}

} // namespace
} // namespace petshoptest
