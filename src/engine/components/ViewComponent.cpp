// The view component: its content container, its placement requests to the render
// manager and its following of the body and of the owner's life cycle.
#include "engine/components/ViewComponent.h"

#include "engine/components/Body.h"
#include "engine/components/BodyEvent.h"
#include "engine/components/ComponentLifeCicleEvent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/rendermanager/RenderManagerEvent.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"

#include "platform/automation/Log.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <string>

namespace engine {

namespace {

// Holds display content in one container and keeps it in step with the rest of its game object.
// Body events on the channel move and rotate the container, and owner events show or hide it.
// Level and layer changes are stored here and announced by an event, while attaching and detaching
// add the view to the core's render manager and take it away. The manager is looked up through the
// core at each use, and callers cope with there being none.
std::shared_ptr<BaseRenderManager> renderManager() {
    return GameCore::getInstance()->getRenderManager();
}

} // namespace

ViewComponent::ViewComponent(platform::DisplayObjectPtr aContent, int32_t level, int32_t layer)
    : content(std::make_shared<platform::Sprite>()), displayLevel(level), displayLayer(layer) {
    // Set before any content is added, so that a view made without an object still has something
    // to hit-test.
    hitContent = content;
    hide();
    if (aContent) addContent(aContent);
}

// Removing listeners needs just the raw this pointer, so it also works during destruction, when no
// shared pointer to the view is left.
ViewComponent::~ViewComponent() {
    listen(false);
}

platform::DisplayObjectPtr ViewComponent::getFirstContent() const {
    return content->getChildAt(0);
}

void ViewComponent::addContent(const platform::DisplayObjectPtr& object) {
    content->addChild(object);
    hitContent = content;
    // The search covers direct children and stops at the first match in child order; a "hitBox"
    // nested deeper is not found.
    for (const auto& child : content->children()) {
        if (child->name() == "hitBox") {
            hitContent = child;
            break;
        }
    }
}

void ViewComponent::cleanContent() {
    content->removeChildren();
}

void ViewComponent::removeMouse(const platform::DisplayObjectPtr& object) {
    auto container = std::dynamic_pointer_cast<platform::Container>(object);
    // Ends the recursion at objects that are not containers, and also covers a null object.
    if (!container) return;
    container->setMouseEnabled(false);
    container->setMouseChildren(false);
    for (const auto& child : container->children())
        removeMouse(child);
}

void ViewComponent::sendChange(const char* type) {
    auto me = std::static_pointer_cast<ViewComponent>(self());
    // Without a shared pointer to itself the view cannot be put in the event, so the new level or
    // layer is stored and nothing is sent.
    if (!me) return;
    dispatchEvent(RenderManagerEvent(type, me));
}

void ViewComponent::setDisplayLevel(int32_t level) {
    displayLevel = level;
    sendChange(RenderManagerEvent::DISPLAY_LEVEL_CHANGED);
}

void ViewComponent::setDisplayLayer(int32_t layer) {
    displayLayer = layer;
    sendChange(RenderManagerEvent::DISPLAY_LAYER_CHANGED);
}

void ViewComponent::setToFront() {
    auto rm = renderManager();
    auto me = std::static_pointer_cast<ViewComponent>(self());
    setDisplayLayer(rm && me ? rm->getNumChildrenFromLevel(me) : 0);
}

void ViewComponent::setFoward() {
    auto rm = renderManager();
    auto me = std::static_pointer_cast<ViewComponent>(self());
    int32_t top = rm && me ? rm->getNumChildrenFromLevel(me) : 0;
    // The child count is the upper limit: with 3 children, layer 2 goes to 3 and a further call
    // changes nothing.
    if (displayLayer < top) setDisplayLayer(displayLayer + 1);
}

void ViewComponent::setBackward() {
    if (displayLayer > 0) setDisplayLayer(displayLayer - 1);
}

void ViewComponent::setToBack() {
    setDisplayLayer(0);
}

void ViewComponent::setVisible(bool visible) {
    content->setVisible(visible);
}

void ViewComponent::centerInStage(const std::string& pivot) {
    (void)pivot; // callers name a pivot, but the view is always centred on its origin
    auto rm = renderManager();
    auto stage = rm ? rm->getStage() : nullptr;
    if (!stage) return;
    double w = stage->width();
    double h = stage->height();
    platform::debugLog(std::to_string(w));
    content->setPosition(w / 2, h / 2);
}

void ViewComponent::listen(bool on) {
    // Old listeners go first even when switching on, so repeated calls never leave the view
    // listening twice or on two channels.
    if (listenedChannel_) {
        listenedChannel_->removeEventListener(BodyEvent::POSITION_CHANGED, this,
                                              &ViewComponent::onBodyPosition);
        listenedChannel_->removeEventListener(BodyEvent::ROTATION_CHANGED, this,
                                              &ViewComponent::onBodyRotation);
        listenedChannel_->removeEventListener(ComponentLifeCicleEvent::OWNER_ATTACHED, this,
                                              &ViewComponent::onOwnerAttached);
        listenedChannel_->removeEventListener(ComponentLifeCicleEvent::OWNER_DETACHED, this,
                                              &ViewComponent::onOwnerDetached);
        listenedChannel_.reset();
    }
    if (!on) return;
    auto me = std::static_pointer_cast<ViewComponent>(self());
    Channel channel = getEventDispatcher();
    if (!channel || !me) return;
    // Weak: the channel outlives views, and must not keep them alive.
    channel->addEventListener(BodyEvent::POSITION_CHANGED, me, &ViewComponent::onBodyPosition,
                              false, 0, true);
    channel->addEventListener(BodyEvent::ROTATION_CHANGED, me, &ViewComponent::onBodyRotation,
                              false, 0, true);
    channel->addEventListener(ComponentLifeCicleEvent::OWNER_ATTACHED, me,
                              &ViewComponent::onOwnerAttached, false, 0, true);
    channel->addEventListener(ComponentLifeCicleEvent::OWNER_DETACHED, me,
                              &ViewComponent::onOwnerDetached, false, 0, true);
    listenedChannel_ = channel;
}

void ViewComponent::onAttach() {
    if (auto rm = renderManager()) rm->addView(std::static_pointer_cast<ViewComponent>(self()));
    listen(true);
}

// Hides the content first, so a view that is attached again later stays invisible until something
// shows it.
void ViewComponent::onDetach() {
    hide();
    listen(false);
    if (auto rm = renderManager()) rm->removeView(std::static_pointer_cast<ViewComponent>(self()));
}

void ViewComponent::onBodyPosition(BodyEvent& e) {
    if (!e.body) return;
    // Body coordinates are written straight to the container, so a position set by centerInStage
    // lasts until the next position event.
    content->setPosition(e.body->x(), e.body->y());
}

void ViewComponent::onBodyRotation(BodyEvent& e) {
    if (!e.body) return;
    content->setRotation(e.body->rotation());
}

void ViewComponent::onOwnerAttached(ComponentLifeCicleEvent&) {
    // With the flag off the view keeps both its visibility and its layer; detaching the owner
    // hides it whatever the flag says.
    if (!autoShowOnOwnerAttached) return;
    show();
    setToFront();
}

void ViewComponent::onOwnerDetached(ComponentLifeCicleEvent&) {
    hide();
}

} // namespace engine
