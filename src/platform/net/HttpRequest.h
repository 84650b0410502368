// What to send: the address, GET or POST, the body and extra headers. Builders make the
// three kinds the game uses: a GET, a POST of form fields, a POST of raw bytes.
#pragma once

#include "platform/dyn/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    enum class Method { Get, Post };

    std::string url;
    Method method = Method::Get;
    std::vector<uint8_t> body;
    std::vector<HttpHeader> headers;
    // Limit for the whole transfer in ms; 0 takes the client's.
    long timeoutMs = 0;

    static HttpRequest get(std::string url);
    // The object's members become form fields (see FormEncoding); an empty object or
    // none is a POST with an empty body. Throws ArgumentError for any other value.
    static HttpRequest postForm(std::string url, const Value& fields);
    // The bytes as they are, with one header such as {"Content-Type", "image/png"}.
    static HttpRequest postBytes(std::string url, std::span<const uint8_t> bytes,
                                 HttpHeader header);
};

} // namespace platform
