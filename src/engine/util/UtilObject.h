// Utilities over records (objects of named members): intersections, concatenation and
// member counts. Stateless, class-wide only.
#pragma once

#include "platform/dyn/Value.h"

#include <string>

namespace engine {

class UtilObject {
public:
    static constexpr const char* ANALIZE_KEY = "AnalizeKey";
    static constexpr const char* ANALIZE_ASSOC = "AnalizeAssoc";

    // A new object with the members of `first` that `second` matches: with ANALIZE_KEY,
    // those under which `second` holds a value other than none (each such value of
    // `second` goes to the debug log); with ANALIZE_ASSOC, those both hold equal values
    // (numbers and texts compare by number: 1 equals "1"). Empty when either is none.
    // Another kind throws platform::Error "Tipo de analize: <kind>. Não suportado." as
    // soon as `first` has a member.
    static platform::Value getIntersect(const platform::Value& first, const platform::Value& second,
                                        const std::string& kind = ANALIZE_ASSOC);
    static bool checkIntersect(const platform::Value& first, const platform::Value& second,
                               const std::string& kind = ANALIZE_ASSOC);
    // A new object: the members of `first`, then those of `second`, which wins on equal keys.
    static platform::Value concat(const platform::Value& first, const platform::Value& second);
    static size_t numElements(const platform::Value& object);

    // Equality with conversion between numbers, texts and booleans; objects and lists
    // are equal only when they are the same object.
    static bool looseEquals(const platform::Value& a, const platform::Value& b);
};

} // namespace engine
