// How a text field's characters look: family, size in pixels, colour, weight, slant,
// alignment and spacing. A plain value; fields copy it in and out.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class TextAlign { Left, Center, Right, Justify };

struct TextFormat {
    std::string font = "Arial"; // mapped to an installed metric-compatible family
    double size = 12;           // pixels
    uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    double leading = 0; // extra pixels between lines
    double letterSpacing = 0;

    bool operator==(const TextFormat&) const = default;
};

} // namespace platform
