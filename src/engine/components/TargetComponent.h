// Makes its owner a receiver of pointer events: the input manager hit-tests the owner's
// first view and sends the events through this target, on the owner's channel. With
// autoDrag the target drags the owner's Body with the pointer. Raw key and pointer
// reports go to an optional handler.
#pragma once

#include "engine/components/Component.h"

#include "platform/events/Event.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class InputManagerEvent;

class TargetComponent : public Component {
public:
    // A raw report passed to the key handler.
    struct KeyRecord {
        std::string type;                       // "keyboard" or "mouse"
        bool pressed = false;                   // down or press: true; up or release: false
        const platform::Event* event = nullptr; // the host's report, valid during the call
    };
    using KeyHandler = std::function<void(const KeyRecord&)>;

    explicit TargetComponent(bool autoDrag = false);

    bool shapeHit() const { return shapeHit_; }
    void setShapeHit(bool v) { shapeHit_ = v; }
    bool isButton() const { return isButton_; }
    void setIsButton(bool v) { isButton_ = v; }

    void setKeyHandler(KeyHandler handler) { keyHandler = std::move(handler); }
    // Both pass the record to the key handler, if one is set.
    void onKeyDown(const KeyRecord& record);
    void onKeyUp(const KeyRecord& record);

    // Kept by the input manager (engine-internal).
    bool pressed = false;
    bool dragged = false;
    bool hasPointer = false;

    bool autoDrag;
    // Pointer position minus body position at the last press (with autoDrag).
    int32_t dragDeltaX = 0;
    int32_t dragDeltaY = 0;

protected:
    // Registers with the core's input manager and listens for down and drag events.
    void onAttach() override;
    void onDetach() override;

    KeyHandler keyHandler;

private:
    void onPointerDown(InputManagerEvent& e);
    void onPointerDrag(InputManagerEvent& e);

    bool shapeHit_ = true;
    bool isButton_ = false;
    Channel listenedChannel_;
};

using TargetComponentPtr = std::shared_ptr<TargetComponent>;

} // namespace engine
