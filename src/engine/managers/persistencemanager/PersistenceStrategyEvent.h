// The persistence manager's notices: a save was answered, or a load or sync was answered
// and applied. They carry nothing beyond their type.
#pragma once

#include "platform/events/Event.h"

namespace engine {

class PersistenceStrategyEvent : public platform::Event {
public:
    static constexpr const char* SAVED = "vistrel.persistencemanager.persistencesavedevent";
    static constexpr const char* LOADED = "vistrel.persistencemanager.persistenceloadedevent";

    explicit PersistenceStrategyEvent(std::string type) : platform::Event(std::move(type)) {}
};

} // namespace engine
