// The notification of service calls: the service id as `name` and a record as `data`
// (the reply, the progress or the configuration). It neither bubbles nor can be cancelled.
#pragma once

#include "platform/dyn/Value.h"
#include "platform/events/Event.h"

#include <string>

namespace game {

class ConnectEvent : public platform::Event {
public:
    static constexpr const char* ON_CONFIG_LOADED = "ConnectEvent.onConfigLoaded";
    // The configuration file is missing, unreadable or not JSON at all: data {file,
    // problem}. The configuration then never loads.
    static constexpr const char* ON_CONFIG_ERROR = "ConnectEvent.onConfigError";
    static constexpr const char* ON_PROGRESS = "ConnectEvent.onProgress";
    static constexpr const char* ON_COMPLETE = "ConnectEvent.onComplete";
    static constexpr const char* ON_ALL_COMPLETE = "ConnectEvent.onAllComplete";
    // A service that writes the player's progress failed: data {message}. It comes before
    // that call's "ConnectEvent.onComplete"; the state manager tells the child.
    static constexpr const char* ON_SAVE_FAILED = "ConnectEvent.onSaveFailed";

    ConnectEvent(std::string type, std::string serviceName, platform::Value payload = {})
        : platform::Event(std::move(type)), name(std::move(serviceName)), data(std::move(payload)) {
    }

    std::string name;
    platform::Value data; // none when the notification carries nothing
};

} // namespace game
