// What the puzzle asks of its library: the window with the board, the two heaps and the
// time bar; the start screen; the time bar's progress; the three boards, whose pieces
// "p1".. each show their part of the picture through `image`; the result picture; and
// the fifteen pictures.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::puzzle {

inline constexpr const char* LIBRARY = "assets/puzzlegameLibrary";

inline constexpr const char* WINDOW = "PuzzlePopup";
inline constexpr const char* PUZZLE = "puzzle";
inline constexpr const char* PIECES = "puzzle.pieces";
inline constexpr const char* MOUNT_LEFT = "puzzle.mountL";
inline constexpr const char* MOUNT_RIGHT = "puzzle.mountR";
inline constexpr const char* TIME_BAR = "timeBar";
inline constexpr const char* BUTTON_BACK = "back";
// The window's card: the play area is the part of it below the time bar and the way back.
inline constexpr const char* CARD = "card";

// The start screen and the result picture show the picture in their `image` holder.
inline constexpr const char* START = "PuzzleStart";
inline constexpr const char* RESULT = "PuzzleResult";
inline constexpr const char* IMAGE = "image";

// Put into `timeBar` at the start; `progressBar` slides from PROGRESS_START (full) towards
// PROGRESS_FINISH (the time limit).
inline constexpr const char* TIMER = "PuzzleTimer";
inline constexpr const char* PROGRESS_BAR = "progressBar";

// The boards: pieces PIECE_PREFIX + 1.. at their home positions; each piece's `image`
// holds, as its first child, the holder of its picture.
inline constexpr const char* BOARD_15 = "Puzzle15";
inline constexpr const char* BOARD_28 = "Puzzle28";
inline constexpr const char* BOARD_35 = "Puzzle35";
inline constexpr const char* PIECE_PREFIX = "p";

inline constexpr std::array IMAGES = {"img1",  "img2",  "img3",  "img4",  "img5",
                                      "img6",  "img7",  "img8",  "img9",  "img10",
                                      "img11", "img12", "img13", "img14", "img15"};

inline std::string pieceName(int n) {
    std::string name(PIECE_PREFIX);
    name += std::to_string(n);
    return name;
}

inline platform::ScreenContract contract() {
    std::vector<platform::ClassContract> classes = {
        {LIBRARY,
         WINDOW,
         {CARD, PUZZLE, PIECES, MOUNT_LEFT, MOUNT_RIGHT, TIME_BAR, BUTTON_BACK},
         {}},
        {LIBRARY, START, {IMAGE}, {}},
        {LIBRARY, TIMER, {PROGRESS_BAR}, {}},
        {LIBRARY, RESULT, {IMAGE}, {}},
    };
    for (auto [board, count] : {std::pair{BOARD_15, 15}, {BOARD_28, 28}, {BOARD_35, 35}}) {
        platform::ClassContract c{LIBRARY, board, {}, {}};
        for (int n = 1; n <= count; ++n)
            c.children.push_back(pieceName(n) + "." + IMAGE);
        classes.push_back(c);
    }
    for (const char* image : IMAGES)
        classes.push_back({LIBRARY, image, {}, {}});
    return {"puzzle", classes};
}

} // namespace game::puzzle
