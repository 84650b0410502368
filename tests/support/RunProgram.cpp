// Running the built program: see RunProgram.h.
#include "support/RunProgram.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace testsupport {

// Runs a program through the shell in a given folder and gathers its exit code, output and running
// time. runProgram only supplies the built binary; runProgramAt sends both streams to files in the
// folder and reads them back through readFile once the shell has returned, so a later run there
// overwrites them.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

RunResult runProgramAt(const std::string& program, const std::string& dir, const std::string& args,
                       const std::string& env) {
    // The caller's env follows the defaults, so a name repeated there overrides them.
    std::string cmd = "cd '" + dir + "' && env SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + dir +
                      "/xdg' " + env + " '" + program + "' " + args + " >stdout.txt 2>stderr.txt";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    RunResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // -1 means the shell did not end by a normal exit.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir + "/stdout.txt");
    r.err = readFile(dir + "/stderr.txt");
    return r;
}

RunResult runProgram(const std::string& dir, const std::string& args, const std::string& env) {
    return runProgramAt(PIRULANDA_BINARY, dir, args, env);
}

bool commandExists(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace testsupport
