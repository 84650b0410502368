// Percent-encoding of form fields.
#include "platform/net/FormEncoding.h"

#include "platform/Errors.h"

namespace platform {

// Builds a form body by walking a record's keys and joining name=value pairs with '&'. encode()
// passes names and values separately through escape(), so an '&' or '=' inside the data cannot be
// taken for a separator.
std::string FormEncoding::escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so the shift below yields 0..15 for bytes above 127 too: 0xE9 becomes %E9.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '*';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string FormEncoding::encode(const Value& fields) {
    if (fields.isNone()) return {};
    if (!fields.isObject()) throw ArgumentError("Campos de formulário devem ser um registro");
    std::string out;
    auto add = [&out](const std::string& name, const Value& value) {
        if (!out.empty()) out += '&';
        out += escape(name);
        out += '=';
        out += escape(value.asText());
    };
    for (const auto& key : fields.keys()) {
        Value value = fields.get(key);
        if (value.isList()) {
            // The brackets are escaped with the name: `id` holding a and b gives
            // id%5B%5D=a&id%5B%5D=b. An empty list adds nothing.
            for (size_t i = 0; i < value.size(); ++i)
                add(key + "[]", value.at(i));
        } else {
            add(key, value);
        }
    }
    return out;
}

} // namespace platform
