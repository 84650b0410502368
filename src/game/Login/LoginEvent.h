// The notifications of the login windows; they carry nothing beyond their type.
#pragma once

#include "platform/events/Event.h"

namespace game {

class LoginEvent : public platform::Event {
public:
    // The player may enter the club.
    static constexpr const char* SUCCESS = "LoginEvent.success";
    // A login failed and its message was closed (the title window never sends it).
    static constexpr const char* ERROR = "LoginEvent.error";
    // Sent by no window.
    static constexpr const char* SKIP = "LoginEvent.skip";

    explicit LoginEvent(std::string type) : platform::Event(std::move(type)) {}
};

} // namespace game
