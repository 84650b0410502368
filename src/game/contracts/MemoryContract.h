// What the castle's memory game asks of assets/memorygameLibrary: the window where the
// cards are dealt, the card with its two faces, the twelve card pictures and the result
// pictures.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::memory {

inline constexpr const char* LIBRARY = "assets/memorygameLibrary";

// The window; it stands on WINDOW_PLAY_FRAME while the game is played.
inline constexpr const char* WINDOW = "MemoryPopup";
inline constexpr int WINDOW_PLAY_FRAME = 1;
inline constexpr const char* BUTTON_BACK = "back";
inline constexpr const char* CARDS_PLACE = "cardsPlace";
inline constexpr const char* TIME_BAR = "timeBar";
inline constexpr const char* PROGRESS_BAR = "timeBar.progressBar";

// The card: its back `turned`, shown at the start, and its face `unturned`, with the holder
// of the picture and the animation played when its pair is found.
inline constexpr const char* CARD = "Card";
inline constexpr const char* CARD_BACK = "turned";
inline constexpr const char* CARD_FACE = "unturned";
inline constexpr const char* CARD_PICTURE = "unturned.cake";
inline constexpr const char* CARD_MATCH = "unturned.correct";

// The card pictures.
inline constexpr std::array CAKES = {"MCake1", "MCake2", "MCake3", "MCake4",  "MCake5",  "MCake6",
                                     "MCake7", "MCake8", "MCake9", "MCake10", "MCake11", "MCake12"};

// The result picture: this prefix + the number of cards dealt.
inline constexpr const char* RESULT_PREFIX = "ResultCard";
inline constexpr std::array RESULT_CARD_COUNTS = {8, 12, 18, 24};

inline std::string resultClass(int cards) {
    std::string name(RESULT_PREFIX);
    name += std::to_string(cards);
    return name;
}

inline platform::ScreenContract contract() {
    platform::ScreenContract c{"memory", {}};
    c.classes.push_back({LIBRARY, WINDOW, {BUTTON_BACK, CARDS_PLACE, TIME_BAR, PROGRESS_BAR}, {}});
    c.classes.push_back({LIBRARY, CARD, {CARD_BACK, CARD_FACE, CARD_PICTURE, CARD_MATCH}, {}});
    for (const char* picture : CAKES)
        c.classes.push_back({LIBRARY, picture, {}, {}});
    for (int cards : RESULT_CARD_COUNTS)
        c.classes.push_back({LIBRARY, resultClass(cards), {}, {}});
    return c;
}

} // namespace game::memory
