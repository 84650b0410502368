// What came back from a completed load: the status code and the body bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct HttpResponse {
    // The HTTP status; 0 for a local file.
    long status = 0;
    std::vector<uint8_t> body;
    // The address (after redirects) or the file's path.
    std::string url;

    std::string text() const { return std::string(body.begin(), body.end()); }
};

} // namespace platform
