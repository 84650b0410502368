// Running the built program (PIRULANDA_BINARY) through the shell with its output captured,
// and small file helpers for what a run reads and leaves behind.
#pragma once

#include <string>

namespace testsupport {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

struct RunResult {
    int code = -1;
    std::string out, err;
    double seconds = 0;
};

// Runs the program in `dir` with the arguments (already quoted for the shell) and extra
// environment ("NAME=value ..."). No sound device is ever opened, and the default storage
// folder lies in `dir`, so no run touches the user's own saves.
RunResult runProgram(const std::string& dir, const std::string& args, const std::string& env = "");
// The same with another program file (an installed copy).
RunResult runProgramAt(const std::string& program, const std::string& dir, const std::string& args,
                       const std::string& env = "");

bool commandExists(const std::string& name);

} // namespace testsupport
