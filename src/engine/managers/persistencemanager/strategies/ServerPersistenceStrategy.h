// A strategy that posts the record as JSON, in the single form field "data", to a script
// of a server back end: backendUrl followed by the script's path. The answer arrives at a
// later tick through the HTTP client. No screen of this program uses it: the server lies
// outside the program. saveData and loadData are the base strategy's.
#pragma once

#include "engine/managers/persistencemanager/base/PersistenceStrategy.h"

#include <string>

namespace platform {
class HttpClient;
struct HttpResponse;
} // namespace platform

namespace engine {

class ServerPersistenceStrategy : public PersistenceStrategy {
public:
    // Requests go through `client`, or through the program's shared client when none
    // (platform::HttpClient::shared(); a request without any client is reported as an
    // error). The client must outlive the strategy's requests.
    explicit ServerPersistenceStrategy(std::string backendUrl,
                                       platform::HttpClient* client = nullptr);

    // POST to backendUrl + scriptPath. A save answers none (the reply body is ignored);
    // a load answers the reply body read as JSON. A body that is no JSON, a callback
    // that raises or a request that gets no answer is reported to the error callback.
    void saveDataUrl(const std::string& scriptPath, const platform::Value& record,
                     Callback callback, ErrorCallback errorCallback);
    void loadDataUrl(const std::string& scriptPath, const platform::Value& record,
                     Callback callback, ErrorCallback errorCallback);

    std::string backendUrl;

private:
    void post(const std::string& scriptPath, const platform::Value& record, bool isSave);
    void completed(const platform::HttpResponse& response, bool isSave);
    void logExchange(const std::string& received) const;
    void reportError(const std::string& kind, const std::string& text);

    platform::HttpClient* client_;
};

} // namespace engine
