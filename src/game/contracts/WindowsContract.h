// What the club's shared windows ask of the window library: the HUD with its star and
// point counters, the sound switch, the message, confirmation and shoe-unlock windows, and
// the mini-games' result window with its star reveal and comparison frames.
#pragma once

#include "platform/library/Contract.h"

#include <array>

namespace game::windows {

inline constexpr const char* LIBRARY = "assets/windowLibrary";

// The HUD. `starAnim` loops frames STAR_ANIM_LOOP..STAR_ANIM_LOOP_END while stars are
// counted; the quest banner `messageWindow` is kept at MESSAGE_WINDOW_IDLE_FRAME.
namespace hud {
inline constexpr const char* CLASS = "WindowHUD";
// The strip behind the counters; windows opened during play keep clear of it.
inline constexpr const char* STRIP = "strip";
inline constexpr const char* STARS = "qtdStars";
inline constexpr const char* POINTS = "qtdPoints";
inline constexpr const char* STAR_ANIM = "starAnim";
inline constexpr int STAR_ANIM_LOOP = 3;
inline constexpr int STAR_ANIM_LOOP_END = 8;
inline constexpr const char* MESSAGE_WINDOW = "messageWindow";
inline constexpr const char* MESSAGE_WINDOW_QUEST_NAME = "messageWindow.questcomplete.questname";
inline constexpr int MESSAGE_WINDOW_IDLE_FRAME = 1;
// The small cloud beside the counters, shown while saves wait for the club's server.
inline constexpr const char* SYNC_CLOUD = "syncCloud";
} // namespace hud

// The configuration window: the sound switch shows sound on at frame 1, off at frame 2.
namespace config {
inline constexpr const char* CLASS = "WindowHUD2";
inline constexpr const char* BUTTON_MUTE = "btnMute";
inline constexpr int MUTE_FRAME_SOUND_ON = 1;
inline constexpr int MUTE_FRAME_SOUND_OFF = 2;
inline constexpr const char* BUTTON_EXIT = "btnExit";
inline constexpr const char* BUTTON_LOGOUT = "btnLogout";
// The voice switch: frame 1 the voice on, frame 2 off.
inline constexpr const char* BUTTON_VOICE = "btnVoice";
inline constexpr int VOICE_FRAME_ON = 1;
inline constexpr int VOICE_FRAME_OFF = 2;
} // namespace config

// The small speaker button of every bubble and window with text: a press says it again.
inline constexpr const char* BUTTON_SPEAK = "btnSpeak";

// The shared message, confirmation and shoe-unlock windows.
namespace shared {
inline constexpr const char* MESSAGE = "WindowMessage";
inline constexpr const char* MESSAGE_ERROR = "WindowMessageError";
inline constexpr const char* CONFIRM = "WindowConfirm";
inline constexpr const char* UNLOCK = "WindowUnlock";
inline constexpr const char* TITLE = "title";
inline constexpr const char* TEXT = "winMsg";
inline constexpr const char* BUTTON_OK = "btnOk";
inline constexpr const char* BUTTON_YES = "btnYes";
inline constexpr const char* BUTTON_NO = "btnNo";
inline constexpr const char* UNLOCK_TEXT = "textMsg";
inline constexpr const char* UNLOCK_SHOE_AREA = "shoeArea";
// The gift picture of a shoe is the class named after its alias with this ending.
inline constexpr const char* GIFT_SUFFIX = "_gift";
} // namespace shared

// The adult's account window of an online club: four fields (each with its `label`, its
// `box` the typed text goes in, and a `focus` ring shown while it takes the typing), the
// line of what the server said, and the buttons of every step.
namespace account {
inline constexpr const char* CLASS = "WindowAccount";
inline constexpr const char* TITLE = "title";
inline constexpr const char* TEXT = "winMsg";
inline constexpr std::array FIELDS = {"field1", "field2", "field3", "field4"};
inline constexpr const char* FIELD_LABEL = "label";
inline constexpr const char* FIELD_BOX = "box";
inline constexpr const char* FIELD_FOCUS = "focus";
inline constexpr const char* BUTTON_ENTER = "btnEnter";
inline constexpr const char* BUTTON_CREATE = "btnCreate";
inline constexpr const char* BUTTON_FORGOT = "btnForgot";
inline constexpr const char* BUTTON_SEND = "btnSend";
inline constexpr const char* BUTTON_RETRY = "btnRetry";
inline constexpr const char* BUTTON_BACK = "btnBack";
inline constexpr const char* BUTTON_LATER = "btnLater";
} // namespace account

// The result window. `starViewer` shows N stars at frame N; its first child passes the
// labels STAR_LABELS[0..N-1] as the stars come up and stops.
namespace result {
inline constexpr const char* CLASS = "WindowResult";
inline constexpr const char* STAR_VIEWER = "starViewer";
inline constexpr int MIN_STARS = 1;
inline constexpr int MAX_STARS = 5;
inline constexpr std::array STAR_LABELS = {"star1", "star2", "star3", "star4", "star5"};
inline constexpr const char* STAR_BACKGROUND = "starBackground";
inline constexpr const char* STARS_LINE = "starsLine";
inline constexpr const char* SAVE_ALBUM = "saveAlbum";
inline constexpr const char* EXPECTED_FRAME = "expectedFrame";
inline constexpr const char* RESULT_FRAME = "resultFrame";
inline constexpr const char* EXPECTED_FRAME_LIST = "expectedFrame2";
inline constexpr const char* RESULT_FRAME_LIST = "resultFrame2";
// Inside each of the four comparison frames: where the picture goes.
inline constexpr const char* PLACE_ITEM = "frame.placeItem";
// Inside `expectedFrame2`: the verdict, right at frame 1 and wrong at frame 2.
inline constexpr const char* VERDICT = "positive";
inline constexpr int VERDICT_FRAME_RIGHT = 1;
inline constexpr int VERDICT_FRAME_WRONG = 2;
inline constexpr const char* SHOW_FRAME = "showFrame";
inline constexpr const char* PINK_BACK = "pinkBack";
inline constexpr const char* BUTTON_BACK = "back";
inline constexpr const char* BUTTON_NEXT = "next";
// The result's title ("Muito bem!"), said when the window opens.
inline constexpr const char* TITLE = "title";

// The classes the result window places, named so that their frames are checked too.
inline constexpr const char* STAR_VIEWER_CLASS = "StarViewer";
inline constexpr std::array STAR_VIEWER_LABELS = {"stars1", "stars2", "stars3", "stars4", "stars5"};
inline constexpr std::array STAR_REVEAL_CLASSES = {"StarReveal1", "StarReveal2", "StarReveal3",
                                                   "StarReveal4", "StarReveal5"};
inline constexpr const char* VERDICT_CLASS = "ResultVerdict";
} // namespace result

inline platform::ScreenContract contract() {
    using namespace std::string_literals;
    platform::ScreenContract c{"windows", {}};
    c.classes.push_back({LIBRARY,
                         hud::CLASS,
                         {hud::STRIP, hud::STARS, hud::POINTS, hud::STAR_ANIM, hud::MESSAGE_WINDOW,
                          hud::MESSAGE_WINDOW_QUEST_NAME, hud::SYNC_CLOUD},
                         {}});
    c.classes.push_back(
        {LIBRARY,
         config::CLASS,
         {config::BUTTON_MUTE, config::BUTTON_EXIT, config::BUTTON_LOGOUT, config::BUTTON_VOICE},
         {}});
    for (const char* name : {shared::MESSAGE, shared::MESSAGE_ERROR})
        c.classes.push_back(
            {LIBRARY, name, {shared::TITLE, shared::TEXT, shared::BUTTON_OK, BUTTON_SPEAK}, {}});
    c.classes.push_back(
        {LIBRARY,
         shared::CONFIRM,
         {shared::TITLE, shared::TEXT, shared::BUTTON_YES, shared::BUTTON_NO, BUTTON_SPEAK},
         {}});
    c.classes.push_back(
        {LIBRARY,
         shared::UNLOCK,
         {shared::UNLOCK_TEXT, shared::UNLOCK_SHOE_AREA, shared::BUTTON_OK, BUTTON_SPEAK},
         {}});

    platform::ClassContract accountWindow{
        LIBRARY,
        account::CLASS,
        {account::TITLE, account::TEXT, BUTTON_SPEAK, account::BUTTON_ENTER, account::BUTTON_CREATE,
         account::BUTTON_FORGOT, account::BUTTON_SEND, account::BUTTON_RETRY, account::BUTTON_BACK,
         account::BUTTON_LATER},
        {}};
    for (const char* field : account::FIELDS)
        for (const char* part : {account::FIELD_LABEL, account::FIELD_BOX, account::FIELD_FOCUS})
            accountWindow.children.push_back(field + "."s + part);
    c.classes.push_back(accountWindow);

    platform::ClassContract win{LIBRARY, result::CLASS, {}, {}};
    win.children = {result::STAR_VIEWER,
                    result::STAR_BACKGROUND,
                    result::STARS_LINE,
                    result::SAVE_ALBUM,
                    result::SHOW_FRAME,
                    result::PINK_BACK,
                    result::BUTTON_BACK,
                    result::BUTTON_NEXT,
                    result::TITLE,
                    BUTTON_SPEAK,
                    result::EXPECTED_FRAME_LIST + "."s + result::VERDICT};
    for (const char* frame : {result::EXPECTED_FRAME, result::RESULT_FRAME,
                              result::EXPECTED_FRAME_LIST, result::RESULT_FRAME_LIST}) {
        win.children.push_back(frame);
        win.children.push_back(frame + "."s + result::PLACE_ITEM);
    }
    c.classes.push_back(win);
    c.classes.push_back({LIBRARY,
                         result::STAR_VIEWER_CLASS,
                         {},
                         {result::STAR_VIEWER_LABELS.begin(), result::STAR_VIEWER_LABELS.end()}});
    for (size_t n = 0; n < result::STAR_REVEAL_CLASSES.size(); ++n) {
        // The reveal of n + 1 stars passes the first n + 1 labels.
        c.classes.push_back({LIBRARY,
                             result::STAR_REVEAL_CLASSES[n],
                             {},
                             {result::STAR_LABELS.begin(), result::STAR_LABELS.begin() + n + 1}});
    }
    c.classes.push_back({LIBRARY, result::VERDICT_CLASS, {}, {"right", "wrong"}});
    return c;
}

} // namespace game::windows
