// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for the tests of what speaks HTTP. It
// answers each connection on a thread of its own through a handler the test sets, keeps
// every request it saw, and closes each connection after one answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct ServerRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

struct ServerResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    // Sends the body in pieces of this size with a pause between them (0: all at once).
    size_t pieceSize = 0;
    int pauseMs = 0;
    // Waits this long before answering at all.
    int delayMs = 0;
};

class LoopbackServer {
public:
    using Handler = std::function<ServerResponse(const ServerRequest&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<ServerRequest> requests() const;

    // A port on 127.0.0.1 that nothing listens on (bound, then released).
    static int closedPort();
    // The pairs of a form body (application/x-www-form-urlencoded), decoded; a name sent
    // twice keeps its last value.
    static std::map<std::string, std::string> formFields(const std::string& body);

private:
    void acceptLoop();
    void serve(int socket);
    // Sleeps in short steps; false once the server is stopping.
    bool pause(int ms) const;

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<ServerRequest> requests_;
};

} // namespace testsupport
