// The notices of a Body: its position, size or rotation changed. Sent on the channel the
// body shares with its owner, so the views beside it follow. They do not bubble.
#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace engine {

class Body;

class BodyEvent : public platform::Event {
public:
    static constexpr const char* POSITION_CHANGED = "vistrel.events.body_position_changed";
    static constexpr const char* SIZE_CHANGED = "vistrel.events.body_size_changed";
    static constexpr const char* ROTATION_CHANGED = "vistrel.events.body_rotation_changed";

    BodyEvent(std::string type, std::shared_ptr<Body> aBody)
        : platform::Event(std::move(type)), body(std::move(aBody)) {}

    // The body that changed.
    std::shared_ptr<Body> body;
};

} // namespace engine
