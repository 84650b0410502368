// The end of the games in which the child copies a friend's wish (makeup, manicure, cake
// factory): the game builds two pictures, the wish (expected) and the child's work
// (result), says which of its numbered items are wrong and what that is worth in stars;
// this class opens the result window with those stars, puts the two pictures side by side
// and reveals, item by item and with sounds, which were right and which were wrong.
//
// Two layouts:
// - single (endCompareMiniGame): the frames `expectedFrame` and `resultFrame`; only the
//   wrong items are marked, the first at DELAY_ERROR ms, then one every ERROR_STEP ms, each
//   followed by "EffectFail" FAIL_SOUND_DELAY ms later.
// - list (endListCompareMiniGame): the frames `expectedFrame2` and `resultFrame2`; every
//   item is marked right or wrong, item n at DELAY_ERROR_LIST + LIST_STEP * n ms, its sound
//   ("EffectSucess" or "EffectFail") LIST_SOUND_DELAY ms after its mark.
// In both the verdict comes at VERDICT_DELAY ms.
//
// The wrong items go into the "minigame" result event of the trace.
//
// The pictures are moved into the result window: the game must not use them afterwards.
// They are library clips whose children are named as in contracts/CompareContract.h:
// - result picture: "error" + n for each item (list layout: frame 1 right, frame 2 wrong,
//   with an animated `icon`; single layout: the animation of a wrong item), and
//   optionally `correct`, the verdict animation played when nothing is wrong;
// - expected picture of the list layout: "txt" + n for each item (their count is the
//   number of items shown; all hidden), "error" + n (hidden) and `correct` (hidden);
// - both pictures of the list layout: `replace`, the holder of what is shown.
//
// Timing: the reveal runs on one-shot platform timers counted from the call, between
// frames on the one thread. Its pending steps belong to the result window: leaving it
// (`back`, `next`, or the state leaving the screen in any other way) cancels them, so no
// late mark or sound reaches the next screen.
#pragma once

#include "game/MainGameStates/MinigameGameState.h"
#include "platform/time/TimerGroup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class CompareGameState : public MinigameGameState {
public:
    static constexpr uint32_t DELAY_ERROR = 1500;      // ms, first mark of the single layout
    static constexpr uint32_t DELAY_ERROR_LIST = 1000; // ms, base delay of the list layout
    static constexpr uint32_t ERROR_STEP = 150;        // ms between marks, single layout
    static constexpr uint32_t FAIL_SOUND_DELAY = 1250; // ms from a mark to its "EffectFail"
    static constexpr uint32_t LIST_STEP = 800;         // ms between marks, list layout
    static constexpr uint32_t LIST_SOUND_DELAY = 400;  // ms from a list mark to its sound
    static constexpr uint32_t VERDICT_DELAY = 1800;    // ms, the verdict in both layouts

    ~CompareGameState() override;

    // The single layout. `errors` are the numbers of the wrong items (from 1), `stars` what
    // the game says they are worth (endMiniGame clamps it to 1..5 and awards it).
    void endCompareMiniGame(const platform::DisplayObjectPtr& expected,
                            const platform::DisplayObjectPtr& result, std::vector<int32_t> errors,
                            int32_t stars);
    // The list layout; also shows the photo button, which photographs the result's
    // `replace` holder.
    void endListCompareMiniGame(const platform::DisplayObjectPtr& expected,
                                const platform::DisplayObjectPtr& result,
                                std::vector<int32_t> errors, int32_t stars);

    const std::vector<int32_t>& getErrors() const { return errors; }
    const platform::DisplayObjectPtr& getExpected() const { return expected; }
    const platform::DisplayObjectPtr& getResult() const { return result; }
    // The number of items the list layout shows (0 before it, or for the single layout).
    int32_t listItemCount() const { return listItems; }
    // Reveal steps not yet run.
    size_t pendingRevealSteps() const { return pending.pending(); }

protected:
    // Plays the mark of the wrong item at that position of `errors` (the single layout).
    void showError(size_t position);
    // Reveals item n of the list layout as right or wrong.
    void showListError(int32_t item, const std::vector<int32_t>& wrong);
    void playCorrect();
    void playIncorrect();
    // The list layout's photo button: the result's `replace` at scale 1.
    void onCakePicture(engine::WindowButtonEvent2& event);

    // Leaving the result window cancels the reveal first.
    void onBack(engine::WindowButtonEvent2& event) override;
    void onNext(engine::WindowButtonEvent2& event) override;
    void onDeactivate() override;
    bool resultStillComing() const override { return pending.pending() > 0; }

    // Runs fn after ms on a platform timer, unless the reveal is cancelled first or the
    // state is gone by then.
    void revealLater(uint32_t ms, std::function<void(CompareGameState&)> fn);
    void cancelReveal();

    platform::DisplayObjectPtr expected;
    platform::DisplayObjectPtr result;
    std::vector<int32_t> errors;
    std::shared_ptr<engine::WindowObject2> win;
    int32_t listItems = 0;

private:
    // Puts the picture into the frame's `frame.placeItem` and shows the frame.
    void placeInFrame(const char* frame, const platform::DisplayObjectPtr& picture);
    // The verdict badge `positive` of `expectedFrame2`, shown at that frame.
    void showVerdict(int frame);
    // The result's `correct` at rest; answers whether there is one.
    bool prepareCorrect();

    platform::TimerGroup pending;
};

} // namespace game
