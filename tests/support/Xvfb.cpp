// The private X server of the real-window tests: see Xvfb.h.
#include "support/Xvfb.h"

#include "support/RunProgram.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// How long a starting server may take before the tests give up on it: far above what a
// busy machine needs, reached only when the server is broken.
constexpr auto START_LIMIT = std::chrono::seconds(60);

// Reads exactly `size` bytes within the time left; false on end, error or time out.
bool readFully(int fd, char* out, size_t size, int timeoutMs) {
    size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t n = ::read(fd, out + got, size - got);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

// Connects to the server's socket: the abstract one (what Linux servers offer first, and
// what the X library tries first), else the one in /tmp/.X11-unix. -1 when neither answers.
int connectToDisplay(int number) {
    std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (bool abstract : {true, false}) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        size_t offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

bool Xvfb::acceptsConnections(int number) {
    int fd = connectToDisplay(number);
    if (fd < 0) return false;
    // The connection setup of the X protocol, little-endian, version 11.0, no
    // authorisation: the server answers 1 (success) once it serves clients.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    char status = 0;
    bool accepted = ::write(fd, setup, sizeof setup) == ssize_t(sizeof setup) &&
                    readFully(fd, &status, 1, 5000) && status == 1;
    ::close(fd);
    return accepted;
}

Xvfb::Xvfb() {
    if (!installed()) {
        problem_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        problem_ = "no pipe for Xvfb";
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        int writer = ::dup(fds[1]); // without close-on-exec: the server writes its display here
        std::string fd = std::to_string(writer);
        // -displayfd: the server picks a free display and writes its number (the socket
        // errors it prints for displays other servers hold are part of that search).
        // -noreset: an X server resets when its last client leaves, and during that reset it
        // refuses new clients; the readiness probe below is such a last client, so without
        // it the program started next could find no server.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + START_LIMIT;
    std::string number;
    char c;
    auto msLeft = [&] {
        return int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count()));
    };
    while (readFully(fds[0], &c, 1, msLeft()) && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        problem_ = "Xvfb did not start";
        return;
    }
    // The display number is written once the sockets exist; the server may still be
    // setting itself up.
    while (!acceptsConnections(std::stoi(number))) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "Xvfb ended while starting";
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            problem_ = "Xvfb does not accept connections";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    display_ = ":" + number;
}

bool Xvfb::installed() {
    return commandExists("Xvfb");
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

} // namespace testsupport
