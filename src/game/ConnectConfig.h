// The two parts of every service address: the server's base address and the folder of
// its service scripts. A service's address is host + root + the service's path.
#pragma once

#include "platform/dyn/Value.h"

#include <string>

namespace game {

class ConnectConfig {
public:
    // A local development server; a deployment setting, kept as it is (not normalised).
    static constexpr const char* DEFAULT_HOST = "http://localhost/pirulanda/";

    const std::string& host() const { return host_; }
    const std::string& root() const { return root_; }
    // Both setters drop at most one leading and one trailing "/" and then append one
    // "/": "/model/" and "model" give "model/", "" gives "/".
    void setHost(const std::string& host);
    void setRoot(const std::string& root);

    // The club's server (its base address, ending in "/"), or "" when the club plays
    // offline: every service is then answered on the device alone.
    const std::string& server() const { return server_; }
    // Trimmed of blanks; a non-empty address gains a final "/" when it has none.
    void setServer(const std::string& server);
    bool online() const { return !server_.empty(); }

    // {host, root}: the form listeners of "ConnectEvent.onConfigLoaded" read.
    platform::Value toRecord() const;

    static std::string normalise(const std::string& part);

private:
    std::string host_ = DEFAULT_HOST;
    std::string root_;
    std::string server_;
};

} // namespace game
