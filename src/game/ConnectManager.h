// The HTTP service client: reads "JSON/config.json" from the application folder, then
// sends named service calls to host + root + path and answers each with one reply
// record (a ServiceResponse). Calls made before the configuration arrives are held and
// replayed, the last held first. Every notification and callback runs inside the HTTP
// client's poll(), on the frame thread. No service of the club goes through here (they
// are answered locally); the program starts only when this client reports its
// configuration.
#pragma once

#include "game/ConnectConfig.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class BitmapData;
}

namespace game {

class ConnectManager : public platform::EventDispatcher {
public:
    using Callback = std::function<void(const platform::Value& response)>;
    using Bytes = std::vector<uint8_t>;
    // A record sent as form fields, or raw bytes sent as the body.
    using Data = std::variant<platform::Value, Bytes>;

    static constexpr const char* CONFIG_FILE = "JSON/config.json";

    // Where CONFIG_FILE is looked for (default: the working folder); main sets it.
    static void setApplicationFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& applicationFolder();
    // The server named on the command line: it takes the place of the file's member
    // `server` of `connection` ("" keeps the file's). main sets it; a run's end clears it.
    static void setServerOverride(const std::string& url);
    static const std::string& serverOverride();

    // Starts reading the configuration at once through `client` (the program's shared
    // client when none; IllegalOperationError when there is neither). The client must
    // outlive this object; destroying this object cancels its open requests.
    explicit ConnectManager(platform::HttpClient* client = nullptr);
    ~ConnectManager() override;

    bool isLoading() const { return isLoading_; }
    const ConnectConfig& getConfig() const { return config_; }

    // Data none is a GET; a record (even one without members) or bytes a POST. Answers
    // the request, or 0 when the call was held until the configuration arrives.
    platform::RequestId loadService(const std::string& serviceId, const std::string& uri,
                                    Data data = platform::Value(), Callback callback = {},
                                    std::optional<platform::HttpHeader> URLHeader = {});
    // The picture as PNG bytes, posted as "uploadImage" with Content-type
    // application/octet-stream.
    platform::RequestId uploadImage(const platform::BitmapData& bitmap, const std::string& url,
                                    Callback callback = {});

    // "?a=1&b=x" for the record's text and number members in its own order, without
    // escaping; none when the record is none.
    static std::optional<std::string> objToGet(const platform::Value& record,
                                               const std::string& prefix = "");

    // The client's own error reply: cmd none, status "error", data none, code 0.
    static platform::Value errorResponse(const std::string& message);

    size_t openRequests() const { return requests_.size(); }

private:
    struct HeldCall {
        std::string serviceId;
        std::string uri;
        Data data;
        Callback callback;
        std::optional<platform::HttpHeader> URLHeader;
    };
    struct OpenRequest {
        std::string name;
        Callback func;
        std::string url;
    };

    void onConfigContent(const std::string& text);
    [[noreturn]] void onConfigFailure(const std::string& problem);
    void onComplete(platform::RequestId id, const platform::HttpResponse& response);
    void onFailure(platform::RequestId id);
    void finish(platform::RequestId id, platform::Value response);

    platform::HttpClient* client_;
    platform::RequestId configRequest_ = 0;
    bool isLoading_ = true;
    ConnectConfig config_;
    std::vector<HeldCall> held_;
    std::map<platform::RequestId, OpenRequest> requests_;
};

} // namespace game
