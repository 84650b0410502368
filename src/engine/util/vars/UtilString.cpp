// Text filling and grouping: see UtilString.h.
#include "engine/util/vars/UtilString.h"

#include <algorithm>

namespace engine {

std::string UtilString::pad(const std::string& text, size_t length, const std::string& padText,
                            const std::string& kind) {
    if (padText.empty() || (kind != PAD_LEFT && kind != PAD_RIGHT && kind != PAD_BOTH)) return text;
    std::string out = text;
    bool behind = true; // padBoth starts behind
    while (out.size() < length) {
        if (kind == PAD_LEFT) {
            out = padText + out;
        } else if (kind == PAD_RIGHT) {
            out += padText;
        } else {
            out = behind ? out + padText : padText + out;
            behind = !behind;
        }
    }
    return out;
}

std::string UtilString::wordwrap(const std::string& text, size_t length,
                                 const std::string& breakText, bool backward) {
    std::string out = text;
    if (backward) std::reverse(out.begin(), out.end());
    if (length > 0) {
        // With the break text "b" of one character, the k-th break lands at k·length + k - 1.
        for (size_t k = 1, position = length; position < out.size();
             ++k, position = k * length + k - 1)
            out.insert(position, breakText);
    }
    if (backward) std::reverse(out.begin(), out.end());
    return out;
}

} // namespace engine
