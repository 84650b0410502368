// Record utilities: see UtilObject.h.
#include "engine/util/UtilObject.h"

#include "platform/Errors.h"
#include "platform/automation/Log.h"

namespace engine {

using platform::Value;

// Compares and merges records, writing results into new objects. getIntersect walks the keys of
// the first record and, for ANALIZE_ASSOC, lets looseEquals judge each pair of values;
// checkIntersect builds that whole result just to see whether it has members. The order of tests
// in looseEquals matters: objects and lists go by identity, then none equals only none, then two
// texts compare as texts, and only what remains is compared as numbers. So "1" and "1.0" differ,
// though 1 equals "1".
bool UtilObject::looseEquals(const Value& a, const Value& b) {
    if (a.isObject() || a.isList() || b.isObject() || b.isList()) return a.sameAs(b);
    if (a.isNone() || b.isNone()) return a.isNone() && b.isNone();
    if (a.isText() && b.isText()) return a.text() == b.text();
    // Any other pair compares as numbers (a text that is no number never equals).
    return a.asNumber() == b.asNumber();
}

Value UtilObject::getIntersect(const Value& first, const Value& second, const std::string& kind) {
    Value out = Value::object();
    if (first.isNone() || second.isNone()) return out;
    for (const std::string& key : first.keys()) {
        if (kind == ANALIZE_KEY) {
            Value other = second.get(key);
            // A key that second holds with the value none counts as no match here. ANALIZE_ASSOC
            // asks has() instead, so there two nones under the same key do match.
            if (!other.isNone()) {
                platform::debugLog(other.asText());
                out.set(key, first.get(key));
            }
        } else if (kind == ANALIZE_ASSOC) {
            if (second.has(key) && looseEquals(first.get(key), second.get(key)))
                out.set(key, first.get(key));
        } else {
            throw platform::Error("Tipo de analize: " + kind + ". Não suportado.");
        }
    }
    return out;
}

bool UtilObject::checkIntersect(const Value& first, const Value& second, const std::string& kind) {
    return getIntersect(first, second, kind).size() > 0;
}

Value UtilObject::concat(const Value& first, const Value& second) {
    Value out = Value::object();
    // The order of the sources decides who wins, as a later set replaces an earlier one: {a: 1, b:
    // 2} and {b: 3} give {a: 1, b: 3}.
    for (const Value* source : {&first, &second})
        for (const std::string& key : source->keys())
            out.set(key, source->get(key));
    return out;
}

size_t UtilObject::numElements(const Value& object) {
    return object.keys().size();
}

} // namespace engine
