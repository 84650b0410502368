// Plays automation scripts against a host.
#include "platform/automation/ScriptRunner.h"

#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace platform {

namespace {

// Trace events kept for `until`; a long run without `until` must not grow without end.
constexpr size_t MAX_SEEN = 10000;

// Searches a child before its own children, so a container named like one of its descendants wins.
// The children are taken last to first.
std::shared_ptr<DisplayObject> findIn(const Container& parent, const std::string& name) {
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const DisplayObjectPtr& child = *it;
        // Skipping a hidden child or a mask skips its whole subtree: a visible object inside a
        // hidden container is not found.
        if (!child || !child->visible() || child->isMask()) continue;
        if (child->name() == name) return child;
        if (auto* c = dynamic_cast<const Container*>(child.get())) {
            if (auto found = findIn(*c, name)) return found;
        }
    }
    return nullptr;
}

// Walks in the same order and with the same skips as findIn, so the first record with a given name
// is the object findVisible returns for that name, as long as the name holds no dot.
void collectNamed(const Container& parent, Value& out) {
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const DisplayObjectPtr& child = *it;
        if (!child || !child->visible() || child->isMask()) continue;
        if (!child->name().empty()) {
            // The same bounds whose centre resolve() uses, so a dump shows where a tap on this
            // name would land.
            Rect b = child->getBounds(nullptr);
            const std::string& cls = child->className();
            out.push(Value::object({
                {"name", child->name()},
                {"class", cls.empty() ? std::string(child->typeName()) : cls},
                {"bounds",
                 Value::object({{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}})},
            }));
        }
        if (auto* c = dynamic_cast<const Container*>(child.get())) collectNamed(*c, out);
    }
}

} // namespace

ScriptRunner::ScriptRunner(Host& host, Trace& trace) : host_(host), trace_(trace) {
    // The observer holds a bare pointer to this runner, so it has to be removed before the runner
    // is gone.
    observer_ = trace_.addObserver([this](const std::string& kind, const Value& members) {
        Value name = members.get("name");
        // An event whose name is not text is kept with an empty name, which only an `until`
        // without a name can match.
        seen_.push_back({kind, name.isText() ? name.text() : std::string()});
        if (seen_.size() > MAX_SEEN) seen_.pop_front();
    });
}

// Uses trace_, so the trace must outlive the runner.
ScriptRunner::~ScriptRunner() {
    trace_.removeObserver(observer_);
}

int ScriptRunner::run(const Script& script) {
    // Clears what an earlier run left, so one runner can play several scripts; the hooks stay set.
    failure_.clear();
    quitAsked_ = false;
    seen_.clear();
    for (const ScriptCommand& c : script.commands) {
        if (host_.quitRequested()) return host_.exitCode();
        // A false step has two meanings, told apart by failure_: with a message the step failed
        // and the answer is 1, without one the program ended and the host's code stands.
        if (!execute(script, c)) return failure_.empty() ? host_.exitCode() : 1;
        if (quitAsked_) break;
    }
    // The check inside the loop comes before each command, so a program that ended by itself
    // during the last one is caught here, before the end hook could run.
    if (host_.quitRequested() && !quitAsked_) return host_.exitCode();
    if (!quitAsked_ && endHook_) endHook_();
    host_.quit(0);
    return 0;
}

bool ScriptRunner::frames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        host_.frame();
        if (host_.quitRequested()) return false;
    }
    return true;
}

// Runs whole frames until the clock reaches the end, so a wait may overshoot by part of a frame:
// if each frame took 40 ms, a wait of 100 ms would end at 120. A wait of 0 runs no frame.
bool ScriptRunner::waitMs(uint64_t ms) {
    uint64_t end = host_.nowMs() + ms;
    while (host_.nowMs() < end) {
        if (!frames(1)) return false;
    }
    return true;
}

bool ScriptRunner::takeSeen(const std::string& kind, const std::string& name) {
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) {
        return s.kind == kind && (name.empty() || s.name == name);
    });
    if (it == seen_.end()) return false;
    // Drops the match and everything before it. With A, B, C seen, `until B` leaves only C, and a
    // later `until A` needs a new A.
    seen_.erase(seen_.begin(), it + 1);
    return true;
}

bool ScriptRunner::until(const Script& script, const ScriptCommand& c) {
    uint64_t start = host_.nowMs();
    // Events are looked up before the time is checked, so one already seen succeeds without
    // running a frame, even with a limit of 0, and one raised by the frame that reaches the limit
    // still counts.
    while (!takeSeen(c.event, c.name)) {
        if (host_.nowMs() - start >= c.ms) {
            std::string what =
                Script::shown(c.event) + (c.name.empty() ? "" : " " + Script::shown(c.name));
            return fail(script, c,
                        "until " + what + ": no such event within " + std::to_string(c.ms) + " ms");
        }
        if (!frames(1)) return false;
    }
    return true;
}

bool ScriptRunner::resolve(const Script& script, const ScriptCommand& c, const ScriptPoint& p,
                           Point& out) {
    if (p.name.empty()) {
        out = {p.x, p.y};
        return true;
    }
    // Looked up when the command runs, so the point is where the object stands at that moment.
    auto object = findVisible(host_.stage(), p.name);
    if (!object) return fail(script, c, "no visible object named '" + Script::shown(p.name) + "'");
    out = object->getBounds(nullptr).center();
    return true;
}

// Answers false so that a step can return the call directly; the message left in failure_ is what
// makes run() answer 1.
bool ScriptRunner::fail(const Script& script, const ScriptCommand& c, const std::string& message) {
    failure_ = script.where(c) + ": " + message;
    std::fprintf(stderr, "pirulanda: %s\n", failure_.c_str());
    debugLog("script: " + failure_);
    return false;
}

bool ScriptRunner::execute(const Script& script, const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    Point a, b;
    switch (c.kind) {
    case K::Wait:
        return waitMs(c.ms);
    case K::Until:
        return until(script, c);
    case K::Tap:
        if (!resolve(script, c, c.p1, a)) return false;
        host_.pointerMove(a);
        host_.pointerDown(a);
        // The frame between down and up lets the program run once with the pointer held. The up
        // goes to the same point even if the object has moved meanwhile.
        if (!frames(1)) return false;
        host_.pointerUp(a);
        return true;
    case K::Press:
        if (!resolve(script, c, c.p1, a)) return false;
        host_.pointerMove(a);
        host_.pointerDown(a);
        return true;
    case K::Release:
        if (!resolve(script, c, c.p1, a)) return false;
        host_.pointerMove(a);
        host_.pointerUp(a);
        return true;
    case K::Move:
        if (!resolve(script, c, c.p1, a)) return false;
        host_.pointerMove(a);
        return true;
    case K::Drag: {
        // Both ends are resolved before the pointer goes down, so a missing target fails without
        // leaving a press behind. The end point stays fixed even if its object moves during the
        // drag.
        if (!resolve(script, c, c.p1, a) || !resolve(script, c, c.p2, b)) return false;
        host_.pointerMove(a);
        host_.pointerDown(a);
        double frameMs = 1000.0 / Host::FRAMES_PER_SECOND;
        // One step per frame, rounded to the nearest: at 50 frames per second, 500 ms would give
        // 25 steps. The minimum of 1 keeps a very short drag from dividing by zero below.
        uint64_t steps = std::max<uint64_t>(1, uint64_t(std::llround(double(c.ms) / frameMs)));
        for (uint64_t i = 1; i <= steps; ++i) {
            if (!frames(1)) return false;
            double f = double(i) / double(steps);
            // Straight line in equal parts, the last step landing on b: from x 100 to 200 in 4
            // steps the pointer visits 125, 150, 175 and 200.
            host_.pointerMove({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
        }
        host_.pointerUp(b);
        return true;
    }
    case K::Key:
        host_.keyDown(c.keyCode);
        if (host_.quitRequested()) return false; // the back key ended the program
        host_.keyUp(c.keyCode);
        return true;
    case K::Type:
        host_.textInput(c.file);
        return true;
    case K::Background:
        host_.setActive(false);
        return true;
    case K::Foreground:
        host_.setActive(true);
        return true;
    case K::Screenshot:
        // An exception from taking, encoding or writing the picture becomes a failed step with its
        // script line, instead of leaving run().
        try {
            std::vector<uint8_t> png = host_.screenshot()->encodePng();
            writeFile(c.file, png.data(), png.size());
        } catch (const std::exception& e) {
            return fail(script, c, std::string("screenshot: ") + e.what());
        }
        return true;
    case K::Dump:
        try {
            // The dump hooks run inside the try too, so a std::exception thrown by one fails this
            // step.
            std::string json = dumpRecord(host_.stage(), hooks_).toJson(2) + "\n";
            writeFile(c.file, json.data(), json.size());
        } catch (const std::exception& e) {
            return fail(script, c, std::string("dump: ") + e.what());
        }
        return true;
    case K::Quit:
        // Marks the end as the script's own, so run() skips the end hook and answers 0.
        quitAsked_ = true;
        host_.quit(0);
        return true;
    }
    return true;
}

void ScriptRunner::writeFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw IOError("cannot write '" + path + "'");
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // Closed before the last check because buffered data may only reach the disk here, and a full
    // disk would otherwise go unnoticed.
    out.close();
    if (!out) throw IOError("cannot write '" + path + "'");
}

std::shared_ptr<DisplayObject> ScriptRunner::findVisible(Stage& stage, const std::string& name) {
    std::shared_ptr<DisplayObject> found;
    const Container* within = &stage;
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        // For "A.B" the first pass takes "A" and moves start to 2, the second finds no further dot
        // and takes the rest, "B".
        std::string step = name.substr(start, dot == std::string::npos ? dot : dot - start);
        // An empty step ("", "A..B", "A.") or a step below something that is not a container finds
        // nothing.
        if (!within || step.empty()) return nullptr;
        found = findIn(*within, step);
        if (!found || dot == std::string::npos) return found;
        // found keeps the object alive while within points into it for the next step.
        within = dynamic_cast<const Container*>(found.get());
        start = dot + 1;
    }
}

Value ScriptRunner::dumpRecord(Stage& stage, const DumpHooks& hooks) {
    Value objects = Value::list();
    collectNamed(stage, objects);
    return Value::object({
        {"state", hooks.state ? hooks.state() : Value()},
        {"playerData", hooks.playerData ? hooks.playerData() : Value()},
        {"objects", objects},
    });
}

} // namespace platform
