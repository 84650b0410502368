// The colour palette panel of the wardrobe screens: see SwatchPalette.h.
#include "game/Components/SwatchPalette.h"

#include "game/PirulandaUtil/Assets.h"
#include "platform/display/DisplayEvents.h"

#include <string>

namespace game {

using platform::Value;

namespace {

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

SwatchPalette::SwatchPalette(std::shared_ptr<platform::Container> panel, Names names)
    : panel_(std::move(panel)), names_(names) {}

// The areas may live on in the panel after this object, and their listeners would go on calling
// the screen's callback.
SwatchPalette::~SwatchPalette() {
    forgetListeners();
}

SwatchPalette& SwatchPalette::operator=(SwatchPalette&& other) noexcept {
    // The listeners on the panel being replaced are dropped first, since the moved-in list
    // overwrites the only record of them. Those taken over keep working because their callbacks
    // hold no pointer to either palette.
    forgetListeners();
    panel_ = std::move(other.panel_);
    names_ = other.names_;
    shown_ = std::move(other.shown_);
    listeners_ = std::move(other.listeners_);
    other.listeners_.clear(); // the listeners are this panel's to remove now
    return *this;
}

void SwatchPalette::forgetListeners() {
    // Each id is removed from the very object it was registered on, which the list keeps alive
    // until then.
    for (auto& [object, id] : listeners_)
        object->removeEventListener(id);
    listeners_.clear();
}

platform::DisplayObjectPtr SwatchPalette::marker() const {
    return panel_ ? panel_->getChildByName(names_.marker) : nullptr;
}

void SwatchPalette::hide() {
    panel_->setVisible(false);
}

void SwatchPalette::open(const Value& colors, std::function<void(int n)> onPress) {
    panel_->setVisible(true);
    shown_.clear();
    // Without this a reopened panel would answer one press with the old callback as well as the
    // new.
    forgetListeners();
    for (int n = 1; n <= names_.slots; ++n) {
        auto swatch = panel_->getChildByName(numbered(names_.swatchPrefix, n));
        if (!swatch) break;
        auto area = panel_->getChildByName(numbered(names_.areaPrefix, n));
        // Slots count from 1, the list from 0. With three colours and eight slots, slot 3 takes
        // colors.at(2) and slots 4 to 8 get none and are hidden.
        Value color = size_t(n) <= colors.size() ? colors.at(size_t(n - 1)) : Value();
        bool used = !color.isNone();
        swatch->setVisible(used);
        if (area) area->setVisible(used);
        if (!used) continue;
        Assets::colorAsset(*swatch, color);
        // A swatch without an area is tinted but not recorded, so it can be neither pressed,
        // picked nor marked.
        if (!area) continue;
        shown_.push_back({n, {area, color}});
        listeners_.emplace_back(area, area->addEventListener(platform::EventType::MOUSE_DOWN,
                                                             [onPress, n](platform::Event&) {
                                                                 if (onPress) onPress(n);
                                                             }));
    }
}

// Searches by slot number because shown_ can have gaps: if the second of three colours is none, it
// holds slots 1 and 3, and pick(3) finds the second entry. pick(2) then returns none and leaves
// the marker alone. A press does not call this by itself; it only reports n to the callback given
// to open().
Value SwatchPalette::pick(int n) {
    for (const auto& [number, slot] : shown_) {
        if (number != n) continue;
        if (auto m = marker()) {
            m->setPosition(slot.area->x(), slot.area->y());
            m->setVisible(true);
        }
        return slot.color;
    }
    return {};
}

void SwatchPalette::markFirst(const std::function<bool(const Value& color)>& matches) {
    auto m = marker();
    // On a panel without a marker the predicate is never called.
    if (!m) return;
    for (const auto& [number, slot] : shown_)
        if (matches(slot.color)) {
            m->setPosition(slot.area->x(), slot.area->y());
            m->setVisible(true);
            // Stops at the first match, so a colour offered twice is marked on its lower slot.
            return;
        }
    m->setVisible(false);
}

} // namespace game
