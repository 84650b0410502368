// The in-process club of the tests: see ClubFixture.h.
#include "support/ClubFixture.h"

namespace clubtest {

// The observer is registered before the runtime is built, so events from the runtime's own
// construction are collected too. It is registered here and not in makeRuntime because trace
// outlives each runtime: a second registration at a restart would record every event twice.
void ClubFixture::SetUp() {
    trace.openStream(&traceText);
    trace.addObserver([this](const std::string& kind, const platform::Value& members) {
        events.push_back({kind, members});
    });
    makeRuntime();
}

void ClubFixture::makeRuntime() {
    game::RuntimeOptions options;
    options.application = PIRULANDA_APP_DIR;
    options.storage = storage;
    options.trace = &trace;
    runtime = std::make_unique<game::Runtime>(options, &host);
    media = runtime->media();
}

// Goes from user to used: the club first, then the fixture's share of the media, then the runtime.
// Resetting an empty pointer does nothing, so this also works when start was never called.
void ClubFixture::TearDown() {
    club.reset();
    media.reset();
    runtime.reset();
}

// TearDown is virtual, so a derived fixture's own clean-up runs here as well, while its SetUp does
// not run again. The host, the trace and the exits count carry over.
void ClubFixture::restartToTitle() {
    TearDown();
    events.clear();
    makeRuntime();
    startToTitle();
}

void ClubFixture::start() {
    club = std::make_unique<game::Main>(host.stagePtr(), [this] { ++exits; });
}

bool ClubFixture::framesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        host.frame();
    }
    // The last frame may have fulfilled the condition, so it is asked once more; with maxFrames 0
    // this is the only check.
    return done();
}

void ClubFixture::frames(int count) {
    for (int i = 0; i < count; ++i)
        host.frame();
}

std::shared_ptr<game::MainGameStateManager> ClubFixture::manager() const {
    return game::MainGameStateManager::current();
}

// Searches everything recorded since events was last cleared, so a state that has since been left
// still counts.
bool ClubFixture::sawState(const std::string& name, const std::string& phase) const {
    for (const TraceEvent& e : events)
        if (e.kind == "state" && e.members.get("name").text() == name &&
            e.members.get("phase").text() == phase)
            return true;
    return false;
}

std::string ClubFixture::lastScene() const {
    auto scenes = eventsOf("scene");
    return scenes.empty() ? "" : scenes.back().get("name").text();
}

std::vector<platform::Value> ClubFixture::eventsOf(const std::string& kind) const {
    std::vector<platform::Value> out;
    for (const TraceEvent& e : events)
        if (e.kind == kind) out.push_back(e.members);
    return out;
}

std::vector<std::string> ClubFixture::logLines(const std::string& part) const {
    std::vector<std::string> out;
    for (const TraceEvent& e : events)
        if (e.kind == "log" && e.members.get("text").text().find(part) != std::string::npos)
            out.push_back(e.members.get("text").text());
    return out;
}

void ClubFixture::startToTitle() {
    start();
    // A failed ASSERT returns from this function only; a caller with further steps has to check
    // HasFatalFailure, or it goes on without a title screen.
    ASSERT_TRUE(framesUntil([this] {
        return sawState("LoginGameState", "activate") && !eventsOf("sound").empty();
    })) << "the title screen never came";
}

void ClubFixture::tap(const std::string& name) {
    auto object = platform::ScriptRunner::findVisible(host.stage(), name);
    ASSERT_TRUE(object) << "no visible " << name;
    tapAtCentre(*object);
}

void ClubFixture::tapAtCentre(const platform::DisplayObject& object) {
    platform::Rect b = object.getBounds(nullptr);
    platform::Point p{b.x + b.width / 2, b.y + b.height / 2};
    // Down and up are kept a frame apart so the club runs once with the pointer held.
    host.pointerDown(p);
    host.frame();
    host.pointerUp(p);
    frames(2);
}

} // namespace clubtest
