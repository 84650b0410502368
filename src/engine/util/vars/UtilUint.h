// Colour texts: every colour in data is a text, "0x" and six hexadecimal digits, or
// decimal digits; a missing colour counts as black. Stateless, class-wide only.
#pragma once

#include "platform/dyn/Value.h"

#include <cstdint>
#include <string>

namespace engine {

class UtilUint {
public:
    // Lower-case hexadecimal, at least six digits, "0x" in front when `octal` (the
    // flag's historic name) is set. toRGBHex(255) == "0x0000ff".
    static std::string toRGBHex(uint32_t value, bool octal = true);
    // The 24-bit colour of a colour text ("0xff8800", "16746496") or number; none, an
    // empty text or a text that is no number gives 0 (black).
    static uint32_t toColor(const platform::Value& colour);
};

} // namespace engine
