// Test support: runs the built program (PIRULANDA_BINARY) through the shell with its
// output captured, and starts a private X server (Xvfb) for real-window tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh folder under the test's temporary folder.
inline std::string freshDir(const std::string& label) {
    static int counter = 0;
    std::string dir = testing::TempDir() + "pirulanda_" + label + "_" + std::to_string(getpid()) +
                      "_" + std::to_string(++counter);
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
    return dir;
}

struct RunResult {
    int code = -1;
    std::string out, err;
    double seconds = 0;
};

// Runs the program in `dir` with the arguments (already quoted for the shell) and extra
// environment ("NAME=value ..."), through a wrapper command when one is given (it is
// followed by the program's path and arguments). No sound device is ever opened.
inline RunResult runProgram(const std::string& dir, const std::string& args,
                            const std::string& env = "", const std::string& wrapper = "") {
    // The program's default storage folder lies under XDG_DATA_HOME: keep it in the test's
    // folder so no run touches the user's own saves.
    std::string cmd = "cd '" + dir + "' && env SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + dir +
                      "/xdg' " + env + " " + wrapper + " '" + PIRULANDA_BINARY + "' " + args +
                      " >stdout.txt 2>stderr.txt";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    RunResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir + "/stdout.txt");
    r.err = readFile(dir + "/stderr.txt");
    return r;
}

inline bool commandExists(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A private X server on a free display, stopped when this goes away.
class Xvfb {
public:
    Xvfb() {
        if (!commandExists("Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            // -displayfd: the server picks a free display and writes its number.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace testsupport
