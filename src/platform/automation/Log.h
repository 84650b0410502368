// The debug log: diagnostic lines that are never shown to the child. Each line goes to
// the --log file (when given) and to the trace as a "log" event. Errors caught by the
// host go to the file and to the trace as "error"; without a log file they also go to
// standard error, since they are rare and should not pass unseen. Plain log lines never
// go to standard error: the engine writes many of them.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Makes the file anew; IOError when it cannot.
    void open(const std::string& path);
    bool hasFile() const { return file_ != nullptr; }

    void write(std::string_view text);
    // The trace gets the message as raised; the context (where it was caught) is only
    // written to the file and standard error.
    void error(std::string_view message, std::string_view context = {});

    // The installed log; a log uninstalls itself when destroyed.
    static Log* installed();
    static void install(Log* log);

private:
    void writeLine(std::string_view prefix, std::string_view text);
    std::unique_ptr<std::ofstream> file_;
};

// A debug line through the installed log; with none installed, to the installed trace only.
void debugLog(std::string_view text);
// An error caught at a callback boundary (see Log::error).
void logError(std::string_view message, std::string_view context = {});

} // namespace platform
