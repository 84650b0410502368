// Filling and grouping of texts. Positions count bytes, which is what the callers need
// (digits and ASCII fill characters). Stateless, class-wide only.
#pragma once

#include <string>

namespace engine {

class UtilString {
public:
    static constexpr const char* PAD_LEFT = "padLeft";
    static constexpr const char* PAD_RIGHT = "padRight";
    static constexpr const char* PAD_BOTH = "padBoth";

    // While the text is shorter than `length`, adds `padText`: in front (PAD_LEFT),
    // behind (PAD_RIGHT) or alternately behind and in front (PAD_BOTH, behind first).
    // A long pad text may overshoot; nothing is cut. An empty pad text or another kind
    // returns the text unchanged.
    static std::string pad(const std::string& text, size_t length, const std::string& padText = " ",
                           const std::string& kind = PAD_LEFT);
    // Inserts `breakText` at positions length, 2·length + 1, … of the growing text while
    // the position lies inside it; `backward` counts from the right (reverse, insert,
    // reverse). wordwrap("1234", 3, ".", true) == "1.234".
    static std::string wordwrap(const std::string& text, size_t length = 5,
                                const std::string& breakText = "-", bool backward = false);
};

} // namespace engine
