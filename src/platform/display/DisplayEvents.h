// The events of the display tree: pointer, key and frame events. Pointer events bubble
// and carry the pointer's position in stage and in the current target's coordinates.
#pragma once

#include "platform/events/Event.h"

#include <cstdint>
#include <memory>

namespace platform {

class DisplayObject;

namespace EventType {
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* ADDED = "added";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ACTIVATE = "activate";     // the program came to the foreground
inline constexpr const char* DEACTIVATE = "deactivate"; // the program went to the background
inline constexpr const char* RESIZE = "resize";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_OVER = "mouseOver"; // bubbles
inline constexpr const char* MOUSE_OUT = "mouseOut";   // bubbles
inline constexpr const char* ROLL_OVER = "rollOver"; // does not bubble; sent to each entered object
inline constexpr const char* ROLL_OUT = "rollOut";   // does not bubble; sent to each left object
inline constexpr const char* CLICK = "click";        // press and release on the same object
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* KEY_UP = "keyUp";
// Text typed (or composed by an input method, or given by an on-screen keyboard): sent
// to the stage only; a text field that has the focus listens there.
inline constexpr const char* TEXT_INPUT = "textInput";
} // namespace EventType

class MouseEvent : public Event {
public:
    MouseEvent(std::string type, bool bubbles, double atX, double atY, bool isButtonDown)
        : Event(std::move(type), bubbles), stageX(atX), stageY(atY), buttonDown(isButtonDown) {}
    double stageX, stageY;
    bool buttonDown;
    // For over and out: the object the pointer came from or went to (may be none).
    std::shared_ptr<DisplayObject> relatedObject;
    // The position in the coordinates of the object whose listeners run now.
    double localX() const;
    double localY() const;
};

// Key codes of the keys the program cares about; other keys carry their SDL key code.
namespace Keyboard {
inline constexpr uint32_t BACKSPACE = 8;
inline constexpr uint32_t ENTER = 13;
inline constexpr uint32_t ESCAPE = 27;
inline constexpr uint32_t SPACE = 32;
inline constexpr uint32_t LEFT = 37;
inline constexpr uint32_t UP = 38;
inline constexpr uint32_t RIGHT = 39;
inline constexpr uint32_t DOWN = 40;
inline constexpr uint32_t F11 = 122;
// The device's back and menu keys.
inline constexpr uint32_t BACK = 0x01000016;
inline constexpr uint32_t MENU = 0x01000012;
} // namespace Keyboard

class KeyboardEvent : public Event {
public:
    KeyboardEvent(std::string type, uint32_t code, uint32_t character = 0)
        : Event(std::move(type), true, true), keyCode(code), charCode(character) {}
    uint32_t keyCode;
    uint32_t charCode;
};

// Text the person typed, as UTF-8 (one or more characters).
class TextEvent : public Event {
public:
    TextEvent(std::string type, std::string typed)
        : Event(std::move(type)), text(std::move(typed)) {}
    std::string text;
};

// A notice announced by a clip's timeline; its type is the notice's text. Bubbles.
class NoticeEvent : public Event {
public:
    explicit NoticeEvent(std::string notice) : Event(std::move(notice), true) {}
};

} // namespace platform
