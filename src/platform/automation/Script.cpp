// Parsing of automation scripts.
#include "platform/automation/Script.h"

#include "platform/display/DisplayEvents.h"
#include "platform/dyn/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters: isspace is undefined for negative values, which bytes of UTF-8 text
        // can be where char is signed.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // After trailing blanks start equals i, and no empty word is added. LineParser relies on
        // this when it looks at a word's first character.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The line without its comment: "#" at the start or after a blank begins one.
std::string_view stripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // "tap 10 20 # door" is cut before the "#", while "a#b" is kept whole.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool toReal(const std::string& text, double& out) {
    std::optional<double> real = parseReal(text);
    // Infinities and NaN are refused, since they would slip into later arithmetic; out is written
    // only on success.
    if (!real || !std::isfinite(*real)) return false;
    out = *real;
    return true;
}

// from_chars stops at the first character that is not a digit, so the end is compared too: "12x"
// is refused. A sign is refused as well, and a number too large for 64 bits comes back as an error
// code.
bool toWhole(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

struct NamedKey {
    const char* name;
    uint32_t code;
};
constexpr NamedKey NAMED_KEYS[] = {
    {"back", Keyboard::BACK},     {"menu", Keyboard::MENU},   {"enter", Keyboard::ENTER},
    {"escape", Keyboard::ESCAPE}, {"space", Keyboard::SPACE}, {"backspace", Keyboard::BACKSPACE},
    {"left", Keyboard::LEFT},     {"up", Keyboard::UP},       {"right", Keyboard::RIGHT},
    {"down", Keyboard::DOWN},
};

std::string shown(const std::string& word) {
    return Script::shown(word);
}

} // namespace

std::string Script::shown(const std::string& word) {
    constexpr size_t MAX_SHOWN = 40;
    if (word.size() <= MAX_SHOWN) return word;
    size_t cut = MAX_SHOWN;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the start of
    // that character. With a two-byte character at bytes 39 and 40, the cut goes from 40 to 39 and
    // the character is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
    return word.substr(0, cut) + "... (" + std::to_string(word.size()) + " bytes)";
}

namespace {

// A cursor over the words of one line. The command readers take words from it in order, and every
// failure goes through fail(), which puts the file and line in front. The word list must not be
// empty, because messages quote words_[0].
class LineParser {
public:
    LineParser(const std::string& fileName, int line, std::vector<std::string> words)
        : file_(fileName), line_(line), words_(std::move(words)) {}

    // Since this never returns, callers can use a value right after a failed check without
    // handling the error again.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptSyntaxError(file_ + ":" + std::to_string(line_) + ": " + message);
    }
    bool more() const { return i_ < words_.size(); }
    // Does no bounds check of its own: call more() first.
    const std::string& peek() const { return words_[i_]; }
    const std::string& word(const char* what) {
        if (!more()) fail(shown(words_[0]) + ": missing " + what);
        return words_[i_++];
    }
    uint64_t ms(const char* what) {
        const std::string& w = word(what);
        // Left unset on purpose: it is read only after toWhole has filled it, as fail() leaves the
        // method otherwise.
        uint64_t v;
        if (!toWhole(w, v))
            fail(words_[0] + ": " + what + " must be a whole number of ms, not '" + shown(w) + "'");
        if (v > Script::MAX_MS)
            fail(words_[0] + ": " + what + " must be at most " + std::to_string(Script::MAX_MS) +
                 " (one hour), not '" + shown(w) + "'");
        return v;
    }
    // Takes one word for "@NAME" and two for "X Y", so what follows in the line depends on which
    // form was used.
    ScriptPoint point(const char* what) {
        ScriptPoint p;
        const std::string& first = word(what);
        if (first[0] == '@') {
            // Must come before the path checks, which call front() and back() on the name.
            if (first.size() == 1) fail(words_[0] + ": '@' needs an instance name");
            p.name = first.substr(1);
            // "@a.b" passes; "@.a", "@a." and "@a..b" are refused.
            if (p.name.front() == '.' || p.name.back() == '.' ||
                p.name.find("..") != std::string::npos)
                fail(words_[0] + ": '" + shown(first) + "' has an empty step in its path");
            return p;
        }
        if (!coordinate(first, p.x))
            fail(words_[0] + ": " + what + " must be 'X Y' or '@NAME', not '" + shown(first) + "'");
        const std::string& second = word(what);
        if (!coordinate(second, p.y))
            fail(words_[0] + ": " + what + " must be 'X Y' or '@NAME', not '" + shown(first) + " " +
                 shown(second) + "'");
        return p;
    }
    void end() const {
        // Rejects surplus words, so that "tap 10 20 30" is an error instead of a tap that ignores
        // the 30.
        if (more()) fail(words_[0] + ": unexpected '" + shown(words_[i_]) + "'");
    }
    // The command took the rest of the line as it stands (blanks included).
    void takeRest() { i_ = words_.size(); }

private:
    // Stage coordinates within MAX_COORDINATE of the origin: far beyond any screen, and
    // small enough for every conversion to whole pixels.
    static bool coordinate(const std::string& text, double& out) {
        return toReal(text, out) && std::fabs(out) <= Script::MAX_COORDINATE;
    }

    // A reference, not a copy: the file name must outlive the parser.
    const std::string& file_;
    int line_;
    std::vector<std::string> words_;
    // Starts at 1, past the command's own name.
    size_t i_ = 1;
};

} // namespace

// ---- the commands ----

namespace {

using K = ScriptCommand::Kind;

// Reads what follows a command's name into the command; `body` is the line without its
// comment. What a reader leaves unread is an error.
using ReadArguments = void (*)(LineParser& p, std::string_view body, ScriptCommand& c);

void readWait(LineParser& p, std::string_view, ScriptCommand& c) {
    c.ms = p.ms("MS");
}

// Both the name and the time limit are optional. "until sound bell within 500" sets all three
// fields; "until sound" leaves the name empty and uses the default limit.
void readUntil(LineParser& p, std::string_view, ScriptCommand& c) {
    c.event = p.word("KIND");
    c.ms = Script::DEFAULT_UNTIL_MS;
    // "within" straight after the kind starts the limit, so it cannot serve as a name here.
    if (p.more() && p.peek() != "within") c.name = p.word("NAME");
    if (p.more()) {
        const std::string& w = p.word("within");
        if (w != "within") p.fail("until: expected 'within MS', not '" + shown(w) + "'");
        c.ms = p.ms("MS");
    }
}

void readPoint(LineParser& p, std::string_view, ScriptCommand& c) {
    c.p1 = p.point("a point");
}

void readDrag(LineParser& p, std::string_view, ScriptCommand& c) {
    c.p1 = p.point("the start point");
    c.p2 = p.point("the end point");
    // The time comes last and may be left out; the points have consumed their one or two words
    // each by now.
    c.ms = p.more() ? p.ms("MS") : Script::DEFAULT_DRAG_MS;
}

void readKey(LineParser& p, std::string_view, ScriptCommand& c) {
    const std::string& key = p.word("the key (back, menu or a key code)");
    // Names are tried first, and only a word that matches none is read as a number.
    for (const NamedKey& k : NAMED_KEYS) {
        if (key == k.name) {
            c.keyCode = k.code;
            return;
        }
    }
    uint64_t code;
    // The range is checked before the cast below, which would otherwise silently drop the upper
    // bits.
    if (!toWhole(key, code) || code > 0xFFFFFFFFu)
        p.fail("key: unknown key '" + shown(key) + "' (back, menu or a key code)");
    c.keyCode = uint32_t(code);
}

// The rest of the line, so that a file name may hold blanks.
void readFile(LineParser& p, std::string_view body, ScriptCommand& c) {
    // Works on the body instead of the split words, since splitting loses the blanks. The body is
    // already trimmed, so it begins with the command's name.
    size_t nameEnd = 0;
    while (nameEnd < body.size() && !std::isspace(static_cast<unsigned char>(body[nameEnd])))
        ++nameEnd;
    c.file = std::string(trim(body.substr(nameEnd)));
    if (c.file.empty()) p.fail(shown(std::string(body.substr(0, nameEnd))) + ": missing FILE");
    // Marks the words as used; otherwise end() would report the file name as unexpected.
    p.takeRest();
}

// The rest of the line, blanks inside it kept ("#" still starts a comment).
void readText(LineParser& p, std::string_view body, ScriptCommand& c) {
    size_t nameEnd = 0;
    while (nameEnd < body.size() && !std::isspace(static_cast<unsigned char>(body[nameEnd])))
        ++nameEnd;
    // The text to type is carried in the file field. "type  one  two" stores "one  two": the
    // blanks between the words stay, those around them go.
    c.file = std::string(trim(body.substr(nameEnd)));
    if (c.file.empty()) p.fail("type: missing TEXT");
    p.takeRest();
}

struct CommandSyntax {
    const char* name;
    K kind;
    ReadArguments read; // none: the command takes nothing
};

// A new command needs a row here and a kind. With no reader, end() runs directly after the name,
// so "quit now" is refused.
constexpr CommandSyntax COMMANDS[] = {
    {"wait", K::Wait, readWait},
    {"until", K::Until, readUntil},
    {"tap", K::Tap, readPoint},
    {"press", K::Press, readPoint},
    {"release", K::Release, readPoint},
    {"move", K::Move, readPoint},
    {"drag", K::Drag, readDrag},
    {"key", K::Key, readKey},
    {"type", K::Type, readText},
    {"background", K::Background, nullptr},
    {"foreground", K::Foreground, nullptr},
    {"quit", K::Quit, nullptr},
    {"screenshot", K::Screenshot, readFile},
    {"dump", K::Dump, readFile},
};

} // namespace

// Goes line by line: strip the comment, split, look up the command, let its reader fill the
// fields, then check that nothing is left over. The first bad line throws, so a script is returned
// complete or not at all.
Script Script::parse(std::string_view text, const std::string& fileName) {
    Script script;
    script.fileName = fileName;
    // A byte-order mark that some editors put before UTF-8 text is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // The comparison includes the end of the text, so a final newline gives one more empty line,
    // which is skipped. Without a final newline, nl is set to the size and pos then passes it,
    // which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank lines are skipped, so that messages match the line numbers an
        // editor shows.
        ++lineNo;
        // Trimming also removes the carriage return that lines ending in CRLF leave behind.
        std::string_view body = trim(stripComment(raw));
        std::vector<std::string> words = splitWords(body);
        if (words.empty()) continue;

        // The parser gets its own copy of the words, so cmd below still refers to an intact list.
        LineParser p(fileName, lineNo, words);
        ScriptCommand c;
        c.line = lineNo;
        c.source = std::string(body);
        const std::string& cmd = words[0];
        const CommandSyntax* syntax = nullptr;
        for (const CommandSyntax& s : COMMANDS)
            if (cmd == s.name) syntax = &s;
        if (!syntax) p.fail("unknown command '" + shown(cmd) + "'");
        c.kind = syntax->kind;
        if (syntax->read) syntax->read(p, body, c);
        // Runs for every command, with or without a reader, so no reader has to check for surplus
        // words itself.
        p.end();
        script.commands.push_back(std::move(c));
    }
    return script;
}

// Trouble with the file itself is raised as IOError; a mistake in the text comes out of parse as
// ScriptSyntaxError, with the path as the file name.
Script Script::load(const std::string& path) {
    // With an error code the folder test does not throw; a missing path simply counts as no folder
    // and fails at the open below.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw IOError("the script '" + path + "' is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOError("cannot read the script '" + path + "'");
    // Read up to a bound: a device that never ends (/dev/zero) is no script.
    std::string text(MAX_SCRIPT_BYTES + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets the fail and end flags, which is the normal case, so
    // only bad() is treated as an error.
    if (in.bad()) throw IOError("cannot read the script '" + path + "'");
    // Cuts off the zero bytes behind what was really read.
    text.resize(size_t(in.gcount()));
    // The buffer is one byte larger than the limit, which tells a file of exactly the limit, still
    // accepted, from a larger one.
    if (text.size() > MAX_SCRIPT_BYTES)
        throw IOError("the script '" + path + "' is larger than " +
                      std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MB");
    return parse(text, path);
}

std::string Script::where(const ScriptCommand& c) const {
    return fileName + ":" + std::to_string(c.line);
}

} // namespace platform
