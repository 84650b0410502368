// What the loading pictures must provide: the full-screen loading clip with its progress
// bar (empty at x = -300, full at x = 98.6), the small loading screen of service calls and
// the logo that transitions show.
#pragma once

#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"
#include "platform/library/Contract.h"

namespace game::loading {

inline constexpr const char* LIBRARY = "assets/loadingLibrary";
inline constexpr const char* PRE_LOADING = "PreLoading";
inline constexpr const char* PRE_LOADING_WIN = "win";
inline constexpr const char* PRE_LOADING_BAR = "bar";
inline constexpr double BAR_START_X = -300;
inline constexpr double BAR_END_X = 98.6;
inline constexpr const char* LOADING_SCREEN = "LoadingScreen";
inline constexpr const char* LOGO_LOADER =
    engine::BaseTransition::LOGO_CLASS; // the engine shows it

inline platform::ScreenContract contract() {
    return {"loading",
            {{LIBRARY,
              PRE_LOADING,
              {PRE_LOADING_WIN, std::string(PRE_LOADING_WIN) + "." + PRE_LOADING_BAR},
              {}},
             {LIBRARY, LOADING_SCREEN, {}, {}},
             {LIBRARY, LOGO_LOADER, {}, {}}}};
}

} // namespace game::loading
