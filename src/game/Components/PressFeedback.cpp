// Sound and squash for every press: see PressFeedback.h.
#include "game/Components/PressFeedback.h"

#include "game/MainGameStateManager.h"
#include "platform/automation/ControlAudit.h"
#include "platform/display/DisplayEvents.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr double TAP_VOLUME = 0.6;
}

PressFeedback::PressFeedback(platform::StagePtr stage_) : stage(std::move(stage_)) {
    pressListener = stage->addEventListener(
        platform::EventType::MOUSE_DOWN, [this](platform::Event& e) { onPress(e); }, true);
    frameListener = stage->addEventListener(platform::EventType::ENTER_FRAME,
                                            [this](platform::Event& e) { onFrame(e); });
}

PressFeedback::~PressFeedback() {
    stage->removeEventListener(pressListener);
    stage->removeEventListener(frameListener);
    for (Squash& s : squashes)
        if (auto o = s.object.lock()) {
            o->setScaleX(s.scaleX);
            o->setScaleY(s.scaleY);
            o->setPosition(s.x, s.y);
        }
}

void PressFeedback::onPress(platform::Event& e) {
    auto* target = dynamic_cast<platform::DisplayObject*>(e.target());
    if (!target) return;
    platform::DisplayObjectPtr control = platform::ControlAudit::controlFor(*target);
    if (!control || !control->parent()) return;
    if (MainGameStateManager::current()) {
        try {
            MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_TAP, TAP_VOLUME);
        } catch (const std::exception&) {
            // Before the sounds are ready a press simply stays silent.
        }
    }
    for (Squash& s : squashes)
        if (s.object.lock() == control) {
            s.frame = 0; // a second press starts the squash again from where it stood
            return;
        }
    platform::Rect b = control->getBounds(control->parent());
    squashes.push_back(
        {control, control->x(), control->y(), control->scaleX(), control->scaleY(), b.center(), 0});
}

void PressFeedback::onFrame(platform::Event&) {
    for (auto it = squashes.begin(); it != squashes.end();) {
        auto o = it->object.lock();
        ++it->frame;
        if (!o || it->frame >= SQUASH_FRAMES) {
            if (o) {
                o->setScaleX(it->scaleX);
                o->setScaleY(it->scaleY);
                o->setPosition(it->x, it->y);
            }
            it = squashes.erase(it);
            continue;
        }
        double f = 1 - SQUASH_DEPTH * std::sin(std::numbers::pi * it->frame / SQUASH_FRAMES);
        o->setScaleX(it->scaleX * f);
        o->setScaleY(it->scaleY * f);
        o->setPosition(it->pivot.x + (it->x - it->pivot.x) * f,
                       it->pivot.y + (it->y - it->pivot.y) * f);
        ++it;
    }
}

} // namespace game
