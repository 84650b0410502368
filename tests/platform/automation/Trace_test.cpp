// The trace lines and the debug log.
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/time/Time.h"
#include "platform/time/VirtualClock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;

namespace {

// Checks that the static calls Trace::emit, debugLog and logError reach the installed Trace and
// Log, by reading back what was written. The helper here parses each output line as JSON, so the
// tests compare values and a line that is not JSON shows up as a failure. Objects must be
// installed before the first call, and a local one must not stay installed after it is gone.
std::vector<Value> lines(const std::string& text) {
    std::vector<Value> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(Value::parseJson(line));
    return out;
}

TEST(Trace, EachLineCarriesTimeFrameKindAndTheMembersInOrder) {
    Time time(std::make_unique<VirtualClock>());
    Time::install(&time);
    std::ostringstream out;
    Trace trace;
    trace.openStream(&out);
    Trace::install(&trace);

    Trace::emit("start", Value::object({{"seed", 7}}));
    // Clock and frame counter are moved separately: three frames of the clock make 100 ms, while
    // two calls of countFrame make frame 2.
    static_cast<VirtualClock&>(time.clock()).advanceFrames(3);
    time.countFrame();
    time.countFrame();
    // The key "ev" is taken by the kind of the event, so a member of that name is left out of the
    // line.
    Trace::emit("state",
                Value::object({{"name", "MapState"}, {"phase", "load"}, {"ev", "ignored"}}));
    Trace::emit("quiet");

    std::vector<Value> got = lines(out.str());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].toJson(), R"({"t":0,"frame":0,"ev":"start","seed":7})");
    EXPECT_EQ(got[1].toJson(),
              R"({"t":100,"frame":2,"ev":"state","name":"MapState","phase":"load"})");
    EXPECT_EQ(got[2].toJson(), R"({"t":100,"frame":2,"ev":"quiet"})");
    // The Time is local to this test; left installed, the pointer would dangle for the tests that
    // follow.
    Time::install(nullptr);
}

TEST(Trace, ObserversHearEveryEventEvenWithoutAnOutput) {
    Trace trace;
    Trace::install(&trace);
    std::vector<std::string> heard;
    // The id is needed to remove the observer, after which the second scene goes unheard.
    size_t id = trace.addObserver([&](const std::string& kind, const Value& m) {
        heard.push_back(kind + ":" + m.get("name").asText());
    });
    Trace::emit("scene", Value::object({{"name", "Praia"}}));
    trace.removeObserver(id);
    Trace::emit("scene", Value::object({{"name", "Casa"}}));
    EXPECT_EQ(heard, std::vector<std::string>{"scene:Praia"});
}

TEST(Trace, AnUnwritableFileIsAnIOError) {
    Trace trace;
    EXPECT_THROW(trace.open("/nonexistent/dir/trace.jsonl"), IOError);
    Log log;
    EXPECT_THROW(log.open("/nonexistent/dir/debug.log"), IOError);
}

TEST(Log, LinesGoToTheFileAndTheTraceErrorsWithTheirContext) {
    testsupport::TempFolder folder("log");
    std::string path = (folder / "debug.log").string();
    std::ostringstream out;
    Trace trace;
    trace.openStream(&out);
    Trace::install(&trace);
    {
        // The inner block destroys the log before the checks: it must take itself out as the
        // installed one, and the file is read only after it is gone.
        Log log;
        log.open(path);
        Log::install(&log);
        debugLog("olá, mundo");
        // The second argument is the context. It appears in the file's line but not in the trace
        // message.
        logError("Erro #1009", "timer");
    }
    EXPECT_EQ(Log::installed(), nullptr);
    std::vector<Value> got = lines(out.str());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["ev"].asText(), "log");
    EXPECT_EQ(got[0]["text"].asText(), "olá, mundo");
    EXPECT_EQ(got[1]["ev"].asText(), "error");
    EXPECT_EQ(got[1]["message"].asText(), "Erro #1009") << "the trace has the message as raised";

    std::ifstream in(path);
    std::stringstream file;
    file << in.rdbuf();
    // The search begins at the closing bracket, so whatever stands before it in the line is not
    // compared.
    EXPECT_NE(file.str().find("] olá, mundo\n"), std::string::npos) << file.str();
    EXPECT_NE(file.str().find("] error (timer): Erro #1009\n"), std::string::npos) << file.str();
}

} // namespace
