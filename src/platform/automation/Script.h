// A script of the automation contract: one command per line, "#" starts a comment.
// Parsing checks the whole script before anything runs; a fault throws ScriptSyntaxError
// whose message names the file and line ("play.txt:3: unknown command 'tapp'").
#pragma once

#include "platform/Errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ScriptSyntaxError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// "X Y" in stage coordinates, or "@NAME": the centre of a named visible object; "@A.B.C"
// names a path of instance names (ScriptRunner::findVisible).
struct ScriptPoint {
    std::string name; // "" for a point given by coordinates
    double x = 0, y = 0;
};

struct ScriptCommand {
    enum class Kind {
        Wait,
        Until,
        Tap,
        Press,
        Release,
        Move,
        Drag,
        Key,
        Type,
        Background,
        Foreground,
        Screenshot,
        Dump,
        Quit,
    };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string source; // the line as written, without its comment
    uint64_t ms = 0;    // wait: time; until: limit; drag: duration
    std::string event;  // until: the trace event kind
    std::string name;   // until: the event's name ("" for any)
    ScriptPoint p1, p2; // pointer commands; drag: from p1 to p2
    uint32_t keyCode = 0;
    std::string file; // screenshot, dump; type: the text
};

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;

    static constexpr uint64_t DEFAULT_UNTIL_MS = 30000;
    static constexpr uint64_t DEFAULT_DRAG_MS = 500;
    // The longest wait, limit or drag (one hour of virtual time): a longer one is a
    // syntax error, never a run that overflows its end time or never ends.
    static constexpr uint64_t MAX_MS = 3600000;
    // How far from the origin a point may lie, in stage units.
    static constexpr double MAX_COORDINATE = 100000;

    static Script parse(std::string_view text, const std::string& fileName);
    // The largest script read (scripts of the tests are a few kilobytes).
    static constexpr size_t MAX_SCRIPT_BYTES = 1 << 20;
    // IOError when the file cannot be read or is larger than MAX_SCRIPT_BYTES.
    static Script load(const std::string& path);
    // A word as messages show it: whole when short, else its start and its length, so that
    // a 50 MB token never makes a 50 MB message. Cut on a character boundary (UTF-8).
    static std::string shown(const std::string& word);
    // "file:line" for messages about a command.
    std::string where(const ScriptCommand& c) const;
};

} // namespace platform
