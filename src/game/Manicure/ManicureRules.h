// The nail game's rules, apart from its screen: the colours a wish may use, the friend's
// wish drawn from the seeded random source, the wrong nails of a copy and their stars.
#pragma once

#include "platform/dyn/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One nail as the game keeps it.
struct Nail {
    std::optional<uint32_t> color; // none after the remover
    std::string decoration;        // a decoration class name, "" for none
    bool finished = false;         // dried before it was decorated
};

class ManicureRules {
public:
    static constexpr int NAILS = 10;
    static constexpr int numColors = 2;      // colours a wish chooses from
    static constexpr int numDecorations = 2; // decorations a wish chooses from
    // Colours never wished for (the child may still paint them).
    static constexpr std::array<const char*, 2> ilegalCompareColors = {"0x1b1b1b", "0x4f4f4f"};
    static constexpr int MAX_STARS = 5;

    // The colour of a colour record's `data`: a "0x" text read as hexadecimal, decimal
    // digits, or a number; none when it is none of these.
    static std::optional<uint32_t> colorOf(const platform::Value& record);
    // The palette's records minus every one whose text holds an illegal colour (in any
    // letter case).
    static std::vector<platform::Value> wishColors(const platform::Value& colors);

    // The wish: numColors colours and numDecorations decorations picked with random_array
    // (one from each half of the list), then for every nail one of each, uniformly. The
    // colours are those of `colors` (records), the decorations class names. Nails of a
    // wish with no colour or no decoration to draw from stay unset.
    static std::array<Nail, NAILS> drawWish(const std::vector<platform::Value>& colors,
                                            const std::vector<std::string>& decorations);

    // The wrong nails (1 to 10, ascending): the colour or the decoration differs from the
    // wish, or the nail was not finished.
    static std::vector<int32_t> wrongNails(const std::array<Nail, NAILS>& wish,
                                           const std::array<Nail, NAILS>& made);
    // 5 less one per two wrong nails, rounded up; the result window keeps it between 1 and 5.
    static int32_t stars(size_t wrongNails);
};

} // namespace game
