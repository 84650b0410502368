// The request builders.
#include "platform/net/HttpRequest.h"

#include "platform/net/FormEncoding.h"

namespace platform {

// Fills in an HttpRequest by value and sends nothing; timeoutMs stays 0, so the client's limit
// applies, and a GET rests wholly on the struct's defaults.
HttpRequest HttpRequest::get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::postForm(std::string url, const Value& fields) {
    HttpRequest r;
    r.url = std::move(url);
    r.method = Method::Post;
    // Throws for a value that is not form fields; an empty object still gets the form header
    // below.
    std::string text = FormEncoding::encode(fields);
    r.body.assign(text.begin(), text.end());
    r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    return r;
}

HttpRequest HttpRequest::postBytes(std::string url, std::span<const uint8_t> bytes,
                                   HttpHeader header) {
    HttpRequest r;
    r.url = std::move(url);
    r.method = Method::Post;
    r.body.assign(bytes.begin(), bytes.end());
    r.headers.push_back(std::move(header));
    return r;
}

} // namespace platform
