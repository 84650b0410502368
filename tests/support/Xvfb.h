// A private X server (Xvfb) on a free display for the real-window tests, stopped when this
// goes away. It counts as started only once it accepts a client's connection, so that a
// program started next never finds it still coming up (the first start on a fresh machine
// can take seconds).
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Whether the server runs and accepts connections; why not when it does not.
    bool ok() const { return !display_.empty(); }
    const std::string& problem() const { return problem_; }
    // ":N"
    const std::string& display() const { return display_; }

    // Whether the server program is there at all (the tests skip without it).
    static bool installed();
    // Whether the X server of display number `number` completes a connection handshake.
    static bool acceptsConnections(int number);

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
};

} // namespace testsupport
