// An HTTP server over cpp-httplib: a pool of worker threads, each request handed to one
// function that answers it whole. No parsing of our own: the library reads requests, and
// form bodies and query texts are split by it too. It keeps nothing between requests.
//
// The handler runs on the worker threads, several at once: it must be thread-safe.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ServerRequest {
    std::string method; // "GET", "POST", "OPTIONS"
    std::string path;   // without the query text
    Fields query;       // the query text's pairs, decoded
    Fields headers;     // names in lower case
    std::string body;
    std::string remote; // the peer's address

    // A header's value, "" when absent (name in lower case).
    std::string header(const std::string& name) const;
};

struct ServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    Fields headers;
};

class HttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0; // 0: any free port
        int threads = 8;
        size_t maxBody = 4 * 1024 * 1024;
        int readTimeoutSeconds = 10;
        // A connection kept open between requests holds its worker thread while it
        // waits: one second of quiet gives the thread back.
        int keepAliveSeconds = 1;
    };
    using Handler = std::function<ServerReply(const ServerRequest&)>;
    // What a request the library refused itself gets (413 for a body over maxBody, 400
    // for one it cannot read), given its status and what was read of it (no body).
    using Refusal = std::function<ServerReply(int status, const ServerRequest& request)>;

    HttpServer(Options options, Handler handler, Refusal refusal);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address; the port bound (IOError when it cannot).
    int bind();
    // Serves until stop(); returns then. Call bind() first.
    void run();
    // From any thread (a signal's watcher): run() returns once the requests in hand end.
    void stop();

    // The pairs of a form body or a query text (application/x-www-form-urlencoded),
    // decoded, in their order, a pair given twice kept twice.
    static Fields parseForm(const std::string& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
