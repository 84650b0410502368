// The cursor component: a clip in place of the system pointer, its four states and the
// stage listeners that move and press it.
#include "engine/components/CursorComponent.h"

#include "engine/components/CursorEvent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"

#include "platform/Errors.h"
#include "platform/display/DisplayEvents.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// The frame of the clip that shows a state; 0 for a text that is no state.
int frameOfState(const std::string& state) {
    if (state == CursorComponent::CURSOR_ARROW) return 1;
    if (state == CursorComponent::CURSOR_BUTTON) return 2;
    if (state == CursorComponent::CURSOR_BUTTON_PRESSED) return 3;
    if (state == CursorComponent::CURSOR_WRONG) return 4;
    return 0;
}

void keepFromPointer(platform::Clip& clip) {
    clip.setMouseEnabled(false);
    clip.setMouseChildren(false);
}

} // namespace

CursorComponent::CursorComponent(std::shared_ptr<platform::Clip> aCursor)
    : cursor(std::move(aCursor)) {
    if (!cursor) cursor = std::make_shared<platform::Clip>();
}

CursorComponent::~CursorComponent() {
    if (auto s = stage_.lock()) {
        for (platform::ListenerId id : stageListeners_)
            s->removeEventListener(id);
    }
}

void CursorComponent::setState(const std::string& state) {
    _state = state;
    keepFromPointer(*cursor);
    int frame = frameOfState(state);
    if (frame == 0)
        throw platform::Error("Utilize um valor valido para o estado do CursorComponent.");
    cursor->gotoAndStop(frame);
}

void CursorComponent::hideState(const std::string& state) {
    hiddenStates.push_back(state);
    if (state == _state) cursor->setVisible(false);
}

void CursorComponent::showState(const std::string& state) {
    auto it = std::find(hiddenStates.begin(), hiddenStates.end(), state);
    if (it != hiddenStates.end()) hiddenStates.erase(it);
    if (state == _state) cursor->setVisible(true);
}

void CursorComponent::setSystemPointerVisible(platform::Stage* stage, bool visible) {
    // The host owns the system pointer; only the host of our stage is asked.
    platform::Host* host = platform::Host::installed();
    if (host && (!stage || &host->stage() == stage)) host->setPointerVisible(visible);
}

platform::Stage* CursorComponent::stage() const {
    return stage_.lock().get();
}

void CursorComponent::enable() {
    Component::enable();
    // A "CursorPointer" clip is never drawn, so the system pointer stays for it.
    if (replacing_) setSystemPointerVisible(stage(), false);
}

void CursorComponent::disable() {
    Component::disable();
    setSystemPointerVisible(stage(), true);
}

void CursorComponent::onAttach() {
    auto renderer = GameCore::getInstance()->getRenderManager();
    auto s = renderer ? renderer->getStage() : nullptr;
    stage_ = s;
    if (cursor->name() == "CursorPointer") {
        replacing_ = false;
        setSystemPointerVisible(s.get(), true);
        return;
    }
    replacing_ = true;
    keepFromPointer(*cursor);
    if (auto canvas = renderer->getCursorCanvas()) {
        canvas->setMouseEnabled(false);
        canvas->setMouseChildren(false);
        canvas->addChild(cursor);
    }
    cursor->setPosition(-50, -50);
    cursor->gotoAndStop(1);
    setSystemPointerVisible(s.get(), false);
    isAuto = true;
    if (s) {
        // Ahead of every other listener: the capture phase of the stage for events aimed
        // at anything on it, and the stage's own target phase when nothing is under the
        // pointer.
        auto handler = [this](platform::Event& e) { onStagePointer(e); };
        for (const char* type : {platform::EventType::MOUSE_DOWN, platform::EventType::MOUSE_UP,
                                 platform::EventType::MOUSE_MOVE}) {
            stageListeners_.push_back(s->addEventListener(type, handler, true, INT_MAX));
            stageListeners_.push_back(s->addEventListener(type, handler, false, INT_MAX));
        }
    }
    if (auto me = std::static_pointer_cast<CursorComponent>(self()); me && getEventDispatcher()) {
        listenedChannel_ = getEventDispatcher();
        listenedChannel_->addEventListener(CursorEvent::CHANGE_STATE, me,
                                           &CursorComponent::onChangeState, false, 0, true);
    }
}

void CursorComponent::onDetach() {
    if (auto s = stage_.lock()) {
        for (platform::ListenerId id : stageListeners_)
            s->removeEventListener(id);
    }
    stageListeners_.clear();
    if (listenedChannel_) {
        listenedChannel_->removeEventListener(CursorEvent::CHANGE_STATE, this,
                                              &CursorComponent::onChangeState);
        listenedChannel_.reset();
    }
    if (auto* parent = cursor->parent()) parent->removeChild(cursor);
    // The state that used the clip is going: give the pointer back for the next one.
    if (replacing_) setSystemPointerVisible(stage(), true);
    replacing_ = false;
}

void CursorComponent::onStagePointer(platform::Event& e) {
    // The target-phase registration also hears the bubble phase; that event was already
    // handled in the capture phase.
    if (e.eventPhase() == platform::EventPhase::Bubbling) return;
    auto* report = dynamic_cast<platform::MouseEvent*>(&e);
    if (!report) return;
    if (e.type() == platform::EventType::MOUSE_MOVE) {
        cursor->setPosition(report->stageX, report->stageY);
    } else if (e.type() == platform::EventType::MOUSE_DOWN) {
        if (_state == CURSOR_BUTTON) setState(CURSOR_BUTTON_PRESSED);
    } else if (_state == CURSOR_BUTTON_PRESSED) {
        setState(CURSOR_BUTTON);
    }
}

void CursorComponent::onChangeState(CursorEvent& e) {
    setState(e.state);
}

void CursorComponent::onUpdate() {
    auto s = stage_.lock();
    if (!isAuto || !s) return;
    std::string shape = s->requestedCursor() == platform::CursorShape::Hand ? "button" : "arrow";
    if (shape == lastAuto) return;
    if (shape == "arrow" || shape == "auto")
        setState(CURSOR_ARROW);
    else if (shape == "button")
        setState(CURSOR_BUTTON);
    lastAuto = shape;
}

} // namespace engine
