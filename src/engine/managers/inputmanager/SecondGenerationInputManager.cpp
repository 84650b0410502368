// The program's input manager: topmost-first ordering of targets, one current target per
// pulse, hit content by shape, box or probe, and the targets' key handlers.
#include "engine/managers/inputmanager/SecondGenerationInputManager.h"

#include "engine/components/ComponentOwner.h"
#include "engine/components/TargetComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/managers/inputmanager/InputManagerEvent.h"

#include "platform/display/DisplayEvents.h"

#include <algorithm>

namespace engine {

namespace {

// The path of child indices from the root container down to the object; empty when the
// object is not inside the root.
std::vector<int> pathFromRoot(const platform::DisplayObject* object,
                              const platform::Container* root) {
    std::vector<int> path;
    const platform::DisplayObject* node = object;
    while (node && node != root) {
        const platform::Container* parent = node->parent();
        if (!parent) return {};
        path.push_back(parent->getChildIndex(node));
        node = parent;
    }
    if (node != root) return {};
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

SecondGenerationInputManager::SecondGenerationInputManager(
    std::shared_ptr<platform::Container> aRoot, bool aTestByBoundBox)
    : DefaultInputManager(std::move(aRoot)), testByBoundBox(aTestByBoundBox) {}

void SecondGenerationInputManager::onAttach() {
    targets = {};
    keyDownList = {};
    eventQueue = {};
    currentPointers = {std::make_shared<InputPointer>()};
    probe = std::make_shared<platform::Shape>();
    probe->graphics().beginFill(0, 1);
    probe->graphics().drawRect(0, 0, 1, 1);
    probe->graphics().endFill();
    DefaultInputManager::onAttach();
}

void SecondGenerationInputManager::reset() {
    targets = {};
    keyDownList = {};
    eventQueue = {};
    currentPointers = {std::make_shared<InputPointer>()};
    lastAction = 0;
    pressedTarget_.reset();
}

void SecondGenerationInputManager::onPointerReport(platform::Event& e) {
    if (e.type() != platform::EventType::MOUSE_MOVE) {
        TargetComponent::KeyRecord record{"mouse", e.type() == platform::EventType::MOUSE_DOWN, &e};
        for (const auto& t : std::vector(targets))
            record.pressed ? t->onKeyDown(record) : t->onKeyUp(record);
    }
    DefaultInputManager::onPointerReport(e);
}

void SecondGenerationInputManager::onKeyReport(platform::Event& e) {
    TargetComponent::KeyRecord record{"keyboard", e.type() == platform::EventType::KEY_DOWN, &e};
    for (const auto& t : std::vector(targets))
        record.pressed ? t->onKeyDown(record) : t->onKeyUp(record);
    DefaultInputManager::onKeyReport(e);
}

void SecondGenerationInputManager::sortTargets() {
    // Topmost first. Two views in one container: the higher index first; a view nested in
    // another view's content: the nested one first. Ordering by the whole path from the
    // stage (painting order, reversed) satisfies both rules and also orders targets on
    // different canvases by how they are stacked; targets whose first active view is
    // missing or off the stage go last, in their present order.
    struct Keyed {
        std::vector<int> path;
        std::shared_ptr<TargetComponent> target;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(targets.size());
    for (const auto& t : targets) {
        Keyed k{{}, t};
        if (ComponentOwner* owner = t->getOwner()) {
            if (auto view = owner->getActiveComponentByClass<ViewComponent>())
                k.path = pathFromRoot(view->getContent().get(), root.get());
        }
        keyed.push_back(std::move(k));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.path.empty() || b.path.empty()) return !a.path.empty() && b.path.empty();
        return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(),
                                            a.path.end());
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        targets[i] = std::move(keyed[i].target);
}

bool SecondGenerationInputManager::hits(const TargetComponent& target, const ViewComponent& view,
                                        int32_t x, int32_t y) {
    const auto& hitContent = view.getHitContent();
    if (!hitContent) return false;
    if (!testByBoundBox) return hitContent->hitTestPoint(x, y, target.shapeHit());
    probe->setPosition(x, y);
    return probe->hitTestObject(*hitContent);
}

std::shared_ptr<TargetComponent> SecondGenerationInputManager::targetAt(int32_t x, int32_t y) {
    if (!probe) {
        probe = std::make_shared<platform::Shape>();
        probe->graphics().beginFill(0, 1);
        probe->graphics().drawRect(0, 0, 1, 1);
        probe->graphics().endFill();
    }
    for (const auto& t : targets) {
        if (!t->isActive()) continue;
        auto view = viewOf(*t);
        if (view && view->isVisible() && hits(*t, *view, x, y)) return t;
    }
    return nullptr;
}

void SecondGenerationInputManager::deliverPointerEvents() {
    sortTargets();
    auto pointer = getPointer();
    const InputPointer& p = *pointer;
    auto current = targetAt(p.x, p.y);
    const auto snapshot = targets; // listeners may register or remove targets
    for (const auto& t : snapshot) {
        if (!t->isActive()) continue;
        t->pressed = p.isPressed;
        t->dragged = p.isPressed;
        if (p.isMoving && t != current && t->hasPointer) {
            t->hasPointer = false;
            send(InputManagerEvent::POINTER_OUT, t);
        }
    }
    // The pressed flags above follow the pointer, so at a release they are already clear.
    // Taps are decided instead by where the press went: a release on the target that got
    // the last down (with no release in between) is a tap.
    if (current) {
        if (p.state == InputPointer::JUST_PRESSED) {
            current->pressed = true;
            pressedTarget_ = current;
            send(InputManagerEvent::POINTER_DOWN, current);
        }
        if (p.state == InputPointer::JUST_RELEASED) {
            send(InputManagerEvent::POINTER_UP, current);
            if (pressedTarget_.lock() == current) send(InputManagerEvent::POINTER_TAP, current);
        }
        if (p.isMoving) {
            send(InputManagerEvent::POINTER_MOVE, current);
            if (!current->hasPointer) {
                current->hasPointer = true;
                send(InputManagerEvent::POINTER_OVER, current);
            }
            if (current->pressed) {
                current->dragged = true;
                send(InputManagerEvent::POINTER_DRAG, current);
            }
        }
    }
    if (p.state == InputPointer::JUST_RELEASED) pressedTarget_.reset();
}

} // namespace engine
