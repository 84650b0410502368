// The club's sounds: every name the main game-state manager and the screens play must be
// a sound or music class of the sound library.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::sounds {

inline constexpr const char* LIBRARY = "assets/audio";

inline constexpr std::array MUSIC = {"MusicMap", "MusicHouse", "MusicMinigame"};

inline constexpr std::array EFFECTS = {
    "EffectBird1",       "EffectBird2",      "EffectBird3",     "EffectWaterfall",
    "EffectFail",        "EffectSucess",     "EffectConfirm",   "EffectVictory",
    "EffectSpray",       "EffectNailDone",   "EffectPaintNail", "EffectDressCloth",
    "EffectDryDog",      "EffectBubble",     "EffectHudStar",   "EffectMakeup",
    "EffectMat",         "EffectPhotoFlash", "EffectShower",    "EffectCakeHydraulicArm",
    "EffectCakeMachine", "EffectGiveStar1",  "EffectGiveStar2", "EffectGiveStar3",
    "EffectGiveStar4",   "EffectGiveStar5",  "EffectTap",       "EffectHint",
    "EffectMascot",
};

inline platform::ScreenContract contract() {
    platform::ScreenContract c{"sounds", {}};
    for (const char* name : MUSIC)
        c.classes.push_back({LIBRARY, name, {}, {}, true});
    for (const char* name : EFFECTS)
        c.classes.push_back({LIBRARY, name, {}, {}, true});
    return c;
}

} // namespace game::sounds
