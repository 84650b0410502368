// What the pet bath asks of its two libraries: the bathroom window with the dog (its dirt,
// wet look, foam and body with the hat and collar holders), the tools, the accessory list,
// the palette, the progress bar, the area over the dog, and the ways to leave and finish;
// the accessory button; the nine accessories and their thumbnails with their colour
// layer; the two foam clips; and the three tool cursors, idle at frame 1 and working at 2.
#pragma once

#include "game/contracts/CompareContract.h"
#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::bath {

inline constexpr const char* SHOWER_LIBRARY = "assets/showerLibrary";
inline constexpr const char* DOG_LIBRARY = "assets/dogLibrary";

inline constexpr const char* WINDOW = "WindowBath";
inline constexpr const char* DOG = "dog";
inline constexpr const char* DIRTY = "dog.dirty";
inline constexpr const char* WET = "dog.wet";
inline constexpr const char* BUBBLE = "dog.bubble";
inline constexpr const char* DOG_BODY = "dog.dogBody";
inline constexpr const char* HAT_HOLDER = "dog.dogBody.chapeu";
inline constexpr const char* COLLAR_HOLDER = "dog.dogBody.coleira";
inline constexpr const char* CLEANER_AREA = "cleanerArea";
inline constexpr const char* SOAP = "cleanerArea.soap";
inline constexpr const char* SHOWER = "cleanerArea.shower";
inline constexpr const char* DRIER = "cleanerArea.drier";
inline constexpr const char* STYLE_AREA = "styleArea";
inline constexpr const char* STYLE_LIST = "styleArea.styleSelector.quadradosStyle";
inline constexpr const char* STYLE_UP = "styleArea.styleSelector.styleUp";
inline constexpr const char* STYLE_DOWN = "styleArea.styleSelector.styleDown";
inline constexpr const char* PROGRESS = "progress";
inline constexpr const char* PROGRESS_BAR = "progress.bar";
inline constexpr const char* CURSOR_HIT = "cursorHit";
inline constexpr const char* BUTTON_BACK = "back";
inline constexpr const char* BUTTON_CONFIRM = "confirmHand";

// An accessory's button: frame 1 not chosen, frame 2 chosen; the thumbnail goes into
// `snapMouth`.
inline constexpr const char* THUMB_BUTTON = "btnThumbSelectDog";
inline constexpr const char* THUMB_HOLDER = "snapMouth";
inline constexpr int THUMB_FRAME_OFF = 1;
inline constexpr int THUMB_FRAME_ON = 2;

// The accessories, in list order: the first is the hat, the others go round the neck.
// Each is a class of the dog library; its thumbnail is the name + THUMB_SUFFIX. The colour
// layer of both is COLOR_LAYER.
inline constexpr std::array ACCESSORIES = {"chapeu_01",  "coleira_01", "coleira_02",
                                           "gravata_01", "gravata_02", "gravata_03",
                                           "lenço_01",   "lenço_02",   "lenço_03"};
inline constexpr size_t HATS = 1;
inline constexpr const char* THUMB_SUFFIX = "_thumb";
inline constexpr const char* COLOR_LAYER = "cor1";

// The foam: `bubbles` (children b1..b5) rests on a frame of its own choosing; `espuma`
// is a puff that takes itself away at its last frame.
inline constexpr const char* BUBBLES = "bubbles";
inline constexpr const char* FOAM_PUFF = "espuma";

inline constexpr const char* CURSOR_SOAP = "CursorDogSoap";
inline constexpr const char* CURSOR_SHOWER = "CursorDogShower";
inline constexpr const char* CURSOR_DRIER = "CursorDogDrier";
inline constexpr int CURSOR_FRAME_IDLE = 1;
inline constexpr int CURSOR_FRAME_WORKING = 2;

inline std::string thumbnail(const std::string& accessory) {
    return accessory + THUMB_SUFFIX;
}

inline platform::ScreenContract contract() {
    platform::ClassContract window{SHOWER_LIBRARY,
                                   WINDOW,
                                   {DIRTY, WET, BUBBLE, DOG_BODY, HAT_HOLDER, COLLAR_HOLDER, SOAP,
                                    SHOWER, DRIER, STYLE_LIST, STYLE_UP, STYLE_DOWN, PROGRESS_BAR,
                                    CURSOR_HIT, BUTTON_BACK, BUTTON_CONFIRM, palette::CLIP,
                                    std::string(palette::CLIP) + "." + palette::PICKER},
                                   {}};
    for (int slot = 1; slot <= 20; ++slot) {
        window.children.push_back(std::string(palette::CLIP) + "." + palette::button(slot));
        window.children.push_back(std::string(palette::CLIP) + "." + palette::swatch(slot));
    }
    std::vector<platform::ClassContract> classes = {
        window,
        {SHOWER_LIBRARY, THUMB_BUTTON, {THUMB_HOLDER}, {}},
        {DOG_LIBRARY, BUBBLES, {"b1", "b2", "b3", "b4", "b5"}, {}},
        {DOG_LIBRARY, FOAM_PUFF, {}, {}},
    };
    for (const char* cursor : {CURSOR_SOAP, CURSOR_SHOWER, CURSOR_DRIER})
        classes.push_back({SHOWER_LIBRARY, cursor, {}, {}});
    for (const char* accessory : ACCESSORIES) {
        classes.push_back({DOG_LIBRARY, accessory, {COLOR_LAYER}, {}});
        classes.push_back({DOG_LIBRARY, thumbnail(accessory), {COLOR_LAYER}, {}});
    }
    return {"bath", classes};
}

} // namespace game::bath
