// What the world map asks of the map libraries: the intro animation, the map with its four
// places and birds, the four places with their game spots, the spots where the character,
// the mascot and friends stand, the tutorial boxes, the welcome window, and the backdrops
// that the games show behind their windows.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>
#include <vector>

namespace game::worldmap {

// The libraries of the scenes (loaded by the login state for the whole club).
inline constexpr const char* MAP_LIBRARY = "assets/worldMap_mobile_ps";
inline constexpr const char* HOUSE_LIBRARY = "assets/HouseMap";
inline constexpr const char* CASTLE_LIBRARY = "assets/CastleMap";
inline constexpr const char* SALON_LIBRARY = "assets/SalonMap";
inline constexpr const char* PETSHOP_LIBRARY = "assets/petshopLibrary";

// Scene names are also the class names of the scenes.
inline constexpr const char* PLACE_ANIMATION = "WorldAnimation";
inline constexpr const char* PLACE_WORLD_MAP = "WorldMap";
inline constexpr const char* PLACE_HOUSE = "PlaceHouse";
inline constexpr const char* PLACE_PETSHOP = "PlacePetshop";
inline constexpr const char* PLACE_SALON = "PlaceSalon";
inline constexpr const char* PLACE_CASTLE = "PlaceCastle";

// Children of every scene found by the start of their names: character spots ("W_" + a
// place or game id), mascot spots, friend spots ("C_" + a game id) and decorations.
inline constexpr const char* CHARACTER_SPOT_PREFIX = "W_";
inline constexpr const char* MASCOT_SPOT_PREFIX = "L_";
inline constexpr const char* FRIEND_SPOT_PREFIX = "C_";
inline constexpr const char* DECORATION_PREFIX = "anim_";
inline constexpr const char* DEFAULT_SPOT = "Default";
inline constexpr const char* CHARACTER_DEFAULT = "W_Default";
inline constexpr const char* MASCOT_DEFAULT = "L_Default";

inline constexpr const char* BTN_EXIT = "exit_scene";

// The game spots: each id is the instance name of its spot in its place.
inline constexpr const char* GAME_HAND_ART = "game_arte";
inline constexpr const char* GAME_AVATAR = "game_avatar";
inline constexpr const char* GAME_ALBUM = "game_album";
inline constexpr const char* GAME_BEUTY_BATH = "game_beleza";
inline constexpr const char* GAME_CHANGE_LOOK = "game_visual";
inline constexpr const char* GAME_CAKE = "game_bolos";
inline constexpr const char* GAME_SWEET_MEMORY = "game_lembrancas";
inline constexpr const char* GAME_PUZZLE = "game_puzzle";
inline constexpr const char* GAME_SHOWER = "game_bath";
inline constexpr const char* GAME_MANICURE = "game_manicure";
inline constexpr const char* GAME_MAKEUP = "game_maquiagem";

inline constexpr std::array HOUSE_GAMES = {GAME_HAND_ART, GAME_AVATAR, GAME_ALBUM, GAME_BEUTY_BATH,
                                           GAME_CHANGE_LOOK};
inline constexpr std::array CASTLE_GAMES = {GAME_CAKE, GAME_SWEET_MEMORY};
inline constexpr std::array PETSHOP_GAMES = {GAME_PUZZLE, GAME_SHOWER};
inline constexpr std::array SALON_GAMES = {GAME_MANICURE, GAME_MAKEUP};

// The map: its places (the petshop is optional for the code, but drawn) and the birds.
inline constexpr std::array MAP_PLACES = {PLACE_HOUSE, PLACE_SALON, PLACE_CASTLE, PLACE_PETSHOP};
inline constexpr const char* BIRDS = "birds1";
inline constexpr const char* NOTICE_BIRD_1 = "PlaySound.bird1";
inline constexpr const char* NOTICE_BIRD_2 = "PlaySound.bird2";
inline constexpr const char* NOTICE_BIRD_3 = "PlaySound.bird3";

// Extras of single places.
inline constexpr const char* MASCOT_BUTTON = "zulio"; // in the house; plays from frame 2 back to 1
inline constexpr int MASCOT_BUTTON_REST_FRAME = 1;
inline constexpr int MASCOT_BUTTON_PLAY_FRAME = 2;
inline constexpr const char* FRONT_ANIM = "frontAnim"; // in the castle

// Tutorial boxes, hidden until the tutorial shows them, each with its text field.
inline constexpr const char* HOUSE_TUTORIAL_BOX = "houseTutorialBox";
inline constexpr const char* SALON_TUTORIAL_BOX = "salonTutorialBox";
inline constexpr const char* CASTLE_TUTORIAL_BOX = "castleTutorialBox";
inline constexpr const char* TUTORIAL_BOX_TEXT = "winMsg";
// Each box's speaker button, which says its text again (as in the welcome window).
inline constexpr const char* BUTTON_SPEAK = "btnSpeak";
// Where the map's invitation stands when it points at the castle (the box's origin is the
// tip of its tail).
inline constexpr const char* CASTLE_TUTORIAL_SPOT = "castleTutorialSpot";

// The padlock the map hangs on a place the tour has not opened yet.
inline constexpr const char* PADLOCK = "Padlock";

// The welcome window, put over the map at the first tutorial stage.
inline constexpr const char* WIN_BEM_VINDO = "WinBemVindo";
inline constexpr const char* WIN_BEM_VINDO_OK = "btnOk";
// The card is a child (not the clip's own drawing), so that the backdrop slipped under the
// window's children lies under the card as well.
inline constexpr const char* WIN_BEM_VINDO_CARD = "card";
// The mascot on the card (a pose of the mascot library), whose mouth moves as it speaks.
inline constexpr const char* WIN_BEM_VINDO_MASCOT = "mascot";

// The layout of every place, game spot and decoration for the hover animation: at each
// state label the first child clip is that state's animation; "hitArea" holds the hit
// shape as its first child. The art names each spot's layout class SPOT_CLASS_PREFIX + the
// spot's name, so the check can see the labels.
inline constexpr const char* LABEL_IDLE = "idle";
inline constexpr const char* LABEL_OVER_IN = "overIn";
inline constexpr const char* LABEL_OVER_HOLD = "overHold";
inline constexpr const char* LABEL_OVER_OUT = "overOut";
inline constexpr const char* LABEL_HIT_AREA = "hitArea";
inline constexpr const char* SPOT_CLASS_PREFIX = "Spot_";

// The backdrop of a place for the games: BACKDROP_PREFIX + the place's scene name.
inline constexpr const char* BACKDROP_PREFIX = "Spr";

inline std::string characterSpot(const std::string& area) {
    return CHARACTER_SPOT_PREFIX + area;
}
inline std::string friendSpot(const std::string& gameId) {
    return FRIEND_SPOT_PREFIX + gameId;
}
inline std::string backdrop(const std::string& place) {
    return BACKDROP_PREFIX + place;
}

namespace detail {

inline platform::ClassContract spotLayout(const char* library, const std::string& spot) {
    return {library,
            SPOT_CLASS_PREFIX + spot,
            {},
            {LABEL_IDLE, LABEL_OVER_IN, LABEL_OVER_HOLD, LABEL_OVER_OUT, LABEL_HIT_AREA}};
}

// A place with its game spots, their character and friend spots, its exit and extras.
template <size_t N>
void addPlace(std::vector<platform::ClassContract>& out, const char* library, const char* place,
              const std::array<const char*, N>& games, std::vector<std::string> extras) {
    std::vector<std::string> children = {CHARACTER_DEFAULT, MASCOT_DEFAULT, BTN_EXIT};
    for (const char* game : games) {
        children.push_back(game);
        children.push_back(characterSpot(game));
        children.push_back(friendSpot(game));
        out.push_back(spotLayout(library, game));
    }
    children.insert(children.end(), extras.begin(), extras.end());
    out.push_back({library, place, children, {}});
    out.push_back({library, backdrop(place), {}, {}});
}

} // namespace detail

inline platform::ScreenContract contract() {
    std::vector<platform::ClassContract> classes;
    classes.push_back({MAP_LIBRARY, PLACE_ANIMATION, {CHARACTER_DEFAULT, MASCOT_DEFAULT}, {}});
    std::vector<std::string> map = {CHARACTER_DEFAULT,
                                    MASCOT_DEFAULT,
                                    BIRDS,
                                    std::string(HOUSE_TUTORIAL_BOX) + "." + TUTORIAL_BOX_TEXT,
                                    std::string(SALON_TUTORIAL_BOX) + "." + TUTORIAL_BOX_TEXT,
                                    std::string(HOUSE_TUTORIAL_BOX) + "." + BUTTON_SPEAK,
                                    std::string(SALON_TUTORIAL_BOX) + "." + BUTTON_SPEAK,
                                    CASTLE_TUTORIAL_SPOT};
    for (const char* place : MAP_PLACES) {
        map.push_back(place);
        map.push_back(characterSpot(place));
        classes.push_back(detail::spotLayout(MAP_LIBRARY, place));
    }
    classes.push_back({MAP_LIBRARY, PLACE_WORLD_MAP, map, {}});
    classes.push_back({MAP_LIBRARY, backdrop(PLACE_WORLD_MAP), {}, {}});
    classes.push_back({MAP_LIBRARY,
                       WIN_BEM_VINDO,
                       {WIN_BEM_VINDO_OK, WIN_BEM_VINDO_CARD, WIN_BEM_VINDO_MASCOT,
                        TUTORIAL_BOX_TEXT, BUTTON_SPEAK},
                       {}});
    classes.push_back({MAP_LIBRARY, PADLOCK, {}, {}});
    auto box = [](const char* name) { return std::string(name) + "." + TUTORIAL_BOX_TEXT; };
    auto speak = [](const char* name) { return std::string(name) + "." + BUTTON_SPEAK; };
    detail::addPlace(classes, HOUSE_LIBRARY, PLACE_HOUSE, HOUSE_GAMES,
                     {MASCOT_BUTTON, box(HOUSE_TUTORIAL_BOX), speak(HOUSE_TUTORIAL_BOX)});
    detail::addPlace(classes, CASTLE_LIBRARY, PLACE_CASTLE, CASTLE_GAMES,
                     {FRONT_ANIM, box(CASTLE_TUTORIAL_BOX), speak(CASTLE_TUTORIAL_BOX)});
    detail::addPlace(classes, SALON_LIBRARY, PLACE_SALON, SALON_GAMES,
                     {box(SALON_TUTORIAL_BOX), speak(SALON_TUTORIAL_BOX)});
    detail::addPlace(classes, PETSHOP_LIBRARY, PLACE_PETSHOP, PETSHOP_GAMES, {});
    return {"world map", classes};
}

} // namespace game::worldmap
