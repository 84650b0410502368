// Form fields as application/x-www-form-urlencoded text. A list member becomes one pair
// per item under the member's name followed by "[]"; every other member is sent as its
// text form (Value::asText). Members keep the object's order.
#pragma once

#include "platform/dyn/Value.h"

#include <string>
#include <string_view>

namespace platform {

class FormEncoding {
public:
    // Throws ArgumentError when `fields` is neither an object nor none (none is no field).
    static std::string encode(const Value& fields);
    // Letters, digits and -._* stay; a space becomes '+'; every other byte is %XX.
    static std::string escape(std::string_view text);
};

} // namespace platform
