// The club's sounds: every name the main game-state manager and the screens play must be
// a sound or music class of the sound library.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::sounds {

// The one library that all the names below are looked up in: contract() pairs it with each of
// them, so a sound kept in another library would need an entry of its own.
inline constexpr const char* LIBRARY = "assets/audio";

// The names, spelt as the library spells them (EffectSucess too: see docs/kept-names.md).
inline constexpr const char* MUSIC_MAP = "MusicMap";
inline constexpr const char* MUSIC_HOUSE = "MusicHouse";
inline constexpr const char* MUSIC_MINIGAME = "MusicMinigame";
inline constexpr const char* SOUND_BIRD1 = "EffectBird1";
inline constexpr const char* SOUND_BIRD2 = "EffectBird2";
inline constexpr const char* SOUND_BIRD3 = "EffectBird3";
inline constexpr const char* SOUND_WATERFALL = "EffectWaterfall";
inline constexpr const char* SOUND_FAIL = "EffectFail";
inline constexpr const char* SOUND_SUCCESS = "EffectSucess";
inline constexpr const char* SOUND_CONFIRM = "EffectConfirm";
// The constant and the class differ in wording here, as they do for SOUND_BUBBLES and the star
// sounds; the string is what the library must hold, so renaming the constant is harmless and
// changing the string is not.
inline constexpr const char* SOUND_CONCLUSION = "EffectVictory";
inline constexpr const char* SOUND_SPRAY = "EffectSpray";
inline constexpr const char* SOUND_NAIL_DONE = "EffectNailDone";
inline constexpr const char* SOUND_PAINT_NAIL = "EffectPaintNail";
inline constexpr const char* SOUND_DRESS_CLOTH = "EffectDressCloth";
inline constexpr const char* SOUND_DRY_DOG = "EffectDryDog";
inline constexpr const char* SOUND_BUBBLES = "EffectBubble";
inline constexpr const char* SOUND_HUD_STAR = "EffectHudStar";
inline constexpr const char* SOUND_MAKEUP = "EffectMakeup";
inline constexpr const char* SOUND_MAT = "EffectMat";
inline constexpr const char* SOUND_PHOTO_FLASH = "EffectPhotoFlash";
inline constexpr const char* SOUND_SHOWER = "EffectShower";
inline constexpr const char* SOUND_CAKE_HYDRAULIC_ARM = "EffectCakeHydraulicArm";
inline constexpr const char* SOUND_CAKE_MACHINE = "EffectCakeMachine";
// One sound for each count of stars from 1 to 5, the digit at the end being the count.
inline constexpr const char* SOUND_ONE_STAR = "EffectGiveStar1";
inline constexpr const char* SOUND_TWO_STAR = "EffectGiveStar2";
inline constexpr const char* SOUND_THREE_STAR = "EffectGiveStar3";
inline constexpr const char* SOUND_FOUR_STAR = "EffectGiveStar4";
inline constexpr const char* SOUND_FIVE_STAR = "EffectGiveStar5";
inline constexpr const char* SOUND_TAP = "EffectTap";       // every press on a control
inline constexpr const char* SOUND_HINT = "EffectHint";     // the idle hint
inline constexpr const char* SOUND_MASCOT = "EffectMascot"; // the mascot touched

// A name declared above is checked only if it also stands in this list or in EFFECTS, since
// contract() reads nothing else. The array takes its size from the list, so a new name needs no
// count changed.
inline constexpr std::array MUSIC = {MUSIC_MAP, MUSIC_HOUSE, MUSIC_MINIGAME};

inline constexpr std::array EFFECTS = {
    SOUND_BIRD1,        SOUND_BIRD2,       SOUND_BIRD3,      SOUND_WATERFALL,
    SOUND_FAIL,         SOUND_SUCCESS,     SOUND_CONFIRM,    SOUND_CONCLUSION,
    SOUND_SPRAY,        SOUND_NAIL_DONE,   SOUND_PAINT_NAIL, SOUND_DRESS_CLOTH,
    SOUND_DRY_DOG,      SOUND_BUBBLES,     SOUND_HUD_STAR,   SOUND_MAKEUP,
    SOUND_MAT,          SOUND_PHOTO_FLASH, SOUND_SHOWER,     SOUND_CAKE_HYDRAULIC_ARM,
    SOUND_CAKE_MACHINE, SOUND_ONE_STAR,    SOUND_TWO_STAR,   SOUND_THREE_STAR,
    SOUND_FOUR_STAR,    SOUND_FIVE_STAR,   SOUND_TAP,        SOUND_HINT,
    SOUND_MASCOT,
};

// Builds a new list at each call, one entry per name: 3 of music, then 29 of effects, 32 in all.
inline platform::ScreenContract contract() {
    platform::ScreenContract c{"sounds", {}};
    // Sounds have no children or frame labels to ask for, so both lists stay empty; the closing
    // `true` marks the entry as a sound class, not a clip.
    for (const char* name : MUSIC)
        c.classes.push_back({LIBRARY, name, {}, {}, true});
    for (const char* name : EFFECTS)
        c.classes.push_back({LIBRARY, name, {}, {}, true});
    return c;
}

} // namespace game::sounds
