// The input manager the program installs: targets are ordered topmost first at every
// pulse and only the topmost target under the pointer gets down, up, move, over and drag
// (the others can only get out). Hit tests use the view's hit content, by shape or box
// as the target asks, or a 1 x 1 probe against the bounding box (testByBoundBox). Every
// registered target's key handler hears the raw key and pointer reports.
#pragma once

#include "engine/managers/inputmanager/DefaultInputManager.h"

#include "platform/display/Shape.h"

#include <memory>

namespace engine {

class SecondGenerationInputManager : public DefaultInputManager {
public:
    explicit SecondGenerationInputManager(std::shared_ptr<platform::Container> root,
                                          bool testByBoundBox = false);

    // New lists and a new pointer.
    void reset() override;

    // The topmost active target whose visible view's hit content holds the stage point.
    std::shared_ptr<TargetComponent> targetAt(int32_t x, int32_t y);
    // Orders `targets` topmost first (step 1 of the pulse).
    void sortTargets();

    bool testByBoundBox;

protected:
    void onAttach() override;
    void onPointerReport(platform::Event& e) override;
    void onKeyReport(platform::Event& e) override;
    void deliverPointerEvents() override;

    std::shared_ptr<platform::Shape> probe;

private:
    bool hits(const TargetComponent& target, const ViewComponent& view, int32_t x, int32_t y);

    // The target that got the last POINTER_DOWN, for taps (see deliverPointerEvents).
    std::weak_ptr<TargetComponent> pressedTarget_;
};

} // namespace engine
