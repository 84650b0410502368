// Connection configuration: see ConnectConfig.h.
#include "game/ConnectConfig.h"

namespace game {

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

platform::Value ConnectConfig::toRecord() const {
    return platform::Value::object({{"host", host_}, {"root", root_}});
}

} // namespace game
