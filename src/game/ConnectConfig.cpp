// Connection configuration: see ConnectConfig.h.
#include "game/ConnectConfig.h"

namespace game {

// Stores the address parts so that they join by plain concatenation. Host and root pass through
// normalise, while the optional server is trimmed separately so that empty can keep meaning
// offline.
std::string ConnectConfig::normalise(const std::string& part) {
    std::string text = part;
    if (!text.empty() && text.front() == '/') text.erase(0, 1);
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text + "/";
}

void ConnectConfig::setHost(const std::string& host) {
    host_ = normalise(host);
}

void ConnectConfig::setRoot(const std::string& root) {
    root_ = normalise(root);
}

void ConnectConfig::setServer(const std::string& server) {
    size_t first = server.find_first_not_of(" \t\r\n");
    size_t last = server.find_last_not_of(" \t\r\n");
    // The length counts both end positions: " ab " has first 1 and last 2, so 2 characters are
    // kept. Text of blanks alone gives "".
    server_ = first == std::string::npos ? "" : server.substr(first, last - first + 1);
    if (!server_.empty() && server_.back() != '/') server_ += "/";
}

platform::Value ConnectConfig::toRecord() const {
    return platform::Value::object({{"host", host_}, {"root", root_}});
}

} // namespace game
