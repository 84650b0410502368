// What the comparison of a wish with the child's work asks of a game's result pictures,
// and what the colour palette asks of a game's window. The classes themselves belong to
// each game's library, so each game lists them in its own contract with these names.
#pragma once

#include <string>

namespace game {

// prefix + n ("c" + 3 gives "c3"), appended rather than prepended, which GCC 12 warns about
// falsely (-Wrestrict).
inline std::string numberedName(const char* prefix, int n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

} // namespace game

namespace game::compare {

// Both result pictures of the list layout hold `replace`, the holder of what is shown
// (the photo button photographs the result's). `correct` is the verdict animation played
// when nothing is wrong: optional in the result picture, required (and hidden) in the
// expected picture of the list layout.
inline constexpr const char* REPLACE = "replace";
inline constexpr const char* CORRECT = "correct";
inline constexpr int CORRECT_REST_FRAME = 1;
// The item labels of the expected picture: their count fixes how many items the list
// shows. "txt" + n, from 1.
inline constexpr const char* ITEM_LABEL_PREFIX = "txt";
// The item marks: "error" + n, from 1. List layout: frame 1 right, frame 2 wrong, with the
// animated child `icon`. Single layout: an animation played for a wrong item.
inline constexpr const char* ITEM_MARK_PREFIX = "error";
inline constexpr const char* ITEM_MARK_ICON = "icon";
inline constexpr int ITEM_MARK_RIGHT = 1;
inline constexpr int ITEM_MARK_WRONG = 2;

inline std::string itemLabel(int n) {
    return numberedName(ITEM_LABEL_PREFIX, n);
}
inline std::string itemMark(int n) {
    return numberedName(ITEM_MARK_PREFIX, n);
}

} // namespace game::compare

namespace game::palette {

// The clip of the game's window that holds the palette: the buttons "c" + slot, the
// swatches "_" + slot (slots from 1) and the selection marker.
inline constexpr const char* CLIP = "colorPallet";
inline constexpr const char* BUTTON_PREFIX = "c";
inline constexpr const char* SWATCH_PREFIX = "_";
inline constexpr const char* PICKER = "mPicker";

inline std::string button(int slot) {
    return numberedName(BUTTON_PREFIX, slot);
}
inline std::string swatch(int slot) {
    return numberedName(SWATCH_PREFIX, slot);
}

} // namespace game::palette
