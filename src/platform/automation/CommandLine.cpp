// Parsing of the program's command line.
#include "platform/automation/CommandLine.h"

#include "platform/Errors.h"
#include "platform/dyn/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The end check refuses trailing text, so "12x" fails although `out` already holds 12; use `out`
// only when the result is true. from_chars reads no sign or leading blank for an unsigned type,
// and a number past 64 bits comes back as an error.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseFiniteReal(const std::string& text, double& out) {
    std::optional<double> real = parseReal(text);
    if (!real || !std::isfinite(*real)) return false;
    out = *real;
    return true;
}

// "1280x800": both sides from 1 to 16384.
bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first "x" only. "1280x800x2" leaves "800x2" for the second number, which
    // parseUnsigned refuses, and a missing side fails as empty text.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t a, b;
    if (!parseUnsigned(text.substr(0, x), a) || !parseUnsigned(text.substr(x + 1), b)) return false;
    // The range is checked on the 64-bit values, before the casts could cut them down. `w` and `h`
    // are written only once both sides have passed, so a failure leaves the caller's values alone.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

class Args {
public:
    explicit Args(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return i_ >= args_.size(); }
    const std::string& next() { return args_[i_++]; }
    const std::string& value(const std::string& option) {
        if (done() || (args_[i_].size() > 1 && args_[i_].rfind("--", 0) == 0)) {
            throw ArgumentError("option " + option + " needs a value");
        }
        return next();
    }
    // A file or folder: an empty text names none (and would silently mean a default).
    const std::string& path(const std::string& option) {
        const std::string& v = value(option);
        if (v.empty()) throw ArgumentError("option " + option + " needs a file or folder, not ''");
        return v;
    }

private:
    const std::vector<std::string>& args_;
    size_t i_ = 0;
};

} // namespace

ProgramOptions parseCommandLine(const std::vector<std::string>& argv) {
    ProgramOptions o;
    Args args(argv);
    std::vector<std::string> positional;
    PreviewOptions preview;
    bool previewAsked = false, frameGiven = false, scaleGiven = false, outGiven = false;
    while (!args.done()) {
        const std::string& a = args.next();
        if (a == "--app") {
            o.appDir = args.path(a);
        } else if (a == "--storage") {
            o.storageDir = args.path(a);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            o.scriptFile = args.path(a);
        } else if (a == "--trace") {
            o.traceFile = args.path(a);
        } else if (a == "--seed") {
            const std::string& v = args.value(a);
            uint64_t seed;
            if (!parseUnsigned(v, seed))
                throw ArgumentError("--seed needs a whole number, not '" + v + "'");
            // The trace records the seed as a signed number: every seed taken is replayable.
            if (seed > uint64_t(std::numeric_limits<int64_t>::max()))
                throw ArgumentError("--seed needs a whole number below 2^63, not '" + v + "'");
            o.seed = seed;
        } else if (a == "--server") {
            const std::string& v = args.value(a);
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                throw ArgumentError("--server needs an http:// or https:// address, not '" + v +
                                    "'");
            o.server = v;
        } else if (a == "--log") {
            o.logFile = args.path(a);
        } else if (a == "--window") {
            const std::string& v = args.value(a);
            if (!parseSize(v, o.windowWidth, o.windowHeight)) {
                throw ArgumentError("--window needs a size such as 1088x680, not '" + v + "'");
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--preview") {
            previewAsked = true;
        } else if (a == "--frame") {
            preview.frame = args.value(a);
            frameGiven = true;
        } else if (a == "--scale") {
            const std::string& v = args.value(a);
            if (!parseFiniteReal(v, preview.scale) || preview.scale <= 0) {
                throw ArgumentError("--scale needs a number above 0, not '" + v + "'");
            }
            scaleGiven = true;
        } else if (a == "--out") {
            preview.out = args.path(a);
            outGiven = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw ArgumentError("unknown option '" + a + "'");
        } else {
            positional.push_back(a);
        }
    }
    if (o.help || o.version) return o;
    if (previewAsked) {
        if (positional.size() != 2) throw ArgumentError("--preview needs LIBRARY and CLASS");
        if (!outGiven) throw ArgumentError("--preview needs --out FILE.png");
        preview.library = positional[0];
        preview.className = positional[1];
        o.preview = preview;
    } else {
        if (!positional.empty()) throw ArgumentError("unexpected argument '" + positional[0] + "'");
        if (frameGiven || scaleGiven || outGiven) {
            throw ArgumentError("--frame, --scale and --out belong to --preview");
        }
    }
    return o;
}

ProgramOptions parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText() {
    return "usage: pirulanda [--app DIR] [--storage DIR] [--headless] [--script FILE] [--trace "
           "FILE|-]\n"
           "                 [--seed N] [--log FILE] [--window WxH] [--fullscreen] [--help] "
           "[--version]\n"
           "                 [--server URL]\n"
           "       pirulanda --preview LIBRARY CLASS [--frame N|LABEL] [--scale S] --out FILE.png\n"
           "\n"
           "  --app DIR        application folder (configuration, shipped database, assets)\n"
           "  --storage DIR    storage folder (working database, saved files)\n"
           "  --headless       no window and no sound; virtual clock, as fast as possible\n"
           "  --script FILE    play the commands of FILE (one a line, # comments)\n"
           "  --trace FILE|-   write the trace (JSON lines) to FILE, or to standard output\n"
           "  --seed N         seed of the random source (below 2^63)\n"
           "  --log FILE       write the debug log to FILE\n"
           "  --window WxH     window size (default 1088x680)\n"
           "  --fullscreen     start in full screen (F11 toggles)\n"
           "  --server URL     play online with the club's server at URL (the account is\n"
           "                   asked once; saves wait in a journal while it is away)\n"
           "  --preview ...    render one class of one asset library to a PNG and exit\n"
           "\n"
           "Exit codes: 0 normal end, 1 a script step failed, 2 bad arguments or script syntax.\n";
}

} // namespace platform
