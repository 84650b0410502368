// The stage fixture with an input manager installed, actors that are targets, and a
// recorder of the pointer events each actor hears on its channel.
#pragma once

#include "engine/support/StageFixture.h"

#include "engine/components/TargetComponent.h"
#include "engine/managers/inputmanager/InputManagerEvent.h"
#include "engine/managers/inputmanager/SecondGenerationInputManager.h"

#include <map>
#include <string>
#include <vector>

namespace enginetest {

struct TargetActor : Actor {
    std::shared_ptr<engine::TargetComponent> target;
    // Short names of the pointer events heard: "down", "up", "tap", "move", "drag", "over", "out".
    std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
};

class InputFixture : public StageFixture {
protected:
    // Installs the manager (made by makeManager) before any target is made.
    void install(std::shared_ptr<engine::DefaultInputManager> manager) {
        input = std::move(manager);
        core->setInputManager(input);
    }

    TargetActor addTarget(platform::DisplayObjectPtr content, double x = 0, double y = 0,
                          int32_t level = engine::DefaultRenderManager::WORLD_CANVAS,
                          bool autoDrag = false) {
        TargetActor a;
        static_cast<Actor&>(a) = addActor(std::move(content), level, x, y);
        a.target = std::make_shared<engine::TargetComponent>(autoDrag);
        a.object->addComponent(a.target, "target");
        auto heard = a.heard;
        const std::map<std::string, std::string> names = {
            {engine::InputManagerEvent::POINTER_DOWN, "down"},
            {engine::InputManagerEvent::POINTER_UP, "up"},
            {engine::InputManagerEvent::POINTER_TAP, "tap"},
            {engine::InputManagerEvent::POINTER_MOVE, "move"},
            {engine::InputManagerEvent::POINTER_DRAG, "drag"},
            {engine::InputManagerEvent::POINTER_OVER, "over"},
            {engine::InputManagerEvent::POINTER_OUT, "out"}};
        for (const auto& [type, name] : names) {
            a.object->addEventListener(
                type, [heard, name = name](platform::Event&) { heard->push_back(name); });
        }
        return a;
    }

    void pulse() { input->update(); }

    std::shared_ptr<engine::DefaultInputManager> input;
};

using Heard = std::vector<std::string>;

} // namespace enginetest
