// The makeup game's rules, apart from its screen: the colour lists of each tool, the blush
// row of a skin, the friend's wish drawn from the seeded random source, the wrong items of
// a copy and the stars they are worth.
#pragma once

#include "platform/dyn/Value.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// A look as the game keeps it: colours as numbers 0xRRGGBB (0 = none), the hairstyle as its
// catalogue row (avatar_id, avatar_alias, color).
struct MakeupLook {
    platform::Value style;
    uint32_t hair = 0; // the strand colour
    uint32_t base = 0; // the blush
    uint32_t lipstick = 0;
    uint32_t shadow = 0;
    bool shadowGlitter = false;
    bool liner = false;
};

class MakeupRules {
public:
    // The items of a copy, numbered as the result window shows them.
    static constexpr int ITEM_STYLE = 1;
    static constexpr int ITEM_HAIR = 2;
    static constexpr int ITEM_BASE = 3;
    static constexpr int ITEM_SHADOW = 4; // the colour and its glitter
    static constexpr int ITEM_LIPSTICK = 5;
    static constexpr int ITEM_LINER = 6;
    static constexpr int MAX_STARS = 5;

    static constexpr std::array<uint32_t, 7> colorsHair = {0xA53232, 0xBF3A89, 0x7A5AA3, 0x327FA5,
                                                           0x508C3A, 0xB2A036, 0xB73920};
    static constexpr std::array<uint32_t, 7> colorsShadow = {0xF99D9D, 0xFFA5D8, 0x8BA0FC, 0xAFE2FF,
                                                             0xFFF3A5, 0x9AFF8F, 0xDADADA};
    static constexpr std::array<uint32_t, 4> withGlitter = {0xF99D9D, 0xFFA5D8, 0x8BA0FC, 0xAFE2FF};
    static constexpr std::array<uint32_t, 5> colorsLipstick = {0xD81998, 0xBB2050, 0xFFAAA8,
                                                               0xFF7D3A, 0xFFD56F};
    // One row per skin of the skin palette, lightest first.
    static constexpr std::array<std::array<uint32_t, 2>, 5> colorsBlush = {{{0xF99B9D, 0xE6B486},
                                                                            {0xF99B9D, 0xE6B486},
                                                                            {0xF99B9D, 0xE6B486},
                                                                            {0xAB8F7C, 0x9F636E},
                                                                            {0xAB8F7C, 0x9F636E}}};

    // The position of the skin colour (its exact text) in the palette of the first "skin"
    // row of the catalogue. A colour the palette does not hold (or a catalogue without a
    // skin row) gets row 0: every skin has a blush row.
    static int skinIndex(const platform::Value& skinColor, const platform::Value& allAvatars);
    static const std::array<uint32_t, 2>& blushRow(int skinIndex);
    static bool hasGlitter(uint32_t shadow);

    // The friend's wish: a hairstyle of the list (none when the list is empty), a strand,
    // a blush of the skin's row, a lipstick and a shadow, each uniformly; the eyeliner with
    // probability one half; glitter with probability one half when the shadow has it.
    static MakeupLook drawWish(const std::vector<platform::Value>& styleList, int skinIndex);

    // The wrong items of a copy, in the order they are checked: the strand, the blush, the
    // lipstick, the eyeliner, the shadow (colour or glitter), the hairstyle (by avatar_id).
    static std::vector<int32_t> wrongItems(const MakeupLook& wish, const MakeupLook& made);
    // 5 less one per wrong item; the result window keeps it between 1 and 5.
    static int32_t stars(size_t wrongItems);
};

} // namespace game
