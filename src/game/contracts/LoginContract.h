// What the title screen asks of the window library: the title layout with its play and
// credits buttons and the credits panel with its close button; and the libraries the
// login state loads for the whole club before it starts.
#pragma once

#include "platform/library/Contract.h"

#include <array>

namespace game::login {

inline constexpr const char* LIBRARY = "assets/windowLibrary";

// The title window's content and its buttons.
inline constexpr const char* WINDOW_LOGIN_MOBILE = "WindowLoginMobile";
inline constexpr const char* BUTTON_LOGIN = "submit_login";
inline constexpr const char* BUTTON_CREDIT = "submit_credit";

// The credits panel, put over the title content; its button takes it away.
inline constexpr const char* WINDOW_CREDIT = "WindowCredit";
inline constexpr const char* CREDIT_BUTTON_OK = "btnOk";

// Loaded by the login state, in this order, before the title screen starts.
inline constexpr std::array LIBRARIES = {
    "assets/windowLibrary", "assets/character",      "assets/SideMenu",
    "assets/audio",         "assets/HouseMap",       "assets/SalonMap",
    "assets/CastleMap",     "assets/petshopLibrary", "assets/worldMap_mobile_ps",
};

inline platform::ScreenContract contract() {
    return {"login",
            {{LIBRARY, WINDOW_LOGIN_MOBILE, {BUTTON_LOGIN, BUTTON_CREDIT}, {}},
             {LIBRARY, WINDOW_CREDIT, {CREDIT_BUTTON_OK}, {}}}};
}

} // namespace game::login
