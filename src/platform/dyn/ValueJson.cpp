// JSON reading and writing of Value through nlohmann-json. Reading goes through the SAX
// interface straight into Values, so member order is kept and no second tree is built.
#include "platform/Errors.h"
#include "platform/dyn/Value.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <unordered_set>

namespace platform {

namespace {

// Deeper text is refused: every later walk over a record (writing, copying, freeing)
// recurses, and a hostile file must not be able to overflow the stack.
constexpr size_t MAX_DEPTH = 512;

// Builds Values from parser events. Integers beyond the 64-bit signed range become reals;
// a key given twice keeps its first place and its last value (Value::object does that).
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value result;
    std::string error;
    size_t errorPosition = 0;
    bool tooDeep = false;

    bool null() override { return add(Value()); }
    bool boolean(bool b) override { return add(Value(b)); }
    bool number_integer(number_integer_t i) override { return add(Value(static_cast<int64_t>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return add(Value(static_cast<int64_t>(u)));
        }
        return add(Value(static_cast<double>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override { return add(Value(d)); }
    bool string(string_t& s) override { return add(Value(std::move(s))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // The parser counts the bytes it read, the bad one included; the message gives
        // the offset of the bad byte itself.
        errorPosition = position > 0 ? position - 1 : 0;
        // The parser's text is "[json.exception.parse_error.101] parse error at line 1,
        // column 5: syntax error ..."; the bracketed id says nothing to a reader.
        std::string what = ex.what();
        if (auto end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos) {
            what.erase(0, end + 2);
        }
        error = what;
        return false;
    }

private:
    struct Open {
        bool isList = false;
        Value list;
        std::vector<std::pair<std::string, Value>> members;
        std::string key;
    };
    std::vector<Open> open_;

    bool fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    bool add(Value v) {
        if (open_.empty()) {
            result = std::move(v);
            return true;
        }
        Open& top = open_.back();
        if (top.isList) {
            top.list.push(std::move(v));
        } else {
            top.members.emplace_back(std::move(top.key), std::move(v));
        }
        return true;
    }

    bool open(bool isList) {
        if (open_.size() >= MAX_DEPTH) {
            tooDeep = true;
            return fail("nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
        }
        Open entry;
        entry.isList = isList;
        if (isList) entry.list = Value::list();
        open_.push_back(std::move(entry));
        return true;
    }

    bool close() {
        Open done = std::move(open_.back());
        open_.pop_back();
        return add(done.isList ? std::move(done.list) : Value::object(std::move(done.members)));
    }
};

// The offset of the bracket where the nesting first goes past MAX_DEPTH (the SAX events
// carry no position).
size_t depthFaultPosition(std::string_view text) {
    size_t depth = 0;
    bool inText = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

// Writing goes through nlohmann's ordered tree; a record that contains itself cannot be
// written and is an ArgumentError rather than endless recursion.
nlohmann::ordered_json toTree(const Value& v, std::unordered_set<const void*>& path) {
    using Json = nlohmann::ordered_json;
    switch (v.type()) {
    case Value::Type::None:
        return nullptr;
    case Value::Type::Boolean:
        return v.asBool();
    case Value::Type::Integer:
        return v.asInt();
    case Value::Type::Real:
        return v.asNumber(); // NaN and infinities are dumped as null
    case Value::Type::Text:
        return v.text();
    case Value::Type::Object:
    case Value::Type::List:
        break;
    }
    if (!path.insert(v.identity()).second) {
        throw ArgumentError("cannot write JSON: the record contains itself");
    }
    Json out;
    if (v.isObject()) {
        out = Json::object();
        auto& members = *out.get_ptr<Json::object_t*>();
        // Keys of a Value are unique already, so the ordered map can take them in order
        // without looking each one up.
        for (const auto& key : v.keys())
            members.emplace_back(key, toTree(v.get(key), path));
    } else {
        out = Json::array();
        auto& items = *out.get_ptr<Json::array_t*>();
        items.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            items.push_back(toTree(v.at(i), path));
    }
    path.erase(v.identity());
    return out;
}

} // namespace

Value Value::parseJson(std::string_view text) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& ex) {
        throw ArgumentError(std::string("malformed JSON: ") + ex.what());
    }
    if (!ok) {
        if (builder.tooDeep) builder.errorPosition = depthFaultPosition(text);
        throw ArgumentError("malformed JSON at byte offset " +
                            std::to_string(builder.errorPosition) + ": " + builder.error);
    }
    return builder.result;
}

std::string Value::toJson(int indent) const {
    std::unordered_set<const void*> path;
    // Texts that are not valid UTF-8 get U+FFFD for the bad bytes instead of an error:
    // blobs and other bytes can reach a record from the database.
    return toTree(*this, path).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace platform
