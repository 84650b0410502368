// The fallback input manager: host reports, keys, newness of the pointer state, pointer
// events to every hit target in registration order, and the scheduled events.
#include "engine/managers/inputmanager/DefaultInputManager.h"

#include "engine/components/ComponentOwner.h"
#include "engine/components/TargetComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/managers/inputmanager/InputManagerEvent.h"

#include "platform/display/DisplayEvents.h"

#include <algorithm>

namespace engine {

// Collects host reports in one shared pointer and a list of held keys, then turns them into events
// once per pulse. Reports only change that state; onUpdate ages it, tests each target against it,
// clears the movement flags and sends the scheduled events last. The press, drag and hover flags
// kept on each target link one pulse to the next, which is how taps, drags and leaving are
// recognised.
DefaultInputManager::DefaultInputManager(std::shared_ptr<platform::Container> aRoot)
    : root(std::move(aRoot)) {
    currentPointers.push_back(std::make_shared<InputPointer>());
}

DefaultInputManager::~DefaultInputManager() {
    // The root's listeners capture this object by raw pointer, so they must be gone before it is.
    listen(false);
}

void DefaultInputManager::listen(bool on) {
    if (root) {
        // Old listeners go first in either case, so calling listen(true) twice does not double the
        // reports.
        for (platform::ListenerId id : rootListeners_)
            root->removeEventListener(id);
    }
    rootListeners_.clear();
    if (!on || !root) return;
    auto pointer = [this](platform::Event& e) { onPointerReport(e); };
    auto key = [this](platform::Event& e) { onKeyReport(e); };
    rootListeners_.push_back(root->addEventListener(platform::EventType::KEY_DOWN, key));
    rootListeners_.push_back(root->addEventListener(platform::EventType::KEY_UP, key));
    rootListeners_.push_back(root->addEventListener(platform::EventType::MOUSE_DOWN, pointer));
    rootListeners_.push_back(root->addEventListener(platform::EventType::MOUSE_UP, pointer));
    rootListeners_.push_back(root->addEventListener(platform::EventType::MOUSE_MOVE, pointer));
}

void DefaultInputManager::onAttach() {
    listen(true);
}

void DefaultInputManager::onDetach() {
    listen(false);
}

void DefaultInputManager::addTarget(const std::shared_ptr<TargetComponent>& target) {
    if (!target)
        throw platform::Error(
            "[DefaultInputManager.addTarget] Parâmetro aTarget não pode ser nulo.");
    // Removing first keeps a single entry per target; registering again moves it to the end of the
    // delivery order.
    removeTarget(target);
    targets.push_back(target);
}

void DefaultInputManager::removeTarget(const std::shared_ptr<TargetComponent>& target) {
    std::erase(targets, target);
}

bool DefaultInputManager::hasTarget(const std::shared_ptr<TargetComponent>& target) {
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

bool DefaultInputManager::getKeyPressed(uint32_t keyCode) {
    // Asking consumes the key: every entry for it goes, and a second call gives false until
    // another key-down report arrives. keyIsPressed looks without removing.
    return std::erase(keyDownList, keyCode) > 0;
}

bool DefaultInputManager::keyIsPressed(uint32_t keyCode) {
    return std::find(keyDownList.begin(), keyDownList.end(), keyCode) != keyDownList.end();
}

std::shared_ptr<InputPointer> DefaultInputManager::getPointer() {
    if (currentPointers.empty()) currentPointers.push_back(std::make_shared<InputPointer>());
    return currentPointers.front();
}

std::vector<std::shared_ptr<InputPointer>> DefaultInputManager::getCurrentPointers() {
    return currentPointers;
}

void DefaultInputManager::scheduleEvent(const std::shared_ptr<Component>& component,
                                        std::shared_ptr<platform::Event> event) {
    // Null arguments are accepted here and filtered out when the queue is sent.
    eventQueue.emplace_back(component, std::move(event));
}

void DefaultInputManager::reset() {
    targets.clear();
    keyDownList.clear();
    eventQueue.clear();
    // The pointer object is reused, so holders of it see the reset; its position and the root
    // listeners stay as they were.
    InputPointer& p = *getPointer();
    p.state = InputPointer::RELEASED;
    p.isPressed = p.isMoving = p.isDragging = p.containsPointer = false;
    lastAction = 0;
}

void DefaultInputManager::onPointerReport(platform::Event& e) {
    auto* report = dynamic_cast<platform::MouseEvent*>(&e);
    if (!report) return;
    InputPointer& p = *getPointer();
    // The cast cuts fractions toward zero, so 12.7 becomes 12.
    p.x = static_cast<int32_t>(report->stageX);
    p.y = static_cast<int32_t>(report->stageY);
    if (e.type() == platform::EventType::MOUSE_DOWN) {
        p.state = InputPointer::JUST_PRESSED;
        p.isPressed = true;
    } else if (e.type() == platform::EventType::MOUSE_UP) {
        p.state = InputPointer::JUST_RELEASED;
        p.isPressed = false;
    } else {
        p.isMoving = true;
        p.isDragging = p.isPressed;
    }
}

void DefaultInputManager::onKeyReport(platform::Event& e) {
    auto* report = dynamic_cast<platform::KeyboardEvent*>(&e);
    if (!report) return;
    if (e.type() == platform::EventType::KEY_DOWN)
        keyDownList.push_back(report->keyCode); // repeats append again
    else
        getKeyPressed(report->keyCode);
}

void DefaultInputManager::ageState() {
    InputPointer& p = *getPointer();
    if (p.state == lastAction) p.state = InputPointer::PRESSED;
    if (p.state == lastAction) p.state = InputPointer::RELEASED;
}

std::shared_ptr<ViewComponent> DefaultInputManager::viewOf(const TargetComponent& target) {
    ComponentOwner* owner = target.getOwner();
    // A target without an owner, or whose owner has no view, gets null and is skipped in delivery.
    return owner ? owner->getComponentByClass<ViewComponent>() : nullptr;
}

void DefaultInputManager::send(const char* type, const std::shared_ptr<TargetComponent>& target) {
    target->dispatchEvent(InputManagerEvent(type, target, getPointer()));
}

void DefaultInputManager::deliverPointerEvents() {
    const InputPointer& p = *getPointer();
    // A target removed by a listener still receives the rest of this pulse if it stays active.
    const auto snapshot = targets; // listeners may register or remove targets
    for (const auto& t : snapshot) {
        if (!t->isActive()) continue;
        auto view = viewOf(*t);
        if (!view || !view->isVisible()) continue;
        bool hit = view->getContent()->hitTestPoint(p.x, p.y, true);
        if (p.state == InputPointer::JUST_PRESSED && hit) {
            t->pressed = true;
            send(InputManagerEvent::POINTER_DOWN, t);
        }
        if (p.state == InputPointer::JUST_RELEASED) {
            if (hit) {
                send(InputManagerEvent::POINTER_UP, t);
                // A tap needs the press on the same target: pressed on A and released over B, B
                // gets only POINTER_UP, and A just has its flags cleared.
                if (t->pressed) send(InputManagerEvent::POINTER_TAP, t);
            }
            t->pressed = false;
            t->dragged = false;
        }
        if (p.isMoving) {
            if (hit) {
                send(InputManagerEvent::POINTER_MOVE, t);
                // hasPointer makes over and out fire once per crossing, while move repeats.
                if (!t->hasPointer) {
                    t->hasPointer = true;
                    send(InputManagerEvent::POINTER_OVER, t);
                }
            } else if (t->hasPointer) {
                t->hasPointer = false;
                send(InputManagerEvent::POINTER_OUT, t);
            }
            // No hit is needed here, so a pressed target goes on getting drags after the pointer
            // leaves it. A release in the same pulse has already cleared the flag.
            if (t->pressed) {
                t->dragged = true;
                send(InputManagerEvent::POINTER_DRAG, t);
            }
        }
    }
}

void DefaultInputManager::sendScheduledEvents() {
    // Events scheduled while these are sent wait for the next pulse.
    std::vector<ScheduledEvent> due;
    due.swap(eventQueue);
    for (const ScheduledEvent& entry : due) {
        // Entries for a target that is inactive now are dropped, not kept for a later pulse.
        if (entry.target && entry.event && entry.target->isActive())
            entry.target->dispatchEvent(*entry.event);
    }
}

void DefaultInputManager::onUpdate() {
    ageState();
    deliverPointerEvents();
    InputPointer& p = *getPointer();
    // Cleared only after delivery, so several moves between two pulses count as one, at the last
    // position.
    p.isMoving = false;
    p.isDragging = false;
    // Remembering what was just delivered lets ageState replace it next pulse; without it one
    // press report would send POINTER_DOWN again on each pulse.
    lastAction = p.state;
    sendScheduledEvents();
}

} // namespace engine
