// The debug log.
#include "platform/automation/Log.h"

#include "platform/Errors.h"
#include "platform/automation/Trace.h"
#include "platform/time/Time.h"

#include <cstdio>

namespace platform {

namespace {
Log* installedLog = nullptr;
}

// Clears the pointer only when it refers to this log, so destroying another log leaves the
// installed one in place.
Log::~Log() {
    if (installedLog == this) installedLog = nullptr;
}

void Log::open(const std::string& path) {
    // The new stream is opened in a local first: when that fails, the exception leaves the current
    // file_ as it was.
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) throw IOError("cannot write the log file '" + path + "'");
    file_ = std::move(file);
}

void Log::writeLine(std::string_view prefix, std::string_view text) {
    if (!file_) return;
    *file_ << '[' << getTimer() << "] " << prefix << text << '\n';
    // Flushed after each line, so that the last lines before a crash are not left in the stream's
    // buffer.
    file_->flush();
}

void Log::write(std::string_view text) {
    writeLine("", text);
    Trace::emit("log", Value::object({{"text", text}}));
}

namespace {
// A context of "timer" gives "error (timer): "; an empty one gives plain "error: ".
std::string errorPrefix(std::string_view context) {
    return context.empty() ? "error: " : "error (" + std::string(context) + "): ";
}
void errorToStderr(std::string_view message, std::string_view context) {
    std::string line = "pirulanda: " + errorPrefix(context) + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}
} // namespace

void Log::error(std::string_view message, std::string_view context) {
    writeLine(errorPrefix(context), message);
    // Without a file writeLine has done nothing, so standard error takes its place.
    if (!file_) errorToStderr(message, context);
    Trace::emit("error", Value::object({{"message", message}}));
}

Log* Log::installed() {
    return installedLog;
}
// Keeps a bare pointer and takes no ownership; passing null uninstalls, and the free functions
// below then use their fallbacks.
void Log::install(Log* log) {
    installedLog = log;
}

void debugLog(std::string_view text) {
    if (installedLog) {
        installedLog->write(text);
    } else {
        Trace::emit("log", Value::object({{"text", text}}));
    }
}

// The fallback reaches the same places as Log::error on a log that has no file.
void logError(std::string_view message, std::string_view context) {
    if (installedLog) {
        installedLog->error(message, context);
    } else {
        errorToStderr(message, context);
        Trace::emit("error", Value::object({{"message", message}}));
    }
}

} // namespace platform
