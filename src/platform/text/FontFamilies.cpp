// The art's font families and their stand-ins: see FontFamilies.h.
#include "platform/text/FontFamilies.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {

// Lowers the name byte by byte to form the key that aliasedFamily looks up; the unsigned char
// parameter keeps bytes above 127 from reaching tolower as negative numbers.
std::string loweredFamily(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string aliasedFamily(const std::string& requested) {
    // Keys must be in lower case, since the lookup lowers the request first: "Arial" finds "arial"
    // and gives "Liberation Sans".
    static const std::map<std::string, std::string> aliases = {
        {"arial", "Liberation Sans"},      {"helvetica", "Liberation Sans"},
        {"_sans", "Liberation Sans"},      {"sans", "Liberation Sans"},
        {"sans-serif", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},     {"_serif", "Liberation Serif"},
        {"serif", "Liberation Serif"},     {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},    {"_typewriter", "Liberation Mono"},
        {"monospace", "Liberation Mono"},
    };
    auto alias = aliases.find(loweredFamily(requested));
    // An unknown name returns with its own capitals, not the lowered key.
    return alias != aliases.end() ? alias->second : requested;
}

} // namespace platform
