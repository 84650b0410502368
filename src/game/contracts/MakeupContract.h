// What the makeup game asks of its library: the vanity window (frame 1 in the salon with
// the wish balloon, frame 2 at home with the photo button) with its tool buttons and
// markers, the hairstyle strip, the 18-slot palette, the painting area and the target
// areas of the face; the result picture of the comparison with its six item marks; the
// glitter thumbnail of the palette and the four tool cursors with their colour layer.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>

namespace game::makeup {

inline constexpr const char* LIBRARY = "assets/makeupLibrary";

inline constexpr const char* WINDOW = "MakeupPopup";
inline constexpr int FRAME_SALON = 1;
inline constexpr int FRAME_HOUSE = 2;

inline constexpr const char* CLIENT = "client";
inline constexpr const char* EXPECTED = "expected";
inline constexpr const char* EXPECTED_AREA = "expected.characterArea";

// Tool buttons.
inline constexpr const char* BTN_STYLE = "style";
inline constexpr const char* BTN_HAIR = "hair";
inline constexpr const char* BTN_BASE = "base";
inline constexpr const char* BTN_LIPSTICK = "lipstick";
inline constexpr const char* BTN_SHADOW = "shadow";
inline constexpr const char* BTN_LINER = "liner";
inline constexpr const char* LINER_CHOSEN = "liner.chosen"; // frame 1 off, frame 2 on
inline constexpr int LINER_OFF = 1;
inline constexpr int LINER_ON = 2;
inline constexpr const char* BTN_CONFIRM = "confirm";
inline constexpr const char* BTN_CLEAN_FACE = "cleanFace";
inline constexpr const char* BTN_BACK = "back";
inline constexpr const char* BTN_SAVE_ALBUM = "saveAlbum"; // on the house frame only

// The marker of each tool.
inline constexpr const char* SELECTED_STYLE = "selectedStyle";
inline constexpr const char* SELECTED_HAIR = "selectedHair";
inline constexpr const char* SELECTED_BASE = "selectedBase";
inline constexpr const char* SELECTED_SHADOW = "selectedShadow";
inline constexpr const char* SELECTED_LIPSTICK = "selectedLipstick";
inline constexpr std::array MARKERS = {SELECTED_STYLE, SELECTED_HAIR, SELECTED_BASE,
                                       SELECTED_SHADOW, SELECTED_LIPSTICK};

// The hairstyle strip.
inline constexpr const char* CURRENT_HAIRSTYLE = "style.currentHairstyle";
inline constexpr const char* STYLE_SELECTOR = "styleSelector";
inline constexpr const char* STYLE_PREVIOUS = "antCabelo";
inline constexpr const char* STYLE_NEXT = "proxCabelo";
inline constexpr const char* STYLE_LIST = "quadradosCabelo";

// The palette: buttons c1..c18 over swatches _1.._18, each swatch with its colour `back`
// and its `glitter` holder, and the marker.
inline constexpr const char* PALETTE = "colorPallet";
inline constexpr int PALETTE_SLOTS = 18;
inline constexpr const char* SWATCH_BACK = "back";
inline constexpr const char* SWATCH_GLITTER = "glitter";
inline constexpr const char* PALETTE_MARKER = "mPicker";

// Where the pointer paints, and the parts of the face each tool paints.
inline constexpr const char* HIT_CURSOR = "hitCursor";
inline constexpr const char* HIT_CHEEK = "hitCheek";
inline constexpr const char* HIT_EYES = "hitEyes";
inline constexpr const char* HIT_MOUTH = "hitMouth";

// With the hair tools the drawings are shown smaller so that the whole hair is seen. The
// pose clips stand on their feet at y = 0, so the drawing is lifted by what the smaller
// scale takes off the 232 units from the feet to the head: the face stays in place.
inline constexpr double HAIR_ZOOM_SCALE = 0.6;
inline constexpr double HAIR_ZOOM_Y = -232 * (1 - HAIR_ZOOM_SCALE);

inline constexpr const char* RESULT = "MakeupResult";
inline constexpr const char* RESULT_HOLDER = "replace";
// The band under the result's item marks: the wish's picture shows no marks, nor their band.
inline constexpr const char* RESULT_MARKS_BAND = "strip";
inline constexpr int ITEMS = 6;

inline constexpr const char* GLITTER_THUMB = "GlitterThumb";

inline constexpr const char* CUR_HAIR = "CurHair";
inline constexpr const char* CUR_BASE = "CurBase";
inline constexpr const char* CUR_SHADOW = "CurShadow";
inline constexpr const char* CUR_LIPSTICK = "CurLipstick";
inline constexpr const char* CURSOR_COLOR = "cor1";
inline constexpr std::array CURSORS = {CUR_HAIR, CUR_BASE, CUR_SHADOW, CUR_LIPSTICK};

inline std::string numbered(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

inline platform::ScreenContract contract() {
    platform::ClassContract window{LIBRARY,
                                   WINDOW,
                                   {CLIENT,
                                    EXPECTED,
                                    EXPECTED_AREA,
                                    BTN_STYLE,
                                    BTN_HAIR,
                                    BTN_BASE,
                                    BTN_LIPSTICK,
                                    BTN_SHADOW,
                                    BTN_LINER,
                                    LINER_CHOSEN,
                                    BTN_CONFIRM,
                                    BTN_CLEAN_FACE,
                                    BTN_BACK,
                                    CURRENT_HAIRSTYLE,
                                    STYLE_SELECTOR,
                                    std::string(STYLE_SELECTOR) + "." + STYLE_PREVIOUS,
                                    std::string(STYLE_SELECTOR) + "." + STYLE_NEXT,
                                    std::string(STYLE_SELECTOR) + "." + STYLE_LIST,
                                    PALETTE,
                                    std::string(PALETTE) + "." + PALETTE_MARKER,
                                    HIT_CURSOR,
                                    HIT_CHEEK,
                                    HIT_EYES,
                                    HIT_MOUTH,
                                    std::string("house:") + BTN_SAVE_ALBUM},
                                   {"salon", "house"}};
    window.children.insert(window.children.end(), MARKERS.begin(), MARKERS.end());
    for (int n = 1; n <= PALETTE_SLOTS; ++n) {
        std::string slot = std::string(PALETTE) + "._" + std::to_string(n);
        window.children.push_back(std::string(PALETTE) + "." + numbered("c", n));
        window.children.push_back(slot + "." + SWATCH_BACK);
        window.children.push_back(slot + "." + SWATCH_GLITTER);
    }
    platform::ClassContract result{
        LIBRARY, RESULT, {RESULT_HOLDER, RESULT_MARKS_BAND, "correct"}, {}};
    for (int n = 1; n <= ITEMS; ++n) {
        result.children.push_back(numbered("txt", n));
        result.children.push_back(numbered("error", n));
        result.children.push_back(numbered("error", n) + ".icon");
    }
    platform::ScreenContract c{"makeup", {window, result, {LIBRARY, GLITTER_THUMB, {}, {}}}};
    for (const char* cursor : CURSORS)
        c.classes.push_back({LIBRARY, cursor, {CURSOR_COLOR}, {}});
    return c;
}

} // namespace game::makeup
