// The whole engine on a headless host: the core loads the game-state manager, which
// switches managed states behind the fade transition, waits for a library that is still
// loading, and activates the new state only once the transition has ended.
#include "EngineFixture.h"

#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/gamestatemanager/transitions/FadeoutTransition.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/display/Container.h"

using namespace engine;

namespace {

// Runs state switches through the real core and checks which callbacks come, in what order and on
// which frame. Screen and Switcher note their callbacks in one shared Journal, so lines of the
// manager and of both states fall into a single sequence. A test hands its first screen to a
// Switcher, starts the core and steps frames; the Switcher asks for that screen when it is
// activated. Order is then read with linesFrom(), repetition with count() and timing with
// firstFrame, while the fixture's stateEvents show what the trace was told.
struct Journal {
    std::vector<std::string> lines;
    platform::HeadlessHost* host = nullptr;
    // Holds the first occurrence only, so a repeated line such as "A.onUpdate" keeps its earliest
    // frame. Reading a line that never came with [] yields 0, so check that it came before
    // comparing frames.
    std::map<std::string, uint64_t> firstFrame; // "B.onActivate" -> host frame
    void note(const std::string& what) {
        lines.push_back(what);
        if (!firstFrame.count(what)) firstFrame[what] = host->time().frame();
    }
    size_t count(const std::string& what) const {
        return std::count(lines.begin(), lines.end(), what);
    }
};

class Screen : public ManagedGameState {
public:
    Screen(std::string n, Journal& j, std::vector<std::string> libs = {})
        : name(std::move(n)), journal(j), libraries(std::move(libs)) {}
    std::string name;
    Journal& journal;
    std::vector<std::string> libraries;
    std::function<void()> whenActive;

    void onReady() override { journal.note(name + ".onReady"); }

protected:
    void onAttach() override { journal.note(name + ".onAttach"); }
    void onDetach() override { journal.note(name + ".onDetach"); }
    // Notes itself before asking for the libraries, so the journal shows the load step even when a
    // library fails. With no libraries there is nothing to wait for, and the state is readied
    // within the same switch.
    void onLoad() override {
        journal.note(name + ".onLoad");
        for (const auto& l : libraries)
            gameStateManager()->loadLibrary(l);
    }
    void onUnload() override { journal.note(name + ".onUnload"); }
    void onActivate() override {
        journal.note(name + ".onActivate");
        if (whenActive) whenActive();
    }
    void onDeactivate() override { journal.note(name + ".onDeactivate"); }
    void onUpdate() override { journal.note(name + ".onUpdate"); }
};
// Two classes with nothing of their own, because the trace names a state by its class and not by
// the name given here: screen "A" appears there as "FirstScreen:load". With one class for both,
// stateEvents could not tell them apart.
class FirstScreen : public Screen {
public:
    using Screen::Screen;
};
class SecondScreen : public Screen {
public:
    using Screen::Screen;
};

// Makes the manager's protected steps visible in the journal and opens transition() to the tests,
// which read the phase of the fade from it.
class Switcher : public GameStateManager {
public:
    Switcher(Journal& j, ManagedGameStatePtr first)
        : GameStateManager(nullptr, true), journal(j), first_(std::move(first)) {}
    Journal& journal;
    using GameStateManager::transition;

protected:
    void onReady() override { journal.note("manager.onReady"); }
    // The request is made from inside the manager's own activation, so the first switch needs no
    // call from the test: one frame after start() is enough to see it.
    void onActivate() override {
        journal.note("manager.onActivate");
        setActiveState(first_);
    }
    void onBeforeChangeGameState(const ManagedGameStatePtr&, const ManagedGameStatePtr&) override {
        journal.note("manager.onBeforeChangeGameState");
    }
    void onChangeGameState(const ManagedGameStatePtr&, const ManagedGameStatePtr&) override {
        journal.note("manager.onChangeGameState");
    }
    void onAfterChangeGameState(const ManagedGameStatePtr&) override {
        journal.note("manager.onAfterChangeGameState");
    }

private:
    ManagedGameStatePtr first_;
};

struct StateSwitch : EngineFixture {
    Journal journal;
    StateSwitch() { journal.host = &host; }
    // Returns the journal from the first occurrence of the given line to the end. A's pulses are
    // dropped, since their number depends on how long the fade runs; B's are kept. A line that
    // never came gives an empty list, which then fails the comparison.
    std::vector<std::string> linesFrom(const std::string& first) {
        auto it = std::find(journal.lines.begin(), journal.lines.end(), first);
        std::vector<std::string> out(it, journal.lines.end());
        out.erase(std::remove(out.begin(), out.end(), "A.onUpdate"), out.end());
        return out;
    }
};

TEST_F(StateSwitch, LoadsBehindTheFadeAndActivatesOnlyAfterTheTransition) {
    // Padding over three slices keeps the library loading for several ticks.
    writeLibrary("assets/testLib", {"Thing"}, 3 * platform::LibraryLoader::SLICE);
    auto a = std::make_shared<FirstScreen>("A", journal);
    auto b =
        std::make_shared<SecondScreen>("B", journal, std::vector<std::string>{"assets/testLib"});
    auto manager = std::make_shared<Switcher>(journal, a);
    auto core = GameCore::getInstance();
    core->start(host.stagePtr(), manager);

    frames(1); // the core loads the manager; it readies and activates itself and asks for A
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"manager.onReady", "manager.onActivate",
                                                       "manager.onBeforeChangeGameState",
                                                       "manager.onChangeGameState", "A.onAttach",
                                                       "A.onLoad", "A.onReady", "A.onUpdate",
                                                       "manager.onAfterChangeGameState"}))
        << "nothing to load: A is readied inside the switch, before onAfterChangeGameState";
    // Lets the opening transition end, so that the next request leaves a fully active A and
    // onDeactivate is part of the sequence.
    frames(40);
    ASSERT_EQ(journal.count("A.onActivate"), 1u);

    a->whenActive = nullptr;
    manager->setActiveState(b);
    // Taken before the next step, as the reference for the tick on which B may be readied.
    uint64_t requested = host.time().frame();
    frames(1);
    // The old state is deactivated before the manager is told of the change, and unloaded and
    // detached before the new one is attached. B.onReady must be missing here, because the switch
    // itself ends without waiting for the library.
    EXPECT_EQ(
        linesFrom("A.onDeactivate"),
        (std::vector<std::string>{"A.onDeactivate", "manager.onBeforeChangeGameState", "A.onUnload",
                                  "A.onDetach", "manager.onChangeGameState", "B.onAttach",
                                  "B.onLoad", "manager.onAfterChangeGameState"}))
        << "B is attached and loaded but not readied while its library loads";
    auto assets = std::dynamic_pointer_cast<SecondGenerationAssetManager>(core->getAssetManager());
    ASSERT_TRUE(assets);
    EXPECT_TRUE(assets->isBusy());

    auto& fade = *manager->transition();
    int waitedFrames = 0;
    // The limit turns a switch that never ends into a failed assertion instead of an endless loop.
    // The phase is sampled before each frame, so waitedFrames counts the frames begun while the
    // transition was waiting.
    for (int i = 0; i < 120 && !journal.count("B.onActivate"); ++i) {
        if (fade.transitionState == BaseTransition::TRANS_WAITING) ++waitedFrames;
        EXPECT_LE(journal.count("B.onUpdate"), 1u)
            << "one pulse after onReady, then nothing until activation";
        frames(1);
    }
    ASSERT_EQ(journal.count("B.onActivate"), 1u);
    EXPECT_EQ(fade.transitionState, BaseTransition::TRANS_IDLE);
    EXPECT_EQ(core->getRenderManager()->getTransitionCanvas()->numChildren(), 0)
        << "the canvas is cleared";
    // With a request at frame 50, for instance, B may be readied at frame 52 at the earliest,
    // since frame 51 belongs to the switch.
    EXPECT_GT(journal.firstFrame["B.onReady"], requested + 1)
        << "readied on a later tick, once the library loaded";
    EXPECT_GT(journal.firstFrame["B.onActivate"], journal.firstFrame["B.onReady"]);
    // The loop stops in the frame that activates B, so no later pulse can follow onActivate here.
    EXPECT_EQ(linesFrom("B.onReady"),
              (std::vector<std::string>{"B.onReady", "B.onUpdate", "B.onActivate"}));
    // One pulse came with onReady and three come from these frames, which makes the four expected
    // below.
    frames(3);
    EXPECT_EQ(journal.count("B.onUpdate"), 4u) << "pulsed every frame once active";

    EXPECT_EQ(stateEvents, (std::vector<std::string>{
                               "FirstScreen:load", "FirstScreen:ready", "FirstScreen:activate",
                               "FirstScreen:deactivate", "FirstScreen:unload", "SecondScreen:load",
                               "SecondScreen:ready", "SecondScreen:activate"}));
    EXPECT_NE(assets->getAssetByClassName("Thing"), nullptr);
    EXPECT_GE(waitedFrames, 1) << "the transition passes through its waiting phase";
}

// A library of many small classes, so that its parse goes a slice a frame.
std::string libraryOfClasses(const std::string& key, int count) {
    // Classes are named C0, C1 and so on, with a separator before each but the first. Two calls
    // with the same count therefore give libraries with the same class names, told apart only by
    // their key.
    std::string json = "{\"library\": \"" + key + "\", \"classes\": {";
    for (int i = 0; i < count; ++i)
        json += std::string(i ? ", " : "") + "\"C" + std::to_string(i) +
                "\": {\"type\": \"shape\", \"graphics\": [{\"rect\": [0, 0, 10, 10], "
                "\"fill\": \"0xFF0000\"}]}";
    return json + "}}";
}

TEST_F(StateSwitch, LibrariesAreReadInLargeSlicesAtTheStartAndSmallOnesOnceAScreenAnswers) {
    // The text of one class is at least 83 bytes long, as for C0, so dividing by 80 yields enough
    // classes for roughly three slices. The bulk has to be classes rather than padding, because a
    // slice ends at a class.
    const int classes = int(3 * platform::LibraryLoader::SLICE / 80);
    writeFile("assets/first.json", libraryOfClasses("assets/first", classes));
    writeFile("assets/second.json", libraryOfClasses("assets/second", classes));
    auto a = std::make_shared<FirstScreen>("A", journal, std::vector<std::string>{"assets/first"});
    auto b =
        std::make_shared<SecondScreen>("B", journal, std::vector<std::string>{"assets/second"});
    auto manager = std::make_shared<Switcher>(journal, a);
    auto core = GameCore::getInstance();
    core->start(host.stagePtr(), manager);
    auto assets = std::dynamic_pointer_cast<SecondGenerationAssetManager>(core->getAssetManager());
    ASSERT_TRUE(assets);
    // The most bytes of a library's text parsed in one frame, until its screen is active.
    auto longestSlice = [&](const std::string& key, const std::string& active) {
        // Starts from zero on each call, so each library is measured from its own beginning.
        uint64_t last = 0, longest = 0;
        for (int i = 0; i < 200 && !journal.count(active); ++i) {
            frames(1);
            const auto* record = assets->library(key);
            // A frame without a record or a loader has no byte count to read; it is skipped and
            // leaves the last reading as it was.
            if (!record || !record->loader) continue;
            // The count is a running total, so one frame's share is the difference from the last
            // reading: totals of 900 and then 1500 mean steps of 900 and 600, and the longest
            // stays 900.
            uint64_t loaded = record->loader->bytesLoaded();
            longest = std::max(longest, loaded - last);
            last = loaded;
        }
        EXPECT_EQ(journal.count(active), 1u);
        return longest;
    };
    // Bounds how far a slice can overshoot. A class with its separator takes 85 bytes for C7 and
    // stays below 100 even with a ten-digit index.
    const uint64_t classBytes = 100; // a slice ends with the class that reaches it
    uint64_t atStart = longestSlice("assets/first", "A.onActivate");
    // Going beyond the small slice by more than one class proves that the large size was in use,
    // which the upper bound alone would not.
    EXPECT_GT(atStart, platform::LibraryLoader::PLAY_SLICE + classBytes)
        << "only the loading picture shows: large slices";
    EXPECT_LE(atStart, platform::LibraryLoader::SLICE + classBytes);

    manager->setActiveState(b);
    uint64_t inPlay = longestSlice("assets/second", "B.onActivate");
    EXPECT_LE(inPlay, platform::LibraryLoader::PLAY_SLICE + classBytes)
        << "once a screen has answered, a slice leaves room in its frame";
    // The lower bound keeps the check above from passing on a measurement of zero, as when the
    // loader was never seen at work.
    EXPECT_GT(inPlay, platform::LibraryLoader::PLAY_SLICE / 2);
    // Both libraries have a C7, so the key is needed to show that the second one was loaded.
    EXPECT_NE(assets->getAssetByClassName("C7", "assets/second"), nullptr);
}

TEST_F(StateSwitch, ABrokenLibraryKeepsTheTransitionWaitingForever) {
    // The text breaks off after the first key, so it cannot be parsed as JSON.
    writeFile("assets/broken.json", "{\"library\": ");
    auto a = std::make_shared<FirstScreen>("A", journal, std::vector<std::string>{"assets/broken"});
    auto manager = std::make_shared<Switcher>(journal, a);
    GameCore::getInstance()->start(host.stagePtr(), manager);
    // More than the 40 frames in which a state without libraries becomes active elsewhere in these
    // tests, so a missing onActivate is not just a matter of time.
    frames(60); // the load error is raised from its handler and caught by the host
    EXPECT_EQ(journal.count("A.onLoad"), 1u);
    EXPECT_EQ(journal.count("A.onReady"), 0u);
    EXPECT_EQ(journal.count("A.onActivate"), 0u);
    EXPECT_EQ(manager->transition()->transitionState, BaseTransition::TRANS_WAITING);
    // The failed load still counts as busy, so a state that depends on a broken library is never
    // readied.
    EXPECT_TRUE(GameCore::getInstance()->getAssetManager()->isBusy());
}

// The request arrives while the manager is still in the middle of switching to A. It must be held
// in nextState() and not carried out on the spot, or B would be attached inside A's own switch.
TEST_F(StateSwitch, RequestFromOnReadyStartsANewSwitchAtTheNextPulse) {
    auto b = std::make_shared<SecondScreen>("B", journal);
    struct Eager : FirstScreen {
        using FirstScreen::FirstScreen;
        // Must be set before the core starts, since onReady reads it during the first frame.
        ManagedGameStatePtr then;
        void onReady() override {
            FirstScreen::onReady();
            gameStateManager()->setActiveState(then);
        }
    };
    auto a = std::make_shared<Eager>("A", journal);
    a->then = b;
    auto manager = std::make_shared<Switcher>(journal, a);
    GameCore::getInstance()->start(host.stagePtr(), manager);
    frames(1);
    EXPECT_EQ(journal.count("B.onAttach"), 0u) << "kept for the next pulse";
    EXPECT_EQ(manager->nextState(), b);
    // This pulse takes up the held request. B has no library, so it is attached and readied within
    // the one frame, while the transition is still running.
    frames(1);
    EXPECT_EQ(journal.count("A.onActivate"), 0u) << "A never activates: it was switched away first";
    EXPECT_EQ(journal.count("B.onReady"), 1u);
    frames(60);
    EXPECT_EQ(journal.count("B.onActivate"), 1u);
    EXPECT_EQ(manager->activeState(), b);
}

} // namespace

// If onReady falls on frame 10, the pieces run on frames 11, 12 and 13 in the order they were
// queued, and the first onUpdate follows on frame 13 as well. Activation has to wait for all of
// them.
TEST_F(StateSwitch, ABuildInPiecesTakesAPulseAPieceBeforeTheEntryBegins) {
    struct InPieces : FirstScreen {
        using FirstScreen::FirstScreen;
        void onReady() override {
            FirstScreen::onReady();
            for (const char* piece : {"A.piece1", "A.piece2", "A.piece3"})
                buildLater([this, piece] { journal.note(piece); });
        }
    };
    auto a = std::make_shared<InPieces>("A", journal);
    auto manager = std::make_shared<Switcher>(journal, a);
    GameCore::getInstance()->start(host.stagePtr(), manager);
    frames(1);
    EXPECT_EQ(journal.count("A.onReady"), 1u);
    EXPECT_EQ(journal.count("A.piece1"), 0u) << "the pulse that readies pays for onReady alone";
    EXPECT_EQ(journal.count("A.onUpdate"), 0u);
    for (int i = 0; i < 60 && !journal.count("A.onActivate"); ++i)
        frames(1);
    ASSERT_EQ(journal.count("A.onActivate"), 1u);
    EXPECT_EQ(journal.firstFrame["A.piece1"], journal.firstFrame["A.onReady"] + 1);
    EXPECT_EQ(journal.firstFrame["A.piece2"], journal.firstFrame["A.piece1"] + 1);
    EXPECT_EQ(journal.firstFrame["A.piece3"], journal.firstFrame["A.piece2"] + 1);
    EXPECT_EQ(journal.firstFrame["A.onUpdate"], journal.firstFrame["A.piece3"])
        << "its first pulse right after the last piece";
    // The manager's switch is already over before the first piece runs, so onAfterChangeGameState
    // does not mean that the state is built. The pulse between the last piece and the activation
    // is missing only because linesFrom() drops A.onUpdate.
    EXPECT_EQ(linesFrom("A.onReady"),
              (std::vector<std::string>{"A.onReady", "manager.onAfterChangeGameState", "A.piece1",
                                        "A.piece2", "A.piece3", "A.onActivate"}));
    EXPECT_EQ(stateEvents,
              (std::vector<std::string>{"InPieces:load", "InPieces:ready", "InPieces:activate"}))
        << "ready is told once the whole build has run";
}

TEST_F(StateSwitch, AStateLeftDuringItsBuildRunsNoMoreOfIt) {
    struct InPieces : FirstScreen {
        using FirstScreen::FirstScreen;
        void onReady() override {
            FirstScreen::onReady();
            for (const char* piece : {"A.piece1", "A.piece2", "A.piece3"})
                buildLater([this, piece] { journal.note(piece); });
        }
    };
    auto a = std::make_shared<InPieces>("A", journal);
    auto b = std::make_shared<SecondScreen>("B", journal);
    auto manager = std::make_shared<Switcher>(journal, a);
    GameCore::getInstance()->start(host.stagePtr(), manager);
    // The first frame readies A and the second runs one piece, so two pieces are still queued when
    // B is asked for.
    frames(2);
    ASSERT_EQ(journal.count("A.piece1"), 1u);
    manager->setActiveState(b);
    frames(60);
    EXPECT_EQ(journal.count("A.piece2"), 0u) << "the switch drops what was left";
    EXPECT_EQ(journal.count("A.piece3"), 0u);
    EXPECT_EQ(journal.count("A.onActivate"), 0u);
    EXPECT_EQ(journal.count("B.onActivate"), 1u) << "the new state is built and entered";
    // Leaving the state must also end its build, not only stop the pieces from running.
    EXPECT_FALSE(a->isBuilding());
}

TEST_F(StateSwitch, APieceLeftOnceTheBuildIsOverRunsAtOnce) {
    auto a = std::make_shared<FirstScreen>("A", journal);
    auto manager = std::make_shared<Switcher>(journal, a);
    GameCore::getInstance()->start(host.stagePtr(), manager);
    frames(40);
    ASSERT_EQ(journal.count("A.onActivate"), 1u);
    // A reply that came after the ready builds what it brings there and then: nobody would
    // run a piece left for later.
    a->buildLater([this] { journal.note("A.late"); });
    // Checked without stepping a frame, so the piece must have run inside the buildLater() call
    // itself.
    EXPECT_EQ(journal.count("A.late"), 1u);
    EXPECT_FALSE(a->isBuilding());
}
