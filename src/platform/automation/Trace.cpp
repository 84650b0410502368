// The JSON-lines trace.
#include "platform/automation/Trace.h"

#include "platform/Errors.h"
#include "platform/time/Time.h"

#include <iostream>

namespace platform {

namespace {
// Not owned: whoever installs a trace keeps it alive, and its destructor clears this pointer.
Trace* installedTrace = nullptr;
}

Trace::~Trace() {
    if (installedTrace == this) installedTrace = nullptr;
}

void Trace::open(const std::string& path) {
    if (path == "-") {
        file_.reset();
        out_ = &std::cout;
        return;
    }
    // Opened into a local first, so when it fails the previous output stays in use.
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) throw IOError("cannot write the trace file '" + path + "'");
    file_ = std::move(file);
    out_ = file_.get();
}

// A null stream turns writing off; observers are still told of events.
void Trace::openStream(std::ostream* out) {
    file_.reset();
    out_ = out;
}

void Trace::write(std::string_view kind, const Value& members) {
    if (out_) {
        // Without an installed Time the line is still written, with t and frame as 0.
        Time* time = Time::installed();
        Value line = Value::object({{"t", time ? time->nowMs() : 0},
                                    {"frame", time ? time->frame() : 0},
                                    {"ev", std::string(kind)}});
        // Members that are not an object add nothing to the line, though observers still receive
        // them as given.
        if (members.isObject()) {
            for (const std::string& key : members.keys()) {
                // t, frame and ev belong to the line itself.
                if (key != "t" && key != "frame" && key != "ev") line.set(key, members.get(key));
            }
        }
        *out_ << line.toJson() << '\n';
        out_->flush();
    }
    // Copied so that an observer may add or remove observers.
    auto observers = observers_;
    std::string k(kind);
    for (auto& [id, fn] : observers)
        fn(k, members);
}

size_t Trace::addObserver(Observer fn) {
    // Ids start at 1 and are not reused after a removal, so a stale id cannot remove a later
    // observer.
    size_t id = nextObserver_++;
    observers_.emplace_back(id, std::move(fn));
    return id;
}

void Trace::removeObserver(size_t id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

Trace* Trace::installed() {
    return installedTrace;
}
void Trace::install(Trace* trace) {
    installedTrace = trace;
}

void Trace::emit(std::string_view kind, Value members) {
    if (installedTrace) installedTrace->write(kind, members);
}

} // namespace platform
