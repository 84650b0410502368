// Colour texts: see UtilUint.h.
#include "engine/util/vars/UtilUint.h"

#include <cstdio>

namespace engine {

std::string UtilUint::toRGBHex(uint32_t value, bool octal) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06x", unsigned(value));
    return octal ? std::string("0x") + digits : std::string(digits);
}

uint32_t UtilUint::toColor(const platform::Value& colour) {
    // Value's own reading of texts accepts "0x" hexadecimal and decimal digits alike.
    return uint32_t(colour.asInt()) & 0xFFFFFF;
}

} // namespace engine
