// The dynamic record: members, items, copies, equality and the conversions of a dynamic
// language. JSON reading and writing live in ValueJson.cpp.
#include "platform/dyn/Value.h"

#include "platform/Errors.h"
#include "platform/dyn/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

namespace platform {

namespace {

const std::string EMPTY_TEXT;

std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A text read as a number the way a dynamic language does: surrounding blanks are
// ignored, an empty text is 0, "0x" starts a hexadecimal integer (colours are written
// so), "Infinity" is accepted, and anything else that is not a whole number is NaN.
// Integers are kept exact when they fit in 64 bits.
struct ParsedNumber {
    bool isInteger = false;
    int64_t integer = 0;
    double real = 0.0;
};

ParsedNumber parseNumber(std::string_view text) {
    ParsedNumber out;
    std::string_view s = trimmed(text);
    if (s.empty()) {
        out.isInteger = true;
        return out;
    }
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        uint64_t magnitude = 0;
        const char* first = body.data() + 2;
        const char* last = body.data() + body.size();
        auto [ptr, ec] = std::from_chars(first, last, magnitude, 16);
        if (ptr == last && ec == std::errc()) {
            if (magnitude <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                out.isInteger = true;
                out.integer =
                    negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
            } else {
                out.real =
                    negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
            }
            return out;
        }
        out.real = std::numeric_limits<double>::quiet_NaN();
        return out;
    }
    if (body == "Infinity") {
        out.real = negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        return out;
    }
    // from_chars takes a leading '-' but not '+', and it would take "inf" and "nan",
    // which are no numbers here: past the sign a digit or a point must come.
    std::string_view digits = (s.front() == '+') ? body : s;
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) {
        out.real = std::numeric_limits<double>::quiet_NaN();
        return out;
    }
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    int64_t whole = 0;
    auto [iptr, iec] = std::from_chars(first, last, whole);
    if (iptr == last && iec == std::errc()) {
        out.isInteger = true;
        out.integer = whole;
        return out;
    }
    if (std::optional<double> real = parseReal(digits)) {
        out.real = *real;
        return out;
    }
    out.real = std::numeric_limits<double>::quiet_NaN();
    return out;
}

// Truncation toward zero, with NaN as 0 and the ends of the range held.
int64_t realToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Exact comparison of an integer with a real (a cast of either side could round).
bool integerEqualsReal(int64_t i, double d) {
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    if (d >= 9223372036854775808.0 || d < -9223372036854775808.0) return false;
    return static_cast<int64_t>(d) == i;
}

std::string realToText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Shortest form that reads back to the same number; 3.0 gives "3" as in a dynamic
    // language (toJson writes "3.0" so that JSON keeps the kind of number).
    return shortestReal(d);
}

using ObjectPtr = std::shared_ptr<Value::ObjectData>;
using ListPtr = std::shared_ptr<Value::ListData>;

} // namespace

// ----- construction and type -----

Value Value::object() {
    Value v;
    v.data_ = std::make_shared<ObjectData>();
    return v;
}

Value Value::list() {
    Value v;
    v.data_ = std::make_shared<ListData>();
    return v;
}

Value Value::object(std::initializer_list<std::pair<std::string, Value>> members) {
    Value v = object();
    for (const auto& [key, value] : members)
        v.set(key, value);
    return v;
}

Value Value::list(std::initializer_list<Value> items) {
    Value v = list();
    std::get<ListPtr>(v.data_)->items.assign(items.begin(), items.end());
    return v;
}

Value Value::object(std::vector<std::pair<std::string, Value>> members) {
    Value v = object();
    auto& out = std::get<ObjectPtr>(v.data_)->members;
    out.reserve(members.size());
    std::unordered_map<std::string_view, size_t> slot;
    slot.reserve(members.size());
    for (auto& [key, value] : members) {
        auto found = slot.find(key);
        if (found != slot.end()) {
            out[found->second].second = std::move(value);
            continue;
        }
        out.emplace_back(std::move(key), std::move(value));
        // The reserve above keeps the stored keys in place, so views into them stay valid.
        slot.emplace(out.back().first, out.size() - 1);
    }
    return v;
}

Value Value::list(std::vector<Value> items) {
    Value v = list();
    std::get<ListPtr>(v.data_)->items = std::move(items);
    return v;
}

Value::Type Value::type() const {
    return static_cast<Type>(data_.index());
}

// ----- conversions -----

bool Value::asBool() const {
    switch (type()) {
    case Type::None:
        return false;
    case Type::Boolean:
        return std::get<bool>(data_);
    case Type::Integer:
        return std::get<int64_t>(data_) != 0;
    case Type::Real: {
        double d = std::get<double>(data_);
        return d != 0.0 && !std::isnan(d);
    }
    case Type::Text:
        return !std::get<std::string>(data_).empty();
    case Type::Object:
    case Type::List:
        return true;
    }
    return false;
}

int64_t Value::asInt() const {
    switch (type()) {
    case Type::None:
        return 0;
    case Type::Boolean:
        return std::get<bool>(data_) ? 1 : 0;
    case Type::Integer:
        return std::get<int64_t>(data_);
    case Type::Real:
        return realToInt(std::get<double>(data_));
    case Type::Text: {
        ParsedNumber n = parseNumber(std::get<std::string>(data_));
        return n.isInteger ? n.integer : realToInt(n.real);
    }
    case Type::Object:
    case Type::List:
        return 0;
    }
    return 0;
}

double Value::asNumber() const {
    switch (type()) {
    case Type::None:
        return 0.0;
    case Type::Boolean:
        return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(std::get<int64_t>(data_));
    case Type::Real:
        return std::get<double>(data_);
    case Type::Text: {
        ParsedNumber n = parseNumber(std::get<std::string>(data_));
        return n.isInteger ? static_cast<double>(n.integer) : n.real;
    }
    case Type::Object:
    case Type::List:
        return std::numeric_limits<double>::quiet_NaN();
    }
    return 0.0;
}

std::string Value::asText() const {
    switch (type()) {
    case Type::None:
        return "null";
    case Type::Boolean:
        return std::get<bool>(data_) ? "true" : "false";
    case Type::Integer:
        return std::to_string(std::get<int64_t>(data_));
    case Type::Real:
        return realToText(std::get<double>(data_));
    case Type::Text:
        return std::get<std::string>(data_);
    case Type::Object:
        return toJson();
    case Type::List: {
        // Items joined with commas, none as an empty item, as a dynamic language's
        // list-to-text does ("a list whose items joined give the empty text").
        std::string out;
        const auto& items = std::get<ListPtr>(data_)->items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ',';
            if (!items[i].isNone()) out += items[i].asText();
        }
        return out;
    }
    }
    return {};
}

const std::string& Value::text() const {
    if (const auto* s = std::get_if<std::string>(&data_)) return *s;
    return EMPTY_TEXT;
}

// ----- object members -----

Value Value::get(std::string_view key) const {
    if (const auto* obj = std::get_if<ObjectPtr>(&data_)) {
        for (const auto& [k, v] : (*obj)->members) {
            if (k == key) return v;
        }
    }
    return {};
}

bool Value::has(std::string_view key) const {
    if (const auto* obj = std::get_if<ObjectPtr>(&data_)) {
        for (const auto& member : (*obj)->members) {
            if (member.first == key) return true;
        }
    }
    return false;
}

void Value::set(std::string_view key, Value value) {
    auto* obj = std::get_if<ObjectPtr>(&data_);
    if (!obj)
        throw IllegalOperationError("set(\"" + std::string(key) +
                                    "\") on a value that is not an object");
    for (auto& member : (*obj)->members) {
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    }
    (*obj)->members.emplace_back(std::string(key), std::move(value));
}

bool Value::remove(std::string_view key) {
    auto* obj = std::get_if<ObjectPtr>(&data_);
    if (!obj) return false;
    auto& members = (*obj)->members;
    auto it =
        std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == key; });
    if (it == members.end()) return false;
    members.erase(it);
    return true;
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (const auto* obj = std::get_if<ObjectPtr>(&data_)) {
        out.reserve((*obj)->members.size());
        for (const auto& member : (*obj)->members)
            out.push_back(member.first);
    }
    return out;
}

// ----- list items -----

Value Value::at(size_t index) const {
    if (const auto* l = std::get_if<ListPtr>(&data_)) {
        if (index < (*l)->items.size()) return (*l)->items[index];
    }
    return {};
}

void Value::push(Value value) {
    auto* l = std::get_if<ListPtr>(&data_);
    if (!l) throw IllegalOperationError("push on a value that is not a list");
    (*l)->items.push_back(std::move(value));
}

void Value::setAt(size_t index, Value value) {
    auto* l = std::get_if<ListPtr>(&data_);
    if (!l) throw IllegalOperationError("setAt on a value that is not a list");
    auto& items = (*l)->items;
    if (index >= items.size()) items.resize(index + 1);
    items[index] = std::move(value);
}

void Value::insertAt(size_t index, Value value) {
    auto* l = std::get_if<ListPtr>(&data_);
    if (!l) throw IllegalOperationError("insertAt on a value that is not a list");
    auto& items = (*l)->items;
    // Past the end the list grows with none up to the index, as setAt does.
    if (index > items.size()) items.resize(index);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void Value::removeAt(size_t index) {
    auto* l = std::get_if<ListPtr>(&data_);
    if (!l) throw IllegalOperationError("removeAt on a value that is not a list");
    auto& items = (*l)->items;
    // Outside the list there is nothing to remove, as at() gives none there.
    if (index < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

void Value::clear() {
    if (auto* obj = std::get_if<ObjectPtr>(&data_)) {
        (*obj)->members.clear();
    } else if (auto* l = std::get_if<ListPtr>(&data_)) {
        (*l)->items.clear();
    } else {
        throw IllegalOperationError("clear on a value that is neither an object nor a list");
    }
}

size_t Value::size() const {
    if (const auto* obj = std::get_if<ObjectPtr>(&data_)) return (*obj)->members.size();
    if (const auto* l = std::get_if<ListPtr>(&data_)) return (*l)->items.size();
    return 0;
}

// ----- copies -----

Value Value::cloneObject() const {
    Value v;
    if (const auto* obj = std::get_if<ObjectPtr>(&data_)) {
        v.data_ = std::make_shared<ObjectData>(**obj);
    } else if (const auto* l = std::get_if<ListPtr>(&data_)) {
        v.data_ = std::make_shared<ListData>(**l);
    } else {
        v.data_ = data_;
    }
    return v;
}

namespace {

// Copies keep the shape of the original: a record reached twice is copied once and
// shared twice in the copy, and a cycle becomes the same cycle among the new records.
struct DeepCopier {
    std::unordered_map<const void*, Value> done;

    Value copy(const Value& v) {
        if (!v.isObject() && !v.isList()) return v;
        const void* key = v.identity();
        if (auto it = done.find(key); it != done.end()) return it->second;
        if (v.isObject()) {
            Value out = Value::object();
            done.emplace(key, out);
            for (const auto& k : v.keys())
                out.set(k, copy(v.get(k)));
            return out;
        }
        Value out = Value::list();
        done.emplace(key, out);
        for (size_t i = 0; i < v.size(); ++i)
            out.push(copy(v.at(i)));
        return out;
    }
};

} // namespace

Value Value::deepCopy() const {
    return DeepCopier{}.copy(*this);
}

// ----- identity and equality -----

const void* Value::identity() const {
    if (const auto* obj = std::get_if<ObjectPtr>(&data_)) return obj->get();
    if (const auto* l = std::get_if<ListPtr>(&data_)) return l->get();
    return nullptr;
}

bool Value::sameAs(const Value& other) const {
    if (isObject() || isList() || other.isObject() || other.isList()) {
        return identity() == other.identity();
    }
    return *this == other;
}

namespace {

struct EqualityChecker {
    // Pairs being compared further up: meeting one again means a cycle, which is
    // equal so far as it goes.
    std::set<std::pair<const void*, const void*>> open;

    bool equal(const Value& a, const Value& b) {
        if (a.isNumber() && b.isNumber()) {
            if (a.isInteger() && b.isInteger()) return a.asInt() == b.asInt();
            if (a.isReal() && b.isReal()) return a.asNumber() == b.asNumber();
            return a.isInteger() ? integerEqualsReal(a.asInt(), b.asNumber())
                                 : integerEqualsReal(b.asInt(), a.asNumber());
        }
        if (a.type() != b.type()) return false;
        switch (a.type()) {
        case Value::Type::None:
            return true;
        case Value::Type::Boolean:
            return a.asBool() == b.asBool();
        case Value::Type::Text:
            return a.text() == b.text();
        case Value::Type::Object:
        case Value::Type::List:
            break;
        default:
            return false;
        }
        if (a.identity() == b.identity()) return true;
        if (a.size() != b.size()) return false;
        auto pair = std::make_pair(a.identity(), b.identity());
        if (!open.insert(pair).second) return true;
        bool same = true;
        if (a.isObject()) {
            // Member order carries no meaning for equality.
            for (const auto& key : a.keys()) {
                if (!b.has(key) || !equal(a.get(key), b.get(key))) {
                    same = false;
                    break;
                }
            }
        } else {
            for (size_t i = 0; i < a.size() && same; ++i)
                same = equal(a.at(i), b.at(i));
        }
        open.erase(pair);
        return same;
    }
};

} // namespace

bool Value::operator==(const Value& other) const {
    return EqualityChecker{}.equal(*this, other);
}

} // namespace platform
