// What the nail game asks of its library: the manicure window (frame 1 in the salon with
// the friend and her wish balloon, frame 2 at home with the photo button) with the
// working hands, the folding colour and decoration panels, the tools and the work area;
// a pair of hands with ten nails (each with its finish, press area, glow and decoration
// holder) and the two skins; the result picture with a hand and ten marks; the three
// cursors; and every decoration clip of the catalogue.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>
#include <vector>

namespace game::manicure {

inline constexpr const char* LIBRARY = "assets/nailartLibrary";

inline constexpr const char* WINDOW = "ManicurePopup";
inline constexpr int FRAME_SALON = 1;
inline constexpr int FRAME_HOUSE = 2;

inline constexpr const char* WORKING = "working";
inline constexpr const char* BALLOON = "ballon";
inline constexpr const char* EXPECTED = "ballon.expected";
inline constexpr const char* NPC_AREA = "npcArea";
inline constexpr const char* NPC = "npcArea.npc";
inline constexpr const char* PALETTE = "colorPallet";
inline constexpr const char* DECORATIONS = "decorations";
inline constexpr const char* FOLD = "fold";
inline constexpr int PANEL_FOLDED = 1;
inline constexpr int PANEL_OPEN = 2;
inline constexpr int PALETTE_SLOTS = 14;
inline constexpr int DECORATION_SLOTS = 18;
// The slots a folded panel shows.
inline constexpr std::array FOLDED_COLOR_SLOTS = {1, 2, 3, 8, 9, 10};
inline constexpr std::array FOLDED_DECORATION_SLOTS = {1, 2, 3, 10, 11, 12};
inline constexpr const char* MARKER = "mPicker";
inline constexpr const char* THUMB_BACKGROUND = "background";
inline constexpr int THUMB_KEPT_CHILDREN = 3;
inline constexpr const char* BTN_DRYER = "dryer";
inline constexpr const char* BTN_CLEANER = "cleaner";
inline constexpr const char* BTN_CONFIRM = "confirmHand";
inline constexpr const char* ICON_AREA = "iconArea";
inline constexpr const char* BTN_PHOTO = "takePic"; // on the house frame only
inline constexpr const char* SNAP_AREA = "snapArea";
inline constexpr const char* BTN_BACK = "back";

// A pair of hands.
inline constexpr int NAILS = 10;
inline constexpr const char* NAIL = "nail"; // frame 1 neat, frame 2 smudged
inline constexpr int NAIL_NEAT = 1;
inline constexpr int NAIL_SMUDGED = 2;
inline constexpr const char* DETAIL = "detail";
inline constexpr const char* CLICK = "click";
inline constexpr const char* GLOW = "glow";
inline constexpr const char* TEXTURES = "texture_extra";
inline constexpr const char* PLACE = "place_";
inline constexpr const char* SKIN_LEFT = "skinL";
inline constexpr const char* SKIN_RIGHT = "skinR";

inline constexpr const char* RESULT = "handsPreview";
inline constexpr const char* RESULT_HAND = "replace";
inline constexpr const char* ERROR_MARK = "error";

inline constexpr const char* CUR_DRYER = "Dryer"; // frame 1 idle, frame 2 spraying
inline constexpr int DRYER_IDLE = 1;
inline constexpr int DRYER_SPRAYING = 2;
inline constexpr const char* CUR_CLEANER = "Cleaner";
inline constexpr const char* CUR_BRUSH = "PaintBrush";
inline constexpr const char* CURSOR_HIT = "hit";
inline constexpr const char* BRUSH_PAINT = "paint.paintFrame.paintColor";

inline std::string numbered(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

inline std::vector<std::string> handChildren(const std::string& hand, bool glow) {
    const std::string at = hand.empty() ? "" : hand + ".";
    std::vector<std::string> c = {at + SKIN_LEFT, at + SKIN_RIGHT, at + TEXTURES};
    for (int n = 1; n <= NAILS; ++n) {
        c.push_back(at + numbered(NAIL, n));
        c.push_back(at + numbered(DETAIL, n));
        c.push_back(at + numbered(CLICK, n));
        if (glow) c.push_back(at + numbered(GLOW, n));
        c.push_back(at + TEXTURES + "." + numbered(PLACE, n));
    }
    return c;
}

// The decoration clips are those of the catalogue's rows.
inline platform::ScreenContract contract(const std::vector<std::string>& decorations) {
    platform::ClassContract window{
        LIBRARY,
        WINDOW,
        {BALLOON, EXPECTED, NPC_AREA, NPC, PALETTE, std::string(PALETTE) + "." + FOLD,
         std::string(PALETTE) + "." + MARKER, DECORATIONS, std::string(DECORATIONS) + "." + FOLD,
         std::string(DECORATIONS) + "." + MARKER, BTN_DRYER, BTN_CLEANER, BTN_CONFIRM, ICON_AREA,
         SNAP_AREA, BTN_BACK, std::string("house:") + BTN_PHOTO},
        {"salon", "house"}};
    for (const std::string& c : handChildren(WORKING, true))
        window.children.push_back(c);
    for (const std::string& c : handChildren(EXPECTED, false))
        window.children.push_back(c);
    for (int slot : FOLDED_COLOR_SLOTS) {
        window.children.push_back(std::string(PALETTE) + "." + numbered("c", slot));
        window.children.push_back(std::string(PALETTE) + "._" + std::to_string(slot));
    }
    for (int slot : FOLDED_DECORATION_SLOTS) {
        window.children.push_back(std::string(DECORATIONS) + "." + numbered("d", slot));
        window.children.push_back(std::string(DECORATIONS) + "." + numbered("t", slot) + "." +
                                  THUMB_BACKGROUND);
    }
    platform::ClassContract result{LIBRARY, RESULT, handChildren(RESULT_HAND, false), {}};
    for (int n = 1; n <= NAILS; ++n)
        result.children.push_back(numbered(ERROR_MARK, n));
    platform::ScreenContract c{"manicure",
                               {window,
                                result,
                                {LIBRARY, CUR_DRYER, {CURSOR_HIT}, {}},
                                {LIBRARY, CUR_CLEANER, {CURSOR_HIT}, {}},
                                {LIBRARY, CUR_BRUSH, {BRUSH_PAINT}, {}}}};
    for (const std::string& d : decorations)
        c.classes.push_back({LIBRARY, d, {}, {}});
    return c;
}

} // namespace game::manicure
