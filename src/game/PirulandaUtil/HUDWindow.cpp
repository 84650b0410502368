// The stars and points strip: see HUDWindow.h.
#include "game/PirulandaUtil/HUDWindow.h"

#include "engine/components/ViewComponent.h"
#include "engine/util/vars/UtilNumber.h"
#include "game/Manager/AchievementManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/SoundContract.h"
#include "game/contracts/WindowsContract.h"
#include "platform/Errors.h"
#include "platform/display/Container.h"
#include "platform/tween/DisplayTween.h"
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace hud = windows::hud;
using platform::Value;

namespace {

// Keeps the player's star and point totals and counts the numbers on screen towards them. The
// totals live in PlayerData's user record and are mirrored in qtdStars and qtdPoints, while
// showStars and showPoints hold the value being displayed. addStars and addPoints pass the new
// total to setStars and setPoints, which store it first and then either start a count-up or write
// the number at once. The tweener changes the shown values in place and refreshes the text on each
// update, so the counts must be stopped before the window is destroyed.
constexpr const char* USER_STARS = "user_stars";
constexpr const char* USER_POINTS = "user_points";
constexpr int32_t POINTS_PER_STAR = 5;
constexpr double FADE_IN_SECONDS = 1;

Value userData() {
    return PlayerData::record().get(PlayerData::USER_DATA);
}

// Totals are kept whole as the database stores them (64 bits); a change that would pass
// the largest stops there, never wrapping round to a negative number.
int64_t added(int64_t total, int64_t amount) {
    // The sum can only overflow in the direction of the amount, so its sign tells which limit to
    // return.
    int64_t sum;
    if (!__builtin_add_overflow(total, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Without a user record the total reads as 0.
int64_t userTotal(const char* member) {
    Value user = userData();
    return user.isObject() ? user.get(member).asInt() : 0;
}

void setUserTotal(const char* member, int64_t total) {
    Value user = userData();
    if (user.isObject()) user.set(member, total); // shared: this changes PlayerData
}

// Raises the same error whether the child is missing or is of another type.
template <class T>
std::shared_ptr<T> required(const engine::WindowObject2& window, const char* path) {
    auto found = std::dynamic_pointer_cast<T>(window.findChild(path));
    if (!found)
        throw platform::Error(std::string("[HUDWindow] ") + path + " não encontrado em " +
                              hud::CLASS);
    return found;
}

} // namespace

HUDWindow::HUDWindow() : WindowObject2(hud::CLASS, windows::LIBRARY) {
    textStars = required<platform::TextField>(*this, hud::STARS);
    textPoints = required<platform::TextField>(*this, hud::POINTS);
    anim = required<platform::Clip>(*this, hud::STAR_ANIM);

    // Everything but the star animation, which changes every frame while it plays, is
    // drawn from cached bitmaps for the whole run.
    if (auto layout = std::dynamic_pointer_cast<platform::Container>(getContent()))
        for (const auto& child : layout->children())
            child->setCacheAsBitmap(true);
    // Must follow the loop, which has just turned caching on for every direct child.
    anim->setCacheAsBitmap(false);
    anim->setVisible(false);

    cloud = findChild(hud::SYNC_CLOUD); // an older library has none: no cloud then
    if (cloud) cloud->setVisible(false);

    auto banner = required<platform::Clip>(*this, hud::MESSAGE_WINDOW);
    banner->gotoAndStop(hud::MESSAGE_WINDOW_IDLE_FRAME);
    setText(hud::MESSAGE_WINDOW_QUEST_NAME, "");

    // Shown values start equal to the totals, so opening the HUD does not count up from zero.
    qtdStars = userTotal(USER_STARS);
    qtdPoints = userTotal(USER_POINTS);
    showStars.value = qtdStars;
    showPoints.value = qtdPoints;
    updateStarText();
    updatePointsText();
}

// A count still running would go on writing to the freed fields and calling the update callbacks,
// which hold this window.
HUDWindow::~HUDWindow() {
    stopCounting();
}

void HUDWindow::setSyncCloud(bool shown) {
    if (cloud && cloud->visible() != shown) cloud->setVisible(shown);
}

bool HUDWindow::syncCloudShown() const {
    return cloud && cloud->visible();
}

void HUDWindow::stopCounting() {
    // The count-ups hold the shown values by address.
    platform::Tweener::shared().killTweensOf(&showStars);
    platform::Tweener::shared().killTweensOf(&showPoints);
}

void HUDWindow::addStars(int32_t amount, bool updateDisplay) {
    setStars(added(qtdStars, amount), true, updateDisplay);
    // Three stars also bring 15 points. Taking stars away leaves the points as they are.
    if (amount > 0) addPoints(POINTS_PER_STAR * amount, updateDisplay);
}

void HUDWindow::addPoints(int32_t amount, bool updateDisplay) {
    setPoints(added(qtdPoints, amount), true, updateDisplay);
    // The unlock window of a shoe these points earn opens over this HUD's screen, once the
    // shoe is stored.
    engine::ComponentOwner* owner = getOwner();
    // The callback captures the owner rather than this window, and is set before the check that
    // may lead to an unlock.
    AchievementManager::setUnlockShower(
        [owner](const platform::Value& achievement) { Windows::showShoes(owner, achievement); });
    // Checked against the whole total, even when the display is not being updated.
    AchievementManager::checkPointsAchievement(qtdPoints);
}

// The total is stored even when the display is left alone; the next animated change then covers
// the whole gap. With 10 shown, a silent +5 followed by an animated +2 counts from 10 to 17.
void HUDWindow::setStars(int64_t total, bool animate, bool updateDisplay) {
    setUserTotal(USER_STARS, total);
    qtdStars = total;
    if (!updateDisplay) return;
    if (animate) {
        playStars();
    } else {
        // A count still running would overwrite the value set here at its next update.
        platform::Tweener::shared().killTweensOf(&showStars);
        showStars.value = total;
        updateStarText();
    }
}

void HUDWindow::setPoints(int64_t total, bool animate, bool updateDisplay) {
    setUserTotal(USER_POINTS, total);
    qtdPoints = total;
    if (!updateDisplay) return;
    if (animate) {
        playPoints();
    } else {
        platform::Tweener::shared().killTweensOf(&showPoints);
        showPoints.value = total;
        updatePointsText();
    }
}

// The time nears one second as the difference grows: 1 gives 0, 2 gives 0.5 and 10 gives 0.9. A
// drop takes longer than a second: -1 gives 2 and -4 gives 1.25. Zero is handled apart to avoid
// dividing by it.
double HUDWindow::countUpSeconds(double d) {
    return d == 0 ? 0 : std::fabs(1 - 1 / d);
}

// Cuts off the fraction of values between two steps: 12.7 is shown as 12, so a rising count does
// not show a number before reaching it.
std::string HUDWindow::formatShown(double value) {
    return engine::UtilNumber::numberFormat(std::trunc(value), 0);
}

void HUDWindow::playStars() {
    qtdStars = userTotal(USER_STARS);
    // Measured from what is on screen, not from the previous total, so a change made during a
    // count continues from the number shown.
    double d = qtdStars - showStars.value;
    if (d == 0) return;
    anim->setVisible(true);
    anim->play();
    platform::TweenOptions options;
    options.onUpdate = [this] { updateStarText(); };
    platform::Tweener::shared().to(&showStars,
                                   {platform::fieldProp("value", showStars.value, qtdStars)},
                                   countUpSeconds(d), platform::Ease::Linear, std::move(options));
}

// Works like playStars but without animation or sound, and slows down towards the end.
void HUDWindow::playPoints() {
    qtdPoints = userTotal(USER_POINTS);
    double d = qtdPoints - showPoints.value;
    if (d == 0) return;
    platform::TweenOptions options;
    options.onUpdate = [this] { updatePointsText(); };
    platform::Tweener::shared().to(&showPoints,
                                   {platform::fieldProp("value", showPoints.value, qtdPoints)},
                                   countUpSeconds(d), platform::Ease::QuadOut, std::move(options));
}

bool HUDWindow::isCounting() const {
    return platform::Tweener::shared().isTweening(&showStars) ||
           platform::Tweener::shared().isTweening(&showPoints);
}

void HUDWindow::updateStarText() {
    // The animation loops its middle frames while the count runs.
    if (anim->currentFrame() >= hud::STAR_ANIM_LOOP_END) anim->gotoAndPlay(hud::STAR_ANIM_LOOP);
    std::string text = formatShown(showStars.value);
    // Updates come more often than the whole number changes, so equal text ends here, before the
    // sound. The frame check above has already run, which keeps the animation looping between
    // numbers.
    if (text == textStars->text()) return;
    textStars->setText(text);
    // One tick for every new number; none while the HUD is being built.
    if (isAttached()) ClubSounds::playSoundEffect(sounds::SOUND_HUD_STAR);
}

void HUDWindow::updatePointsText() {
    std::string text = formatShown(showPoints.value);
    if (text != textPoints->text()) textPoints->setText(text);
}

void HUDWindow::updateHudValues() {
    // Without a user record the HUD keeps its present numbers instead of falling to zero.
    if (!userData().isObject()) return;
    // Stopped before the values are replaced, so that no count moves them away again. The star
    // animation belongs to the count and is hidden with it.
    stopCounting();
    qtdStars = userTotal(USER_STARS);
    qtdPoints = userTotal(USER_POINTS);
    anim->setVisible(false);
    showStars.value = qtdStars;
    showPoints.value = qtdPoints;
    updateStarText();
    updatePointsText();
}

void HUDWindow::fadeIn() {
    view->setToFront();
    show();
    platform::DisplayObjectPtr content = getContent();
    if (!content) return;
    // Made transparent before the tween, which then raises it to full opacity over one second.
    content->setAlpha(0);
    platform::tweenDisplay(content, {{"alpha", 1}}, FADE_IN_SECONDS, platform::Ease::Linear);
}

} // namespace game
