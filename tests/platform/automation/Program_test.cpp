// The program's automation contract, through the built binary: exit codes, messages,
// the trace, headless speed and a real window under Xvfb.
#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testsupport;
using platform::Value;

namespace {

// Ends in a slash so that a script's name can be joined straight on.
const std::string E2E = std::string(PIRULANDA_TEST_DATA) + "/e2e/platform/";

// Reads one JSON value from each line. A line that does not parse is recorded as a failure and
// left out, so the result can be shorter than the text or empty; callers check its size before
// they use the first or last entry.
std::vector<Value> traceLines(const std::string& text) {
    std::vector<Value> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        try {
            out.push_back(Value::parseJson(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a JSON line: " << line << " (" << e.what() << ")";
        }
    }
    return out;
}

// Each row starts the program anew in the same temporary folder, where relative names such as
// missing.txt are looked up.
TEST(Program, HelpVersionAndBadArguments) {
    testsupport::TempFolder folder("args");
    std::string dir = folder.str();
    struct Case {
        const char* args;
        int code;
        const char* stdoutPart;
        const char* stderrPart;
    };
    // An empty part is found in any text, so "" means that stream is not checked, not that it must
    // be silent. In the --storage row the quotes have to reach the program as an empty argument,
    // as the expected message shows.
    const Case cases[] = {
        {"--help", 0, "usage: pirulanda", ""},
        {"--version", 0, "pirulanda 0.", ""},
        {"--bogus", 2, "", "unknown option '--bogus'"},
        {"--window 12", 2, "", "usage: pirulanda"},
        {"--headless --script", 2, "", "--script needs a value"},
        {"--headless --script missing.txt", 2, "", "cannot read the script 'missing.txt'"},
        {"--headless --script .", 2, "", "the script '.' is a folder, not a file"},
        {"--headless --storage ''", 2, "", "--storage needs a file or folder, not ''"},
        {"--headless --trace /nonexistent/t.jsonl", 2, "", "cannot write the trace file"},
        {"--preview assets/nenhuma Classe --out c.png", 2, "", "preview: "},
        {"--preview assets/nenhuma Classe", 2, "", "--preview needs --out"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(dir, c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.stdoutPart), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.err.find(c.stderrPart), std::string::npos) << c.args << "\n" << r.err;
    }
}

// Separates the exit codes: 2 for a script refused for what is written in it, 1 for one that fails
// as it plays, and 0 for one that runs out or is ended by its own commands.
TEST(Program, ScriptFaultsEndWithTheContractsCodes) {
    testsupport::TempFolder folder("faults");
    std::string dir = folder.str();
    struct Case {
        const char* script;
        int code;
        const char* stderrPart;
    };
    const Case cases[] = {
        {"wait 10\n\ntapp 1 2\n", 2, "script.txt:3: unknown command 'tapp'"},
        {"wait 100\nuntil state MapState within 500\nquit\n", 1,
         "script.txt:2: until state MapState: no such event within 500 ms"},
        {"tap @botao\n", 1, "script.txt:1: no visible object named 'botao'"},
        {"wait 100\nkey back\nuntil never within 100\n", 0, ""},
        {"wait 100\nquit\nuntil never within 100\n", 0, ""},
        {"wait 100\n", 0, ""},
        {"wait 18446744073709551615\n", 2, "script.txt:1: wait: MS must be at most 3600000"},
        {"tap 1e308 1e308\n", 2, "script.txt:1: tap: a point must be"},
        {"\xEF\xBB\xBFwait 100\n", 0, ""},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each row, so every message can be matched as
        // "script.txt:" and a line number.
        writeFile(dir + "/script.txt", c.script);
        RunResult r = runProgram(dir, "--headless --script script.txt");
        EXPECT_EQ(r.code, c.code) << c.script << "\n" << r.err;
        EXPECT_NE(r.err.find(c.stderrPart), std::string::npos) << c.script << "\n" << r.err;
    }
}

// The first script is meant to fail, which shows that the trace is still closed with an exit line,
// and that this line carries the same code as the process.
TEST(Program, TheTraceIsJsonLinesFromStartToExit) {
    testsupport::TempFolder folder("trace");
    std::string dir = folder.str();
    writeFile(dir + "/script.txt", "wait 1000\nuntil never within 100\n");
    RunResult r = runProgram(
        dir, "--headless --seed 77 --script script.txt --trace trace.jsonl --log debug.log");
    EXPECT_EQ(r.code, 1);
    std::vector<Value> lines = traceLines(readFile(dir + "/trace.jsonl"));
    // The start and the exit are separate lines, so fewer than two means the trace was cut short.
    ASSERT_GE(lines.size(), 2u);
    for (const Value& line : lines) {
        EXPECT_TRUE(line["t"].isInteger() && line["frame"].isInteger() && line["ev"].isText())
            << line.toJson();
    }
    // Compared as whole text, so the order of the keys matters as well as their values.
    EXPECT_EQ(lines.front().toJson(), R"({"t":0,"frame":0,"ev":"start","seed":77})");
    EXPECT_EQ(lines.back()["ev"].asText(), "exit");
    EXPECT_EQ(lines.back()["code"].asInt(), 1);
    // 1000 ms of waiting and then the full 100 ms of the "until" that fails.
    EXPECT_GE(lines.back()["t"].asInt(), 1100);
    // Frames follow virtual time at 30 a second, rounded down: a t of 1100 gives frame 33.
    EXPECT_EQ(lines.back()["frame"].asInt(), lines.back()["t"].asInt() * 30 / 1000);
    std::string log = readFile(dir + "/debug.log");
    // The fault has to be in the log file too, with its script line, and not only in the exit
    // code.
    EXPECT_NE(log.find("script: script.txt:2: until never"), std::string::npos) << log;

    // "-" writes the trace to standard output.
    writeFile(dir + "/script.txt", "wait 100\n");
    // Standard output may now hold nothing but trace lines, since traceLines fails on any other
    // text.
    r = runProgram(dir, "--headless --seed 5 --script script.txt --trace -");
    EXPECT_EQ(r.code, 0);
    lines = traceLines(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["seed"].asInt(), 5);
    // The script runs out after 100 ms, and 100 * 30 / 1000 gives frame 3. No fault occurred, so
    // the code is 0.
    EXPECT_EQ(lines.back().toJson(), R"({"t":100,"frame":3,"ev":"exit","code":0})");
}

// Measured in wall time: in the timing label, run alone.
TEST(ProgramTiming, TenMinutesOfHeadlessPlayTakeLessThanFiveSeconds) {
    testsupport::TempFolder folder("headless");
    std::string dir = folder.str();
    // The script is read from the test data but the program runs in the temporary folder, where
    // title.png and title.json are then found. The single quotes keep a path with spaces in one
    // piece.
    RunResult r =
        runProgram(dir, "--headless --script '" + E2E + "ten_minutes.txt' --trace trace.jsonl");
    std::cout << "ten minutes of virtual time (and the rest of the script) took " << r.seconds
              << " s\n";
    RecordProperty("headless_ten_minutes_s", std::to_string(r.seconds));
    EXPECT_EQ(r.code, 0) << r.err;
    // Five seconds of wall time against at least 600 of virtual time means running 120 times
    // faster than real play or better.
    EXPECT_LT(r.seconds, 5.0);
    std::vector<Value> lines = traceLines(readFile(dir + "/trace.jsonl"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["code"].asInt(), 0);
    // Ten minutes in milliseconds. Without this check a run that stopped early would pass the time
    // limit easily.
    EXPECT_GE(lines.back()["t"].asInt(), 600000);

    auto shot = platform::BitmapData::loadPng(dir + "/title.png");
    // No --window was given, so the picture has the default size, even with no real window.
    EXPECT_EQ(shot->width(), 1088);
    EXPECT_EQ(shot->height(), 680);
    // The club stays on its title screen the whole time.
    Value dump = Value::parseJson(readFile(dir + "/title.json"));
    EXPECT_EQ(dump["state"].asText(), "LoginGameState") << dump.toJson();
    EXPECT_EQ(dump["playerData"]["userId"].asInt(), 1) << dump.toJson();
    EXPECT_GT(dump["objects"].size(), 0u);
}

// Needs an X server of its own and is skipped where Xvfb is not installed. If Xvfb is installed
// but does not start, the test fails.
TEST(Program, RunsTheScriptInARealWindowUnderXvfb) {
    if (!Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.ok()) << xvfb.problem();
    testsupport::TempFolder folder("window");
    std::string dir = folder.str();
    // Without --headless the program opens a window. DISPLAY points it at the Xvfb started above,
    // and naming the x11 driver keeps SDL from choosing another one.
    RunResult r =
        runProgram(dir, "--window 800x500 --script '" + E2E + "window_smoke.txt' --log debug.log",
                   "DISPLAY=" + xvfb.display() + " SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 0) << r.err;
    auto shot = platform::BitmapData::loadPng(dir + "/window.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 800) << "what the window shows, at its pixel size";
    EXPECT_EQ(shot->height(), 500);
    std::string log = readFile(dir + "/debug.log");
    // The log must contain a frame pacing entry. It is printed from there to the end of its line
    // for a person to read; its figures are not judged.
    size_t at = log.find("frame pacing: ");
    ASSERT_NE(at, std::string::npos) << log;
    std::cout << log.substr(at, log.find('\n', at) - at) << "\n";
}

// Asks for a display number where no X server is expected. The program has to end by itself with
// code 1 and name SDL video on standard error.
TEST(Program, ABadWindowEnvironmentIsReportedNotCrashed) {
    testsupport::TempFolder folder("nodisplay");
    std::string dir = folder.str();
    // The script only quits, so if a window did open the run would end at once with another code
    // and not hang.
    writeFile(dir + "/script.txt", "quit\n");
    RunResult r = runProgram(dir, "--script script.txt", "DISPLAY=:9999 SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("SDL video"), std::string::npos) << r.err;
}

} // namespace
