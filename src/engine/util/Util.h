// General utilities of the engine: logging to the debug log and the page, dumping records,
// one-level copies, the global scale of a display object, spread random indices, clock
// texts and drawing display objects from cached pictures. Stateless, class-wide only.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/dyn/Value.h"
#include "platform/geom/Point.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Util {
public:
    static constexpr const char* LOG_LOCAL = "vistrel.util.LOG_LOCAL";
    static constexpr const char* LOG_WEB = "vistrel.util.LOG_WEB";
    static constexpr const char* LOG_ALL = "vistrel.util.LOG_ALL";

    // LOG_LOCAL: the values (joined by commas) to the debug log; LOG_WEB: joined to the
    // page's "console.log" (nothing outside a page); LOG_ALL: page, then debug log.
    // Any other target does nothing.
    static void log(const std::string& target, const std::vector<platform::Value>& values);

    // For each key of an object (or index of a list): one debug line of `level` tabs, the
    // value's type name, " [key] => " and its text form; then the value's own keys one
    // level deeper. Values without keys write nothing.
    static void print_r(const platform::Value& value, int level = 0);
    // The type name print_r writes: "object" (objects, lists and none), "string",
    // "number", "boolean".
    static std::string typeName(const platform::Value& value);

    // A new object with the same members; nested objects and lists are shared.
    static platform::Value cloneObject(const platform::Value& object);

    // The product of the object's scales and those of every container above it; with
    // `absolute`, of their absolute values. A null object gives (1, 1).
    static platform::Point getGlobalScale(const platform::DisplayObject* object,
                                          bool absolute = false);

    // `size` increasing whole numbers, one drawn from each of `size` equal buckets of the
    // n = end - start + 1 values; the last one is moved up by n % size. The buckets count
    // from 0 whatever the start (only start 0 is used). A size of 0 gives an empty list.
    static std::vector<int> random_array(int start, int end, int size);

    // "h", "m" and "s" in the format add the whole hours, minutes within the hour and
    // seconds within the minute, at least two digits each; ":" adds itself; other
    // characters add nothing. clock("m:s", 65000) == "01:05".
    static std::string clock(const std::string& format, uint64_t milliseconds);

    // A display object is drawn, with everything inside it, from a cached picture.
    static void optimizeAsset(const platform::DisplayObjectPtr& value);
    static void setAsBitmap(platform::DisplayObject& object);
};

} // namespace engine
