// The mascot's poses and outline: see ZuliView.h.
#include "game/Character/ZuliView.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/Voice.h"

#include "platform/Errors.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Filters.h"
#include "platform/display/Sprite.h"

namespace game {

namespace {

std::shared_ptr<platform::Container> newHolder() {
    return std::make_shared<platform::Sprite>();
}

} // namespace

ZuliView::ZuliView(int x, int y, std::shared_ptr<platform::Container> parent)
    : engine::ViewComponent(nullptr), holder(newHolder()) {
    // Must run first: it sets currSkin, which the positioning below dereferences. It throws when
    // no asset manager is installed or the class is not a clip, so construction fails with it.
    setActivePose(currPose);
    addContent(holder);
    if (parent) parent->addChild(holder);
    // The offset goes on the pose clip and not on the holder, so it lasts only as long as this
    // pose.
    currSkin->setPosition(x, y);
}

void ZuliView::setActivePose(const std::string& pose) {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets)
        throw platform::IllegalOperationError("ZuliView: nenhum gerenciador de recursos instalado");
    auto clip =
        std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(pose, LIBRARY));
    if (!clip)
        throw platform::IllegalOperationError("ZuliView: a pose '" + pose + "' não é um clipe");
    // State changes only after both checks above have passed, so a pose that fails to load leaves
    // the previous one on show with its name intact.
    currPose = pose;
    holder->removeChildren();
    clip->setPosition(0, 0);
    holder->addChild(clip);
    currSkin = clip;
    // The outline is a child of the pose clip and left the holder with the old one, so each new
    // pose needs its own.
    if (_lineFilter) renderOutline();
}

void ZuliView::moveMouth(platform::Clip& pose, bool speaking, int frame) {
    auto body = std::dynamic_pointer_cast<platform::Container>(pose.getChildByName(mascot::BODY));
    auto lips = body
                    ? std::dynamic_pointer_cast<platform::Clip>(body->getChildByName(mascot::MOUTH))
                    : nullptr;
    if (!lips) return;
    // With MOUTH_FRAMES at 4, frames 0 to 3 are open, 4 to 7 shut, and frame 8 opens again.
    // Integer division makes the steps.
    bool open = speaking && (frame / MOUTH_FRAMES) % 2 == 0;
    lips->gotoAndStop(open ? mascot::MOUTH_TALK : mascot::MOUTH_REST);
}

void ZuliView::onUpdate() {
    bool speaking = Voice::isSpeaking();
    // The update in which the voice stops still passes, because talking is true from the one
    // before. That last pass puts the mouth to rest; later silent updates return here.
    if (!speaking && !talking) return;
    talking = speaking;
    talkFrame = speaking ? talkFrame + 1 : 0;
    // The counter was already raised, so the first speaking update passes 0 and starts with an
    // open mouth. In silence it passes -1, which moveMouth ignores.
    if (currSkin) moveMouth(*currSkin, speaking, talkFrame - 1);
}

void ZuliView::lineFilter(bool on) {
    bool was = _lineFilter;
    _lineFilter = on;
    if (on && !was) renderOutline();
}

void ZuliView::renderOutline() {
    // The old bitmap must go before the clip is drawn again, or it would be drawn into the new
    // outline.
    if (platform::DisplayObjectPtr old = currSkin->getChildByName(OUTLINE_BITMAP))
        currSkin->removeChild(old);
    platform::DisplayObjectPtr shadow = currSkin->getChildByName(mascot::SHADOW);
    // Hidden only while the clip is drawn, so that the glow does not trace a rim around the shadow
    // too.
    if (shadow) shadow->setVisible(false);
    platform::GlowFilter glow(0x000000, 1, 1.3, 1.3, 40, 3, false, false);
    platform::BitmapPtr outline = Assets::drawWithEffect(*currSkin, glow);
    outline->setName(OUTLINE_BITMAP);
    // Beneath the mascot's own drawing, which stays visible: the bitmap adds the rim.
    currSkin->addChildAt(outline, 0);
    if (shadow) shadow->setVisible(true);
}

} // namespace game
