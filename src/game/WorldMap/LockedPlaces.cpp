// Padlocks on the places the tour has not opened: see LockedPlaces.h.
#include "game/WorldMap/LockedPlaces.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TextField.h"

#include <cmath>

namespace game {

namespace {

constexpr double PI = 3.14159265358979;

// The place's name tag: the first text field inside it.
platform::DisplayObjectPtr nameTag(const platform::DisplayObjectPtr& object) {
    if (std::dynamic_pointer_cast<platform::TextField>(object)) return object;
    if (auto container = std::dynamic_pointer_cast<platform::Container>(object))
        for (const auto& child : container->children())
            if (auto found = nameTag(child)) return found;
    return nullptr;
}

} // namespace

void LockedPlaces::lock(const platform::ClipPtr& scene, const std::string& place,
                        std::function<void()> onTap) {
    if (!scene || isLocked(place)) return;
    auto spot = scene->getChildByName(place);
    if (!spot) return;
    auto padlock =
        engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(worldmap::PADLOCK);
    if (!padlock) return;
    // At the right end of the name tag, hanging from the tag's top edge; above the place
    // when it has no tag.
    platform::Rect bounds = spot->getBounds(scene.get());
    platform::Point at{bounds.x + bounds.width / 2, bounds.y};
    padlock->setMouseEnabled(false); // a press goes to the place, which tells why
    scene->addChildAt(padlock, scene->getChildIndex(spot.get()) + 1);
    if (auto tag = nameTag(spot)) {
        // At the tag's right end, or at its left end where something shown above the
        // place (a speech box) would cover the right one.
        platform::Rect t = tag->getBounds(scene.get());
        at = {t.right() + PADLOCK_HALF_WIDTH + PADLOCK_GAP, t.y - PADLOCK_RISE};
        padlock->setPosition(at.x, at.y);
        platform::Point middle = padlock->getBounds(nullptr).center();
        for (int i = scene->getChildIndex(padlock.get()) + 1; i < scene->numChildren(); ++i) {
            auto above = scene->getChildAt(i);
            if (above->visible() && above->alpha() > 0.05 &&
                above->hitTestPoint(middle.x, middle.y, true)) {
                at.x = t.x - PADLOCK_HALF_WIDTH - PADLOCK_GAP;
                break;
            }
        }
    }
    padlock->setPosition(at.x, at.y);
    spot->setButtonMode(true);
    auto listener = spot->addEventListener(platform::EventType::MOUSE_DOWN,
                                           [onTap = std::move(onTap)](platform::Event&) {
                                               if (onTap) onTap();
                                           });
    locks_[place] = {padlock, spot, listener, 0};
}

void LockedPlaces::clear() {
    for (auto& [place, lock] : locks_) {
        lock.spot->removeEventListener(lock.listener);
        lock.spot->setButtonMode(false);
    }
    locks_.clear();
}

platform::DisplayObjectPtr LockedPlaces::padlock(const std::string& place) const {
    auto found = locks_.find(place);
    return found == locks_.end() ? nullptr : found->second.padlock;
}

void LockedPlaces::wobble(const std::string& place) {
    auto found = locks_.find(place);
    if (found != locks_.end()) found->second.frame = 1;
}

bool LockedPlaces::wobbling(const std::string& place) const {
    auto found = locks_.find(place);
    return found != locks_.end() && found->second.frame > 0;
}

void LockedPlaces::update() {
    for (auto& [place, lock] : locks_) {
        if (lock.frame == 0) continue;
        double t = double(lock.frame) / WOBBLE_FRAMES;
        // Three swings from the shackle, each smaller than the one before.
        lock.padlock->setRotation(WOBBLE_DEGREES * (1 - t) * std::sin(t * 6 * PI));
        if (++lock.frame > WOBBLE_FRAMES) {
            lock.frame = 0;
            lock.padlock->setRotation(0);
        }
    }
}

} // namespace game
