// The font families the game's art asks for, as both text back ends find them: the art's
// names (Arial, "_sans", Times, …) stand for the metric-compatible families that ship with
// the club, and a family that cannot be found falls back to one that has every glyph.
#pragma once

#include <string>

namespace platform {

// The family to look for: the shipped stand-in for a known name (in any case), else the
// name as it was asked for.
std::string aliasedFamily(const std::string& requested);

// What to draw with when the family is not there.
inline constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";

// The text in lower case (ASCII only, as family names are compared).
std::string loweredFamily(std::string name);

} // namespace platform
