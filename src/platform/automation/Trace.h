// The trace: one JSON object per line, each with "t" (ms since start), "frame" and "ev",
// followed by the event's own members. Tests and outside tools read it; the script
// runner's `until` watches it. Kinds written by the platform: start, log, error, exit;
// the engine and the game add theirs (state, scene, window, sound, service, minigame)
// through the same emit. The program installs one Trace; code reaches it through
// Trace::emit.
#pragma once

#include "platform/dyn/Value.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Trace {
public:
    // Told of every event, written or not (the script runner's `until`).
    using Observer = std::function<void(const std::string& kind, const Value& members)>;

    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // "-" writes to standard output; any other text is a file made anew. IOError when the
    // file cannot be made.
    void open(const std::string& path);
    // Writes to a stream the caller keeps alive (tests).
    void openStream(std::ostream* out);
    bool isOpen() const { return out_ != nullptr; }

    // Writes one line. members must be an object (or none); its members follow t, frame
    // and ev in their order. Each line is flushed so a reader never sees half a line.
    void write(std::string_view kind, const Value& members);
    // Observers run after the line is written, in the order they were added.
    size_t addObserver(Observer fn);
    void removeObserver(size_t id);

    // The installed trace; a trace uninstalls itself when destroyed.
    static Trace* installed();
    static void install(Trace* trace);
    // Writes to the installed trace; nothing happens when none is installed.
    static void emit(std::string_view kind, Value members = Value::object());

private:
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_ = nullptr;
    std::vector<std::pair<size_t, Observer>> observers_;
    size_t nextObserver_ = 1;
};

} // namespace platform
