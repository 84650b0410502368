// What the album screen asks of its library: the album window with its eight position
// markers, empty-album notice, delete button (frame 1 at rest, 2 while a photo is
// enlarged), page arrows and way back; and the photo frame with its picture area and slot.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::album {

inline constexpr const char* LIBRARY = "assets/albumWindow";

inline constexpr const char* WINDOW = "WindowAlbum";
inline constexpr std::array HOLDERS = {"holder1", "holder2", "holder3", "holder4",
                                       "holder5", "holder6", "holder7", "holder8"};
inline constexpr const char* MESSAGE = "message";
// The empty album's notice, said when it shows, and its speaker button.
inline constexpr const char* MESSAGE_TEXT = "messageText";
inline constexpr const char* MESSAGE_SPEAK = "btnSpeak";
inline constexpr const char* BUTTON_EXCLUDE = "excludeButton";
inline constexpr int EXCLUDE_FRAME_IDLE = 1;
inline constexpr int EXCLUDE_FRAME_ENLARGED = 2;
inline constexpr const char* BUTTON_PREV = "prev";
inline constexpr const char* BUTTON_NEXT = "next";
inline constexpr const char* BUTTON_BACK = "back";

inline constexpr const char* PHOTO_FRAME = "btnWindowAlbum";
inline constexpr const char* PHOTO_AREA = "windowMask";
inline constexpr const char* PHOTO_SNAP = "photoSnap";

inline platform::ScreenContract contract() {
    platform::ClassContract window{LIBRARY,
                                   WINDOW,
                                   {MESSAGE, std::string(MESSAGE) + "." + MESSAGE_TEXT,
                                    std::string(MESSAGE) + "." + MESSAGE_SPEAK, BUTTON_EXCLUDE,
                                    BUTTON_PREV, BUTTON_NEXT, BUTTON_BACK},
                                   {}};
    window.children.insert(window.children.end(), HOLDERS.begin(), HOLDERS.end());
    return {"album", {window, {LIBRARY, PHOTO_FRAME, {PHOTO_AREA, PHOTO_SNAP}, {}}}};
}

} // namespace game::album
