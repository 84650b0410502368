// The dynamic record: none, boolean, integer, real number, text, object or list.
// Objects and lists have reference semantics: copying a Value that holds one shares it,
// so a record handed to a screen can be changed in place by everyone who holds it.
// Object members keep their insertion order. JSON reading and writing go through
// nlohmann-json; integers stay integers in JSON text. A record that holds itself (through
// any path) is never freed until that cycle is broken: shared ownership has no collector.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Value {
public:
    enum class Type { None, Boolean, Integer, Real, Text, Object, List };

    struct ObjectData;
    struct ListData;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<int64_t>(i)) {}
    Value(unsigned i) : data_(static_cast<int64_t>(i)) {}
    Value(long i) : data_(static_cast<int64_t>(i)) {}
    Value(long long i) : data_(static_cast<int64_t>(i)) {}
    Value(unsigned long i) : data_(static_cast<int64_t>(i)) {}
    Value(unsigned long long i) : data_(static_cast<int64_t>(i)) {}
    Value(double d) : data_(d) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}

    // A new empty object or list (never shared with anything yet).
    static Value object();
    static Value list();
    // An object from members, in the order given: Value::object({{"a", 1}, {"b", "x"}}).
    static Value object(std::initializer_list<std::pair<std::string, Value>> members);
    static Value list(std::initializer_list<Value> items);
    // The same from members gathered elsewhere (the JSON reader); a key given twice keeps
    // its first place and takes its last value. Linear in the number of members.
    static Value object(std::vector<std::pair<std::string, Value>> members);
    static Value list(std::vector<Value> items);

    Type type() const;
    bool isNone() const { return type() == Type::None; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isObject() const { return type() == Type::Object; }
    bool isList() const { return type() == Type::List; }

    // Conversions in the manner of a dynamic language: none is false, 0 and "";
    // numbers convert between integer and real (reals to integers by truncation, NaN
    // as 0, the ends of the range held); a text is parsed as a number ("12" gives 12,
    // " 7 " 7, "0xFF00FF" the colour's integer, "" 0, a non-number gives 0 for asInt
    // and NaN for asNumber) and is true when not empty ("0" too); objects and lists
    // are true, 0 for asInt and NaN for asNumber. asText gives the text form: "null"
    // for none, "true"/"false", integers without a point, reals in the shortest form
    // that reads back exactly (3.0 gives "3", NaN "NaN", infinity "Infinity"), an
    // object as compact JSON, a list as its items joined with commas (none as empty).
    bool asBool() const;
    int64_t asInt() const;
    double asNumber() const;
    std::string asText() const;
    // The stored text itself; an empty text for any other type.
    const std::string& text() const;

    // Object members. On a value that is not an object: get answers none, has false,
    // and set throws IllegalOperationError.
    Value get(std::string_view key) const;
    Value operator[](std::string_view key) const { return get(key); }
    bool has(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;

    // List items. On a value that is not a list: at answers none, size 0, and the
    // changing operations throw IllegalOperationError. at() outside the list gives none.
    Value at(size_t index) const;
    void push(Value value);
    void setAt(size_t index, Value value);    // grows the list with none up to index
    void insertAt(size_t index, Value value); // past the end: grows with none, as setAt
    void removeAt(size_t index);              // outside the list: nothing happens
    void clear();                             // empties an object or list in place

    // Number of members of an object or items of a list; 0 for anything else.
    size_t size() const;

    // A new object or list holding the same members or items: nested objects and lists
    // are shared, not copied. Any other value is returned as it is.
    Value cloneObject() const;
    // A copy in which every nested object and list is new.
    Value deepCopy() const;

    // Identity: the same object or list, or equal plain values.
    bool sameAs(const Value& other) const;
    // The address of the shared object or list this value holds; null for plain values.
    // Two values with the same identity see each other's changes.
    const void* identity() const;
    // Deep equality of content; integer 1 equals real 1.0, NaN equals nothing, and the
    // order of object members does not matter (list order does).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // JSON. parseJson throws ArgumentError with the position and reason on bad text.
    static Value parseJson(std::string_view text);
    // Reading: "3" gives an integer, "3.0" or "3e0" a real, and integers beyond the 64-bit
    // range reals; a real beyond the range of a double ("1e400") and nesting deeper
    // than 512 levels are refused.
    // indent < 0 gives compact text. Integers are written without a point (10 -> "10"),
    // reals in the shortest form that reads back exactly and always as reals (2.5 ->
    // "2.5", 3.0 -> "3.0"), so a round trip keeps the kind of every number. Reals that
    // are NaN or infinite are written as null. A record that contains itself throws
    // ArgumentError; bytes of a text that are not UTF-8 are written as U+FFFD.
    std::string toJson(int indent = -1) const;

private:
    using Data = std::variant<std::monostate, bool, int64_t, double, std::string,
                              std::shared_ptr<ObjectData>, std::shared_ptr<ListData>>;
    Data data_;
};

struct Value::ObjectData {
    std::vector<std::pair<std::string, Value>> members;
};

struct Value::ListData {
    std::vector<Value> items;
};

} // namespace platform
