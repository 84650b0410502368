// Asynchronous HTTP (over the libcurl multi interface, or the browser's fetch), and local text
// files by path, for the frame thread. Nothing happens between calls: the host calls poll() every
// tick, and every callback (progress, completion, failure) runs inside poll(), never inside send()
// or loadFile() and never on another thread.
//
// Completion means an HTTP answer arrived, whatever its status (a 404 completes with
// status 404); failure means no answer: the server could not be reached, the transfer
// timed out or broke off. Failure messages name the address (or the file's path).
// Only http and https are spoken; TLS certificates and host names are always verified.
#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using RequestId = uint64_t; // 0 is never a request

struct HttpCallbacks {
    std::function<void(const HttpResponse&)> onComplete;
    // The message names the address: "Falha ao conectar a URL: reason".
    std::function<void(const std::string& message)> onFailure;
    // Bytes of the body received so far, and the total expected (0 while unknown).
    // Reported at most once per poll, only when it changed, and before the completion.
    std::function<void(uint64_t loaded, uint64_t total)> onProgress;
};

struct HttpClientOptions {
    long connectTimeoutMs = 10000;
    // Limit for a whole transfer; a request may set its own.
    long timeoutMs = 60000;
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    // Drops every open request without calling back.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. Throws ArgumentError for a header name or value that would
    // break the header block (empty name, ':' in the name, line breaks anywhere).
    RequestId send(HttpRequest request, HttpCallbacks callbacks);
    // Reads a local file at a later poll (the first poll after this call), as text bytes.
    RequestId loadFile(std::string path, HttpCallbacks callbacks);
    // No callback of the request runs after this, even one already due in the present
    // poll. False when it is no longer open.
    bool cancel(RequestId id);

    // Advances the transfers and delivers what is due. A callback that throws leaves the
    // remaining deliveries for the next poll.
    void poll();
    // Requests not yet completed, failed or cancelled.
    size_t pendingCount() const { return transfers_.size(); }
    // Sleeps until a transfer has news or `timeoutMs` passes; returns at once when a file
    // load or a delivery is waiting. For loops that have nothing else to do (tests,
    // headless waits).
    void wait(int timeoutMs);

    // The program's client: main makes one and shares it here for the engine and the
    // game (none until then). A client that is shared unshares itself when destroyed.
    static HttpClient* shared();
    static void setShared(HttpClient* client);

private:
    struct Transfer;
    struct Delivery;
    struct MultiCloser {
        void operator()(void* multi) const;
    };

    void readFile(const std::shared_ptr<Transfer>& transfer);
    void collectTransfers();
    void detach(Transfer& transfer);

    HttpClientOptions options_;
    // The back end's handle (libcurl's multi handle; none in the browser, where fetch
    // keeps its own).
    std::unique_ptr<void, MultiCloser> multi_;
    std::map<RequestId, std::shared_ptr<Transfer>> transfers_;
    std::vector<RequestId> fileQueue_;
    std::deque<Delivery> deliveries_;
    RequestId nextId_ = 1;
};

} // namespace platform
