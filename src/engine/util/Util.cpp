// General utilities: see Util.h.
#include "engine/util/Util.h"

#include "engine/web/Js.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/display/Container.h"

#include <cmath>

namespace engine {

using platform::Value;

namespace {

// Independent helpers that keep no state between calls. Logging turns a list of values into one
// text for the page and another for the debug log. Dumping a record recurses through print_r, with
// typeName naming each value on the way. Caching a display object likewise walks down its tree,
// after optimizeAsset has filtered out a null pointer.
std::string joinTexts(const std::vector<Value>& values) {
    std::string out;
    for (const Value& v : values)
        out += v.asText();
    return out;
}

// Pads but never cuts: 7 gives "07" and 123 stays "123", so clock can show a hundred hours or
// more.
std::string twoDigits(uint64_t n) {
    std::string s = std::to_string(n);
    return n < 10 ? "0" + s : s;
}

} // namespace

void Util::log(const std::string& target, const std::vector<Value>& values) {
    bool local = target == LOG_LOCAL || target == LOG_ALL;
    bool web = target == LOG_WEB || target == LOG_ALL;
    if (web) Js::call("console.log", {Value(joinTexts(values))});
    if (local) platform::debugLog(Value::list(std::vector<Value>(values)).asText());
}

std::string Util::typeName(const Value& value) {
    switch (value.type()) {
    case Value::Type::Boolean:
        return "boolean";
    case Value::Type::Integer:
    case Value::Type::Real:
        return "number";
    case Value::Type::Text:
        return "string";
    default:
        return "object";
    }
}

void Util::print_r(const Value& value, int level) {
    auto line = [level](const std::string& key, const Value& v) {
        // A negative level is raised to 0 first, since converted to size_t it would ask for an
        // enormous run of tabs.
        platform::debugLog(std::string(size_t(std::max(level, 0)), '\t') + typeName(v) + " [" +
                           key + "] => " + v.asText());
        // The recursion ends at values that are neither object nor list, because no branch below
        // takes them.
        print_r(v, level + 1);
    };
    if (value.isObject()) {
        for (const std::string& key : value.keys())
            line(key, value.get(key));
    } else if (value.isList()) {
        for (size_t i = 0; i < value.size(); ++i)
            line(std::to_string(i), value.at(i));
    }
}

Value Util::cloneObject(const Value& object) {
    return object.cloneObject();
}

platform::Point Util::getGlobalScale(const platform::DisplayObject* object, bool absolute) {
    platform::Point scale{1, 1};
    for (const platform::DisplayObject* o = object; o; o = o->parent()) {
        // Signs multiply through the chain: an object scaled by 0.5 in a parent scaled by -2 gives
        // -1, or 1 with absolute, so a mirrored parent shows only in the signed result.
        scale.x *= absolute ? std::abs(o->scaleX()) : o->scaleX();
        scale.y *= absolute ? std::abs(o->scaleY()) : o->scaleY();
    }
    return scale;
}

std::vector<int> Util::random_array(int start, int end, int size) {
    std::vector<int> out;
    if (size <= 0) return out;
    int n = end - start + 1;
    int q = n / size;
    for (int i = 0; i < size; ++i) {
        // With more buckets than values q is 0, and the generator is not asked to draw from an
        // empty range.
        int offset = q > 0 ? int(platform::Random::global().nextInt(uint32_t(q))) : 0;
        out.push_back(i * q + offset);
    }
    // The remainder goes to the last entry, which exists because a size of 0 or less has returned
    // already. For 0 to 9 in 3 buckets, n is 10 and q is 3: the draws fall in 0-2, 3-5 and 6-8,
    // and the last moves up by 1 to 7-9.
    out.back() += n % size;
    return out;
}

std::string Util::clock(const std::string& format, uint64_t milliseconds) {
    // Whole seconds only, the rest is dropped. 3725000 ms is 3725 s, which "h:m:s" shows as
    // "01:02:05".
    uint64_t seconds = milliseconds / 1000;
    std::string out;
    for (char c : format) {
        if (c == 'h')
            out += twoDigits(seconds / 3600);
        else if (c == 'm')
            out += twoDigits(seconds / 60 % 60);
        else if (c == 's')
            out += twoDigits(seconds % 60);
        else if (c == ':')
            out += ':';
    }
    return out;
}

void Util::optimizeAsset(const platform::DisplayObjectPtr& value) {
    if (value) setAsBitmap(*value);
}

void Util::setAsBitmap(platform::DisplayObject& object) {
    object.setCacheAsBitmap(true);
    if (auto* container = dynamic_cast<platform::Container*>(&object)) {
        for (const platform::DisplayObjectPtr& child : container->children())
            if (child) setAsBitmap(*child);
    }
}

} // namespace engine
