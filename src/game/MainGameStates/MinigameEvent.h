// The one notification the mini-game base sends to its games: "play again" from the
// result window. It carries nothing but its type.
#pragma once

#include "platform/events/Event.h"

#include <string>

namespace game {

class MinigameEvent : public platform::Event {
public:
    static constexpr const char* RESTART_MINIGAME = "MinigameEvent.restartMinigame";

    explicit MinigameEvent(std::string type) : platform::Event(std::move(type)) {}
};

} // namespace game
