// The colour palette: see ColorPallet2.h.
#include "game/MainGameStates/ColorPallet2.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/util/vars/UtilUint.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/contracts/CompareContract.h"
#include "platform/automation/Log.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "platform/host/Host.h"
#include "platform/tween/DisplayTween.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace game {

using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// The slot a palette child stands for ("c3" and "_3" both 3), or 0 for any other child.
int slotOf(const std::string& name) {
    // Both prefixes are tried in turn. A name that begins with a prefix but goes on with other
    // characters, such as "colorPallet" after "c", falls through to the next one and ends as 0.
    for (const char* prefix : {palette::BUTTON_PREFIX, palette::SWATCH_PREFIX}) {
        std::string_view p(prefix);
        // A bare prefix is refused here, because all_of below answers true for an empty range and
        // would let it pass as a number.
        if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
        std::string_view digits(name.data() + p.size(), name.size() - p.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // The digits are copied into a string because atoi needs a terminating zero, which a
        // string_view does not promise.
        return std::atoi(std::string(digits).c_str());
    }
    return 0;
}

} // namespace

// The buttons belong to the window and can outlive this state, so each listener is taken off by
// its stored id. A button that has already gone fails to lock and is skipped.
ColorPallet2::~ColorPallet2() {
    for (auto& [button, id] : wired)
        if (auto b = button.lock()) b->removeEventListener(id);
}

// The tints are taken from `colors` as it stands at this moment. Colours that arrive later need
// another loadColorCollectionPage(), while the buttons stay wired.
void ColorPallet2::onReady() {
    CompareGameState::onReady();
    loadColorCollectionPage();
    setColorEvents();
}

std::shared_ptr<platform::Container> ColorPallet2::pallet() const {
    return window ? window->getChildAs<platform::Container>(palette::CLIP) : nullptr;
}

// ---- colours ----

ColorPallet2::RGB ColorPallet2::hexToRGB(uint32_t color) {
    // Each channel is masked and shifted down to 0..255: 0xFF8040 gives red 255, green 128, blue
    // 64. Bits above the low 24 are dropped.
    return {(color & 0xFF0000) >> 16, (color & 0xFF00) >> 8, color & 0xFF};
}

uint32_t ColorPallet2::colorOf(const Value& entry) {
    return engine::UtilUint::toColor(entry.get("data"));
}

void ColorPallet2::applySelectedColorOffset(platform::DisplayObject& clip, uint32_t color,
                                            double alpha) {
    RGB rgb = hexToRGB(color);
    // The transform starts from its defaults on each call, so no part of an earlier tint is
    // carried into the new one.
    platform::ColorTransform t;
    t.alphaMultiplier = alpha;
    t.redOffset = rgb.red;
    t.greenOffset = rgb.green;
    t.blueOffset = rgb.blue;
    clip.setColorTransform(t);
}

void ColorPallet2::applySelectedColorMultiplier(platform::DisplayObject& clip, uint32_t color,
                                                double alpha) {
    RGB rgb = hexToRGB(color);
    platform::ColorTransform t;
    // Here `alpha` is the divisor that scales a channel, not a transparency, and it must not be 0.
    // With the default 255, the colour 0x804020 gives multipliers of about 0.50, 0.25 and 0.13.
    t.redMultiplier = rgb.red / alpha;
    t.greenMultiplier = rgb.green / alpha;
    t.blueMultiplier = rgb.blue / alpha;
    clip.setColorTransform(t);
}

void ColorPallet2::loadColors(const std::string& service, const std::string& link,
                              ServiceCallback onSuccess, ServiceCallback onError) {
    // One pair of callbacks is held at a time: a further call replaces the pair even if the
    // earlier reply is still to come.
    successCallback = std::move(onSuccess);
    errorCallback = std::move(onError);
    // The reply may arrive after the state has gone. The weak pointer keeps the request from
    // holding the state alive, and a late reply is then dropped.
    std::weak_ptr<Component> weak = weak_from_this();
    PirulandaConnectManager::loadService(service, link, {}, [weak](const Value& response) {
        if (auto self = std::static_pointer_cast<ColorPallet2>(weak.lock()))
            self->onDataLoaded(response);
    });
}

void ColorPallet2::onDataLoaded(const Value& response) {
    // The type is checked before text() is read, so a reply without a textual status counts as an
    // error.
    if (response.get("status").isText() && response.get("status").text() == "success") {
        // The colours are replaced before the callback runs, so the callback can already use them.
        // Nothing is tinted here: that is left to the callback or to a later onReady().
        colors = response.get("data").get("colors");
        if (successCallback) successCallback(response);
        return;
    }
    if (errorCallback)
        errorCallback(response);
    else
        platform::debugLog("Error on load colors " + response.toJson());
}

// ---- the palette ----

void ColorPallet2::loadColorCollectionPage() {
    auto clip = pallet();
    if (!clip) return;
    for (size_t i = 0; i < colors.size(); ++i) {
        // Entries count from 0 and slots from 1, so entry 0 tints "_1".
        if (auto swatch = clip->getChildByName(palette::swatch(int(i) + 1)))
            applySelectedColorOffset(*swatch, colorOf(colors.at(i)));
    }
}

void ColorPallet2::setColorEvents() {
    auto clip = pallet();
    if (!clip) return;
    std::weak_ptr<Component> weak = weak_from_this();
    for (int i = 1;; ++i) {
        DisplayObjectPtr button = clip->getChildByName(palette::button(i));
        if (!button) {
            // A gap below the limit is stepped over, but from slot 15 on the first missing button
            // ends the loop. With c1 to c4 and c9 present, all five are wired and the search stops
            // at 15.
            if (i < WIRE_AT_LEAST_BELOW) continue;
            break;
        }
        // Objects are compared rather than names, so a new button that reuses an old name is wired
        // too. An expired entry locks to null and cannot match, since `button` is not null here.
        bool already = std::any_of(wired.begin(), wired.end(),
                                   [&](const auto& w) { return w.first.lock() == button; });
        if (already) continue;
        platform::ListenerId id =
            button->addEventListener(platform::EventType::CLICK, [weak](platform::Event& e) {
                if (auto self = std::static_pointer_cast<ColorPallet2>(weak.lock()))
                    self->onClickBoxCollectionBrush(e);
            });
        wired.emplace_back(button, id);
    }
}

void ColorPallet2::onlyShowPalleteWithColors() {
    auto clip = pallet();
    if (!clip) return;
    // Every slot the clip holds, gaps in the numbers included (a folded panel has them).
    for (const DisplayObjectPtr& child : clip->children())
        if (int slot = slotOf(child->name())) child->setVisible(size_t(slot) <= colors.size());
}

void ColorPallet2::invertColors(size_t first, size_t second) {
    // An index past the end leaves the palette as it was, with neither entry written.
    if (first >= colors.size() || second >= colors.size()) return;
    // Both entries are read before either is written, otherwise the first write would lose the
    // colour that the second one needs. `selectedColor` is not touched by the swap.
    Value a = colors.at(first), b = colors.at(second);
    colors.setAt(first, b);
    colors.setAt(second, a);
    loadColorCollectionPage();
}

void ColorPallet2::onClickBoxCollectionBrush(platform::Event& event) {
    // The current target is the object that carries the listener, so a press on something nested
    // in the button still yields the button and its slot name.
    auto* target = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    if (!target) return;
    const std::string& name = target->name();
    const std::string prefix = palette::BUTTON_PREFIX;
    if (name.compare(0, prefix.size(), prefix) != 0) return;
    int slot = 0;
    try {
        // stoi throws when no number follows the prefix or when it is too large for an int; both
        // cases end as a press that selects nothing.
        slot = std::stoi(name.substr(prefix.size()));
    } catch (const std::exception&) {
        return;
    }
    // Slots beyond the palette are the game's to hide; such a press selects nothing.
    if (slot < 1 || size_t(slot) > colors.size()) return;
    // Slot 3 reads entry 2. The range check above must come first, as slot 0 would wrap round to a
    // huge index.
    uint32_t color = colorOf(colors.at(size_t(slot - 1)));
    DisplayObjectPtr button = target->shared_from_this();
    setLightEffect(button);
    // The selection is stored before the hook runs, so an override of onColorChanged() can read
    // the new `selectedColor`. The marker takes the button's own x and y, which fit because both
    // are children of the palette clip.
    changeColor(color, button->x(), button->y());
    onColorChanged();
}

void ColorPallet2::setLightEffect(const DisplayObjectPtr& button) {
    auto* parent = button->parent();
    if (!parent) return;
    // The bounds are taken in the button's own coordinates, so they include any offset of its
    // drawing from its origin. Bounds starting at -10 with width 20, on an unscaled button at x
    // 100, give a flash from 90 to 110.
    platform::Rect own = button->getBounds(button.get());
    // A sprite, not a shape: a disabled sprite lets the pointer through to the button,
    // while a shape would take presses on behalf of the palette.
    auto light = std::make_shared<platform::Sprite>();
    light->graphics().beginFill(0xFFFFFF, 1);
    light->graphics().drawRect(own.x, own.y, own.width, own.height);
    light->graphics().endFill();
    light->setX(button->x());
    light->setY(button->y());
    light->setMouseEnabled(false);
    light->setMouseChildren(false);
    parent->addChild(light);
    std::weak_ptr<platform::Sprite> weakLight = light;
    platform::TweenOptions options;
    // The flash is looked up again when the fade ends, along with its parent at that time. If the
    // window has been taken down or the flash removed meanwhile, there is nothing left to do.
    options.onComplete = [weakLight] {
        if (auto l = weakLight.lock())
            if (auto* p = l->parent()) p->removeChild(l);
    };
    platform::tweenDisplay(light, {{"alpha", 0}}, LIGHT_EFFECT_TIME, platform::DEFAULT_EASE,
                           options);
}

void ColorPallet2::changeColor(uint32_t color, double x, double y) {
    if (auto clip = pallet()) {
        if (auto picker = clip->getChildByName(palette::PICKER)) {
            picker->setX(x);
            picker->setY(y);
        }
    }
    // The colour is stored even when the palette or its marker is missing; only the move depends
    // on them.
    selectedColor = color;
}

void ColorPallet2::showPicker() {
    if (auto clip = pallet())
        if (auto picker = clip->getChildByName(palette::PICKER)) picker->setVisible(true);
}

void ColorPallet2::hidePicker() {
    if (auto clip = pallet())
        if (auto picker = clip->getChildByName(palette::PICKER)) picker->setVisible(false);
}

void ColorPallet2::onColorChanged() {
    platform::debugLog("Override onColorChanged()");
}

// ---- pieces of the painting games ----

platform::DisplayObjectPtr ColorPallet2::childAtPath(const platform::DisplayObjectPtr& from,
                                                     const std::string& path) {
    // The path is walked one name at a time. For "palette.mPicker" the first dot is at 7, which
    // gives "palette"; the search resumes at 8 and finds no dot, so the rest is the last name. A
    // missing name, or a step into something that is not a container, ends the walk with null.
    platform::DisplayObjectPtr at = from;
    size_t start = 0;
    while (at) {
        size_t dot = path.find('.', start);
        auto c = std::dynamic_pointer_cast<platform::Container>(at);
        at = c ? c->getChildByName(path.substr(start, dot == std::string::npos ? dot : dot - start))
               : nullptr;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

std::shared_ptr<platform::Clip> ColorPallet2::addToolCursor(const char* className) {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    auto cursor = std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(className));
    // The cursor begins hidden, and the caller decides when to show it. It takes no mouse input
    // because it lies under the pointer and would otherwise catch the presses meant for the work
    // beneath.
    cursor->setVisible(false);
    cursor->setMouseEnabled(false);
    cursor->setMouseChildren(false);
    // `window` must be set before this call, and `className` must name a clip, since both are used
    // directly.
    window->addChild(cursor);
    return cursor;
}

void ColorPallet2::sinkWhilePressed(const platform::DisplayObjectPtr& control) {
    // The resting scale is read once, here, so this must be called while the control has its
    // normal size. Both states are computed from it: a control at 1.0 goes to 0.9, and a second
    // press without a release leaves it at 0.9 instead of 0.81.
    double sx = control->scaleX(), sy = control->scaleY();
    std::weak_ptr<platform::DisplayObject> weak = control;
    control->addEventListener(platform::EventType::MOUSE_DOWN, [weak, sx, sy](platform::Event&) {
        if (auto c = weak.lock()) {
            c->setScaleX(sx * 0.9);
            c->setScaleY(sy * 0.9);
        }
    });
    // ROLL_OUT is needed because a release outside the control does not reach it as MOUSE_UP, and
    // it would stay small.
    for (const char* up : {platform::EventType::MOUSE_UP, platform::EventType::ROLL_OUT}) {
        control->addEventListener(up, [weak, sx, sy](platform::Event&) {
            if (auto c = weak.lock()) {
                c->setScaleX(sx);
                c->setScaleY(sy);
            }
        });
    }
}

void ColorPallet2::showSystemPointer(bool visible) {
    // Without an installed host the request is ignored.
    if (platform::Host* host = platform::Host::installed()) host->setPointerVisible(visible);
}

} // namespace game
