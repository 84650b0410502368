// Asks the cursor component of the same channel to show another cursor state (windows
// send it when the pointer enters or leaves one of their buttons).
#pragma once

#include "platform/events/Event.h"

#include <string>

namespace engine {

class CursorEvent : public platform::Event {
public:
    static constexpr const char* CHANGE_STATE = "changeState";

    explicit CursorEvent(std::string aState, std::string type = CHANGE_STATE)
        : platform::Event(std::move(type)), state(std::move(aState)) {}

    // One of the state texts of CursorComponent ("arrow", "button", ...).
    std::string state;
};

} // namespace engine
