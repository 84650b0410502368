// The loopback test server: blocking sockets, one thread per connection, bounded waits.
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    // Port 0 asks the system for any free port; boundPort then reads which one it gave.
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

int boundPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection the
        // peer has closed into an error result; without it SIGPIPE could end the test process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads until `done` says the request is complete, the peer closes or 5 s pass.
template <class Done> bool receive(int fd, std::string& into, Done done) {
    // The deadline is fixed once for the whole wait, so a peer that trickles bytes cannot extend
    // it. Polling in 100 ms slices brings the loop back to check it even when nothing arrives.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char buffer[4096];
    while (!done()) {
        pollfd p{fd, POLLIN, 0};
        if (std::chrono::steady_clock::now() > until || ::poll(&p, 1, 100) < 0) return false;
        if (!(p.revents & POLLIN)) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        into.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    default:
        return "Whatever";
    }
}

} // namespace

// The socket listens and port_ is set before the acceptor thread starts, so a client may connect
// as soon as the constructor returns. The handler is called on the connection threads, possibly
// several at once, so state it shares with the test needs its own protection.
LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 16) != 0) {
        throw std::runtime_error("loopback server: cannot listen");
    }
    port_ = boundPort(listener_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    // Once the acceptor has ended no worker can be added, so the list taken below is complete.
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> workers;
    {
        // The workers are moved out under the lock but joined without it: serve takes the same
        // mutex to record its request, and joining while holding it could deadlock.
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        w.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ServerRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Splits at & and = before decoding, so an encoded separator stays part of its name or value. For
// example "a=1&b=x+y%21&a=2" gives a = "2" and b = "x y!". A pair without = becomes a name with an
// empty value.
std::map<std::string, std::string> LoopbackServer::formFields(const std::string& body) {
    auto decode = [](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                // Two characters must follow the percent sign; a cut-off "%4" at the end is copied
                // as it stands.
                out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        size_t eq = pair.find('=');
        fields[decode(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return fields;
}

// Port 0 picks a free port, and since listen is never called, a connection to it is refused.
int LoopbackServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int port = boundPort(fd);
    ::close(fd);
    return port;
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stopping_ when no client comes; a plain accept
        // would block and hold up the destructor.
        if (::poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN)) continue;
        int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

// Sleeps at most 10 ms at a time so a long delay does not hold up the destructor: 25 ms is slept
// as 10, 10 and 5.
bool LoopbackServer::pause(int ms) const {
    for (int waited = 0; waited < ms; waited += 10) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms - waited)));
    }
    return !stopping_;
}

void LoopbackServer::serve(int fd) {
    std::string data;
    // Reads at least to the blank line that ends the head; data may already hold part of the body
    // by then.
    if (!receive(fd, data, [&] { return data.find("\r\n\r\n") != std::string::npos; })) return;
    size_t headEnd = data.find("\r\n\r\n");
    ServerRequest request;
    size_t lineEnd = data.find("\r\n");
    std::string first = data.substr(0, lineEnd);
    size_t sp1 = first.find(' ');
    size_t sp2 = first.find(' ', sp1 + 1);
    request.method = first.substr(0, sp1);
    request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    // The last header line ends at headEnd, which puts at two past it and ends the loop.
    for (size_t at = lineEnd + 2; at < headEnd;) {
        size_t end = data.find("\r\n", at);
        std::string line = data.substr(at, end - at);
        size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        // Header names are case-insensitive in HTTP; lower case gives lookups such as
        // content-length one spelling.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        size_t valueAt = line.find_first_not_of(' ', colon + 1);
        request.headers[name] = valueAt == std::string::npos ? "" : line.substr(valueAt);
        at = end + 2;
    }
    size_t length =
        request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    // The body starts four characters after headEnd, past the blank line. Without a Content-Length
    // the length is 0 and this returns at once.
    if (!receive(fd, data, [&] { return data.size() >= headEnd + 4 + length; })) return;
    request.body = data.substr(headEnd + 4, length);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so a client that has its answer finds the request in
        // requests().
        requests_.push_back(request);
    }

    // Called without the lock, so a slow handler does not block other connections and may itself
    // call requests().
    ServerResponse response = handler_(request);
    if (!pause(response.delayMs)) return;
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       reason(response.status) + "\r\nContent-Type: " + response.contentType +
                       "\r\nContent-Length: " + std::to_string(response.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    if (!sendAll(fd, head)) return;
    // The step must not be 0, hence the minimum of 1 for an empty body. A body of 10 with
    // pieceSize 4 goes out as 4, 4 and 2, with a pause before the second and third; Content-Length
    // has already announced all 10.
    size_t piece =
        response.pieceSize ? response.pieceSize : std::max<size_t>(1, response.body.size());
    for (size_t at = 0; at < response.body.size(); at += piece) {
        if (at > 0 && !pause(response.pauseMs)) return;
        if (!sendAll(fd, response.body.substr(at, piece))) return;
    }
}

} // namespace testsupport
