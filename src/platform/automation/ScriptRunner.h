// Plays a script against a host, on the frame thread: commands that take time run the
// host's frames (paced in a window, as fast as possible headless); the others act
// between two frames. `until` sees every trace event since the previous `until` was
// satisfied (or the script began), so an event raised by the commands just before it is
// not missed. The run ends with 0 at the end of the script or at `quit`, with 1 when a
// step fails (an `until` timed out, a named object was not found) and with the host's
// code when the program ended by itself (back key, window closed).
#pragma once

#include "platform/automation/Script.h"
#include "platform/automation/Trace.h"
#include "platform/dyn/Value.h"
#include "platform/geom/Rect.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class DisplayObject;
class Host;
class Stage;

class ScriptRunner {
public:
    // What `dump` writes under "state" and "playerData"; none until the game sets them.
    struct DumpHooks {
        std::function<Value()> state;
        std::function<Value()> playerData;
    };

    // Watches the trace for `until` while the runner lives.
    ScriptRunner(Host& host, Trace& trace);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void setDumpHooks(DumpHooks hooks) { hooks_ = std::move(hooks); }
    // Runs when every command of a script has run (not after a failure or a quit), while
    // the program still runs: measures of the screen the script left.
    void setEndHook(std::function<void()> hook) { endHook_ = std::move(hook); }

    // Runs the whole script; answers the exit code. A failure's message is in failure()
    // and has been written to standard error and the debug log.
    int run(const Script& script);
    const std::string& failure() const { return failure_; }

    // The first visible object named `name`, from the top of the stage down, each
    // container's children from the top down (depth first); none when there is none.
    // A dotted name "A.B.C" is a path: the first visible C anywhere inside the first
    // visible B anywhere inside the first visible A (no going back to a later A when the
    // first one holds no B).
    static std::shared_ptr<DisplayObject> findVisible(Stage& stage, const std::string& name);
    // The dump's record: state, playerData and the visible named objects.
    static Value dumpRecord(Stage& stage, const DumpHooks& hooks);

private:
    struct Seen {
        std::string kind;
        std::string name;
    };
    // Each answers false when the step failed (failure_ set) or the program ended.
    bool execute(const Script& script, const ScriptCommand& c);
    bool frames(uint64_t count);
    bool waitMs(uint64_t ms);
    bool until(const Script& script, const ScriptCommand& c);
    bool resolve(const Script& script, const ScriptCommand& c, const ScriptPoint& p, Point& out);
    bool fail(const Script& script, const ScriptCommand& c, const std::string& message);
    bool takeSeen(const std::string& kind, const std::string& name);
    static void writeFile(const std::string& path, const void* data, size_t size);

    Host& host_;
    Trace& trace_;
    size_t observer_ = 0;
    std::deque<Seen> seen_;
    DumpHooks hooks_;
    std::function<void()> endHook_;
    std::string failure_;
    bool quitAsked_ = false;
};

} // namespace platform
