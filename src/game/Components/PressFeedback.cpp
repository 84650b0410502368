// Sound and ring for every press: see PressFeedback.h.
#include "game/Components/PressFeedback.h"

#include "game/PirulandaUtil/ClubSounds.h"
#include "game/contracts/SoundContract.h"
#include "platform/automation/ControlAudit.h"
#include "platform/display/DisplayEvents.h"

#include <algorithm>

namespace game {

namespace {
constexpr double TAP_VOLUME = 0.6;
constexpr uint32_t RING_COLOR = 0xFF5FA2;
constexpr uint32_t GLOW_COLOR = 0xFFFFFF;
} // namespace

PressFeedback::PressFeedback(platform::StagePtr stage_) : stage(std::move(stage_)) {
    pressListener = stage->addEventListener(
        platform::EventType::MOUSE_DOWN, [this](platform::Event& e) { onPress(e); }, true);
    frameListener = stage->addEventListener(platform::EventType::ENTER_FRAME,
                                            [this](platform::Event& e) { onFrame(e); });
}

PressFeedback::~PressFeedback() {
    stage->removeEventListener(pressListener);
    stage->removeEventListener(frameListener);
    for (auto& ring : rings_)
        if (ring->parent()) ring->parent()->removeChild(ring);
}

void PressFeedback::onPress(platform::Event& e) {
    auto* target = dynamic_cast<platform::DisplayObject*>(e.target());
    if (!target) return;
    platform::DisplayObjectPtr control = platform::ControlAudit::controlFor(*target);
    if (!control) return;
    if (ClubSounds::ready()) {
        try {
            ClubSounds::playSoundEffect(sounds::SOUND_TAP, TAP_VOLUME);
        } catch (const std::exception&) {
            // Before the sounds are ready a press simply stays silent.
        }
    }
    platform::Rect b = control->getBounds(nullptr);
    // A work area the finger paints on (the makeup mirror, the manicure table) answers with
    // its tool: a ring over it would veil what is being painted at every stroke.
    if (b.width * b.height > WORK_AREA_SHARE * stage->stageWidth() * stage->stageHeight()) return;
    double w = b.width + 8, h = b.height + 8, r = std::min(36.0, std::min(w, h) / 2);
    // A shape alone would still catch the pointer for its parent: the ring is a sprite that
    // lets every press through, the next one on the same control too.
    auto ring = std::make_shared<platform::Sprite>();
    ring->setMouseEnabled(false);
    ring->setMouseChildren(false);
    ring->graphics().beginFill(GLOW_COLOR, 0.3);
    ring->graphics().lineStyle(5, RING_COLOR, 0.9);
    ring->graphics().drawRoundRect(-w / 2, -h / 2, w, h, 2 * r, 2 * r);
    ring->graphics().endFill();
    ring->setPosition(b.center().x, b.center().y);
    stage->addChild(ring);
    rings_.push_back(ring);
    ages.push_back(0);
}

void PressFeedback::onFrame(platform::Event&) {
    for (size_t i = 0; i < rings_.size();) {
        int age = ++ages[i];
        if (age >= RING_FRAMES) {
            if (rings_[i]->parent()) rings_[i]->parent()->removeChild(rings_[i]);
            rings_.erase(rings_.begin() + long(i));
            ages.erase(ages.begin() + long(i));
            continue;
        }
        double t = double(age) / RING_FRAMES;
        rings_[i]->setScale(1 + RING_GROWTH * t);
        rings_[i]->setAlpha(1 - t);
        ++i;
    }
}

} // namespace game
