// The echo that follows every event sent through a component, carrying that event, so a
// listener can hear everything that passes on a channel.
#pragma once

#include "platform/events/Event.h"

namespace engine {

class DispachAllEvent : public platform::Event {
public:
    static constexpr const char* DISPACH_ALL = "vistrel.engine.components.dispachAll";

    explicit DispachAllEvent(platform::Event& sent) : platform::Event(DISPACH_ALL), event(&sent) {}

    // The event just sent; valid only while this echo is being delivered.
    platform::Event* event;
};

} // namespace engine
