// What the dress-up shop asks of its library: the shop window with the mirror (the
// character's place and its light), the four thumbnail strips with their masks and arrows,
// the palette panel and the buttons; and the shop thumbnail with its art slot and its lock
// (a padlock with the price in stars for an item on sale, a medal for one won by playing).
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::dressup {

inline constexpr const char* LIBRARY = "assets/windowLibrary";

inline constexpr const char* WINDOW = "WindowDressup";
inline constexpr const char* MIRROR = "mirror";
inline constexpr const char* AVATAR_PLACE = "mirror.posicaoAvatar";
inline constexpr const char* MIRROR_LIGHT = "mirror.effect";
// Inside the place, under the character: the floor she stands on, drawn for the whole-body
// view and zoomed with her.
inline constexpr const char* AVATAR_FLOOR = "chao";
// The light comes up from frame 1 and holds at this frame while lit.
inline constexpr int LIGHT_LIT_FRAME = 10;
inline constexpr int LIGHT_OFF_FRAME = 1;
inline constexpr const char* AVATAR_NAME = "avatarNome";
inline constexpr const char* BUTTON_FINISH = "finalizar";
inline constexpr const char* BUTTON_BACK = "back";
inline constexpr const char* BUTTON_PHOTO = "saveAlbum";
inline constexpr const char* BUTTON_ZOOM_OUT = "zoomOut";
inline constexpr const char* PALETTE = "pallete";
inline constexpr const char* PALETTE_MARKER = "mPicker";
inline constexpr int PALETTE_SLOTS = 8; // swatches "_1".."_8" with press areas "c1".."c8"

// The four strips in the order accessories, shirts and dresses, pants, shoes: the strip and
// its mask are named after the category's word, the arrows after its tag.
inline constexpr std::array STRIP_WORDS = {"Acessorios", "Vestidos", "Calcas", "Sapatos"};
inline constexpr std::array ARROW_TAGS = {"Acc", "Shi", "Pan", "Sho"};
inline std::string stripName(const std::string& word) {
    return "quadrados" + word;
}
inline std::string stripMaskName(const std::string& word) {
    return "mascara" + word;
}
inline std::string previousArrowName(const std::string& tag) {
    return "ant" + tag;
}
inline std::string nextArrowName(const std::string& tag) {
    return "prox" + tag;
}

// The shop thumbnail.
inline constexpr const char* THUMB = "btnThumbDressSelect";
inline constexpr const char* THUMB_LOCK = "lock";
inline constexpr const char* THUMB_ART_SLOT = "snapShirt";
// Inside the lock: the price of an item on sale, and the medal of one won by playing.
inline constexpr const char* THUMB_PRICE_TAG = "priceTag";
inline constexpr const char* THUMB_PRICE_TEXT = "priceTag.priceText";
inline constexpr const char* THUMB_PRIZE = "prize";

inline platform::ScreenContract contract() {
    platform::ClassContract window{
        LIBRARY,
        WINDOW,
        {MIRROR, AVATAR_PLACE, std::string(AVATAR_PLACE) + "." + AVATAR_FLOOR, MIRROR_LIGHT,
         AVATAR_NAME, BUTTON_FINISH, BUTTON_BACK, BUTTON_PHOTO, BUTTON_ZOOM_OUT, PALETTE,
         std::string(PALETTE) + "." + PALETTE_MARKER},
        {}};
    for (size_t k = 0; k < STRIP_WORDS.size(); ++k) {
        for (const std::string& name :
             {stripName(STRIP_WORDS[k]), stripMaskName(STRIP_WORDS[k]),
              previousArrowName(ARROW_TAGS[k]), nextArrowName(ARROW_TAGS[k])})
            window.children.push_back(name);
    }
    for (int i = 1; i <= PALETTE_SLOTS; ++i) {
        window.children.push_back(std::string(PALETTE) + "._" + std::to_string(i));
        window.children.push_back(std::string(PALETTE) + ".c" + std::to_string(i));
    }
    platform::ClassContract thumb{LIBRARY,
                                  THUMB,
                                  {THUMB_LOCK, THUMB_ART_SLOT,
                                   std::string(THUMB_LOCK) + "." + THUMB_PRICE_TAG,
                                   std::string(THUMB_LOCK) + "." + THUMB_PRICE_TEXT,
                                   std::string(THUMB_LOCK) + "." + THUMB_PRIZE},
                                  {}};
    return {"dressup", {window, thumb}};
}

} // namespace game::dressup
