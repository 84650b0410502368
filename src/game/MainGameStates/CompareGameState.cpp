// The comparison of wish and result: see CompareGameState.h.
#include "game/MainGameStates/CompareGameState.h"

#include "engine/managers/windowmanager2/WindowObject2.h"
#include "game/MainGameStateManager.h"
#include "game/contracts/CompareContract.h"
#include "game/contracts/WindowsContract.h"
#include "platform/automation/Log.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace game {

namespace rw = windows::result;
using platform::Clip;
using platform::Container;
using platform::DisplayObjectPtr;

namespace {

// A null parent and a parent that is not a container both answer null, so callers can chain
// lookups without checking each step.
DisplayObjectPtr childOf(const DisplayObjectPtr& parent, const std::string& name) {
    auto container = std::dynamic_pointer_cast<Container>(parent);
    return container ? container->getChildByName(name) : nullptr;
}

std::shared_ptr<Clip> clipOf(const DisplayObjectPtr& parent, const std::string& name) {
    return std::dynamic_pointer_cast<Clip>(childOf(parent, name));
}

void hide(const DisplayObjectPtr& object) {
    if (object) object->setVisible(false);
}

} // namespace

// Pending steps are dropped together with the state; any that still ran would find its weak
// pointer expired.
CompareGameState::~CompareGameState() {
    cancelReveal();
}

// ---- the two layouts ----

void CompareGameState::endCompareMiniGame(const DisplayObjectPtr& expectedPicture,
                                          const DisplayObjectPtr& resultPicture,
                                          std::vector<int32_t> wrong, int32_t starCount) {
    // Steps left from an earlier reveal must go first, since they read `errors` and `result` when
    // they run and would act on the new pictures.
    cancelReveal();
    // The wrong items are handed over before endMiniGame closes the game, and before `wrong` is
    // moved into `errors` below, after which it must not be read.
    setMinigameWrong(wrong);
    win = endMiniGame(starCount);
    expected = expectedPicture;
    result = resultPicture;
    errors = std::move(wrong);
    listItems = 0;

    // The result window holds the frames of both layouts, so the list layout's pair is hidden
    // here.
    hide(win->findChild(rw::EXPECTED_FRAME_LIST));
    hide(win->findChild(rw::RESULT_FRAME_LIST));
    placeInFrame(rw::EXPECTED_FRAME, expected);
    placeInFrame(rw::RESULT_FRAME, result);

    // This reads `result`, so it must follow the assignment above. A picture without `correct`
    // gets no timed verdict, but its marks are still revealed.
    const bool hasCorrect = prepareCorrect();
    if (!errors.empty()) {
        if (hasCorrect) revealLater(VERDICT_DELAY, [](CompareGameState& s) { s.playIncorrect(); });
    } else {
        if (hasCorrect) revealLater(VERDICT_DELAY, [](CompareGameState& s) { s.playCorrect(); });
        playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    }
    // Each mark and its sound are timed from the reveal's start, not the sound from the
    // frame its mark came in, so that neither comes a frame late.
    for (size_t k = 0; k < errors.size(); ++k) {
        // For the third wrong item k is 2, so its mark comes at 1500 + 2 * 150 = 1800 ms and its
        // sound at 3050 ms.
        uint32_t markAt = DELAY_ERROR + ERROR_STEP * uint32_t(k);
        // The step captures the position in `errors`, not the item number; showError translates it
        // when it runs.
        revealLater(markAt, [k](CompareGameState& s) { s.showError(k); });
        revealLater(markAt + FAIL_SOUND_DELAY, [](CompareGameState& s) {
            s.playSoundEffect(MainGameStateManager::SOUND_FAIL);
        });
    }
}

void CompareGameState::endListCompareMiniGame(const DisplayObjectPtr& expectedPicture,
                                              const DisplayObjectPtr& resultPicture,
                                              std::vector<int32_t> wrong, int32_t starCount) {
    cancelReveal();
    setMinigameWrong(wrong);
    win = endMiniGame(starCount);
    hide(childOf(expectedPicture, compare::CORRECT));

    // Items are counted by probing the labels from 1 until one is missing, so their numbers must
    // have no gap: with txt1, txt2 and txt4 the count is 2. The count then sets how many marks are
    // revealed.
    int32_t count = 0;
    while (auto label = childOf(expectedPicture, compare::itemLabel(count + 1))) {
        ++count;
        label->setVisible(false);
        hide(childOf(expectedPicture, compare::itemMark(count)));
    }
    listItems = count;

    expected = expectedPicture;
    result = resultPicture;
    errors = std::move(wrong);
    hide(win->findChild(rw::EXPECTED_FRAME));
    hide(win->findChild(rw::RESULT_FRAME));
    placeInFrame(rw::EXPECTED_FRAME_LIST, expected);
    placeInFrame(rw::RESULT_FRAME_LIST, result);
    // The badge stays hidden until showVerdict picks its frame, so the outcome is not given away
    // early.
    hide(win->findChild(std::string(rw::EXPECTED_FRAME_LIST) + "." + rw::VERDICT));

    if (prepareCorrect()) {
        if (errors.empty())
            revealLater(VERDICT_DELAY, [](CompareGameState& s) { s.playCorrect(); });
        else
            revealLater(VERDICT_DELAY, [](CompareGameState& s) { s.playIncorrect(); });
    }

    win->findChild(rw::SAVE_ALBUM)->setVisible(true);
    // The listener is held by the window, so it refers to the state weakly and does nothing once
    // the state has gone.
    std::weak_ptr<Component> weak = weak_from_this();
    win->addButtonListener(rw::SAVE_ALBUM, [weak](engine::WindowButtonEvent2& e) {
        if (auto self = std::static_pointer_cast<CompareGameState>(weak.lock()))
            self->onCakePicture(e);
    });

    for (int32_t n = 1; n <= count; ++n) {
        // The marks on the child's picture are all hidden first, then brought back one at a time
        // by showListError.
        hide(childOf(result, compare::itemMark(n)));
        // Since n starts at 1, the first mark comes at 1000 + 800 = 1800 ms, together with the
        // verdict, and its sound at 2200 ms. Item 3 follows at 3400 ms with its sound at 3800 ms.
        uint32_t markAt = DELAY_ERROR_LIST + LIST_STEP * uint32_t(n);
        revealLater(markAt, [n](CompareGameState& s) { s.showListError(n, s.errors); });
        revealLater(markAt + LIST_SOUND_DELAY, [n](CompareGameState& s) {
            // Here n is an item number and is searched for among the values of `errors`. With
            // errors {2, 5}, items 2 and 5 get the fail sound and the others the success sound.
            const bool isWrong = std::find(s.errors.begin(), s.errors.end(), n) != s.errors.end();
            s.playSoundEffect(isWrong ? MainGameStateManager::SOUND_FAIL
                                      : MainGameStateManager::SOUND_SUCCESS);
        });
    }
}

// Used for both layouts, with `win` already set. The picture becomes a child of the frame's place
// holder, which takes it away from any parent it had in the game.
void CompareGameState::placeInFrame(const char* frame, const DisplayObjectPtr& picture) {
    // The base left the frames stopped and hidden: each comes in with its picture.
    if (auto holder = std::dynamic_pointer_cast<Clip>(win->findChild(frame))) {
        holder->setVisible(true);
        holder->gotoAndPlay(1);
    }
    win->findChild(rw::PINK_BACK)->setVisible(true);
    auto place = std::dynamic_pointer_cast<Container>(
        win->findChild(std::string(frame) + "." + rw::PLACE_ITEM));
    // A missing picture or place holder leaves the frame visible but empty.
    if (place && picture) place->addChild(picture);
}

bool CompareGameState::prepareCorrect() {
    auto correct = clipOf(result, compare::CORRECT);
    if (!correct) return false;
    // The animation is parked at its rest frame so that it does not run before playCorrect starts
    // it.
    correct->gotoAndStop(compare::CORRECT_REST_FRAME);
    return true;
}

// ---- the marks ----

void CompareGameState::showError(size_t position) {
    // The position is checked when the step runs, not when it was scheduled, as `errors` is read
    // afresh here. With errors {4, 7}, position 1 plays the mark of item 7.
    if (position >= errors.size()) return;
    auto mark = clipOf(result, compare::itemMark(errors[position]));
    if (!mark) return;
    platform::debugLog("CompareGameState: marca " + std::to_string(errors[position]));
    mark->setVisible(true);
    mark->play();
    // Nested clips have timelines of their own, which the mark's play() does not start. Only
    // direct children are started, not anything deeper.
    for (int i = 0; i < mark->numChildren(); ++i)
        if (auto inner = std::dynamic_pointer_cast<Clip>(mark->getChildAt(i))) inner->play();
}

void CompareGameState::showListError(int32_t item, const std::vector<int32_t>& wrong) {
    auto mark = clipOf(result, compare::itemMark(item));
    if (!mark) return;
    const bool isWrong = std::find(wrong.begin(), wrong.end(), item) != wrong.end();
    mark->setVisible(true);
    // The frame is chosen before the icon is looked up, so the icon that restarts is the one found
    // on that frame.
    mark->gotoAndStop(isWrong ? compare::ITEM_MARK_WRONG : compare::ITEM_MARK_RIGHT);
    if (auto icon = clipOf(mark, compare::ITEM_MARK_ICON)) icon->gotoAndPlay(1);
    platform::debugLog("CompareGameState: item " + std::to_string(item) +
                       (isWrong ? " errado" : " certo"));
}

void CompareGameState::playCorrect() {
    if (auto correct = clipOf(result, compare::CORRECT)) correct->play();
    showVerdict(rw::VERDICT_FRAME_RIGHT);
    playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
}

// The `correct` animation is left at its rest frame; only the badge and the sound tell of the
// wrong answer.
void CompareGameState::playIncorrect() {
    showVerdict(rw::VERDICT_FRAME_WRONG);
    playSoundEffect(MainGameStateManager::SOUND_FAIL);
}

void CompareGameState::showVerdict(int frame) {
    if (!win) return;
    if (auto verdict = std::dynamic_pointer_cast<Clip>(
            win->findChild(std::string(rw::EXPECTED_FRAME_LIST) + "." + rw::VERDICT))) {
        // The frame is set before the badge is made visible, so it never appears with the other
        // verdict.
        verdict->gotoAndStop(frame);
        verdict->setVisible(true);
    }
}

void CompareGameState::onCakePicture(engine::WindowButtonEvent2&) {
    // Without a `replace` holder in the result picture the button takes no photo.
    if (DisplayObjectPtr holder = childOf(result, compare::REPLACE)) takePictureAtOwnSize(*holder);
}

// ---- leaving and the pending steps ----

void CompareGameState::onBack(engine::WindowButtonEvent2& event) {
    // The steps are cancelled before the base class handles the button, so that none is left to
    // fire once the window is being left.
    cancelReveal();
    MinigameGameState::onBack(event);
}

void CompareGameState::onNext(engine::WindowButtonEvent2& event) {
    cancelReveal();
    MinigameGameState::onNext(event);
}

void CompareGameState::onDeactivate() {
    // This also covers exits that pass through neither button. After onBack or onNext it may run
    // as a second cancel, which finds nothing pending.
    cancelReveal();
    MinigameGameState::onDeactivate();
}

void CompareGameState::revealLater(uint32_t ms, std::function<void(CompareGameState&)> fn) {
    // Without an installed clock the step is dropped rather than run at once, so pictures stay in
    // their prepared state with no marks or verdict.
    if (!platform::Time::installed()) return;
    // The timer holds the state weakly, so a pending step does not prolong its life. While the
    // step runs, `self` keeps the state alive until fn returns.
    auto weak = std::weak_ptr<Component>(weak_from_this());
    pending.after(ms, [weak, fn = std::move(fn)] {
        if (auto self = std::static_pointer_cast<CompareGameState>(weak.lock())) fn(*self);
    });
}

void CompareGameState::cancelReveal() {
    pending.cancel();
}

} // namespace game
