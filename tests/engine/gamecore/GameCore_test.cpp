// The game core: one instance, start and its default managers, the pulse order, queued
// state changes, the reset of managers, pause, and frame/millisecond conversion.
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/colisionmanager/base/BaseCollisionManager.h"
#include "engine/managers/inputmanager/base/BaseInputManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/Errors.h"
#include "platform/host/headless/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes its hooks into a log held by reference, so the log must outlive the state. Built with
// startActive false, a state is still loaded and unloaded by the core but gets no update.
class NamedState : public GameState {
public:
    NamedState(std::string n, Log& l, bool startActive = true) : name(std::move(n)), log(l) {
        if (startActive) activate();
    }
    std::string name;
    Log& log;

protected:
    void onLoad() override { log.push_back(name + ".load"); }
    void onUnload() override { log.push_back(name + ".unload"); }
    void onPause() override { log.push_back(name + ".pause"); }
    void onResume() override { log.push_back(name + ".resume"); }
    void onUpdate() override { log.push_back(name + ".update"); }
};

class CountingCollisions : public BaseCollisionManager {
public:
    // Returns the same concrete class, so the manager made at a state change can still be
    // recognised by a cast.
    std::shared_ptr<Component> newInstance() const override {
        return std::make_shared<CountingCollisions>();
    }
};

// Stands in for a manager: added as a child of the core, it shows when the children are pulsed
// relative to the state.
class PulseProbe : public Component {
public:
    explicit PulseProbe(Log& l) : log(l) {}
    Log& log;

protected:
    void onUpdate() override { log.push_back("manager.update"); }
};

// Members are destroyed in reverse order, so the core pointer is released while the log and the
// host still exist.
struct Core : ::testing::Test {
    platform::HeadlessHost host;
    Log log;
    std::shared_ptr<GameCore> core = GameCore::getInstance();
    // The instance is shared by the whole process; without this the next test would inherit its
    // managers and states.
    ~Core() override { GameCore::destroyInstance(); }
};

TEST_F(Core, OneInstanceOnly) {
    EXPECT_EQ(GameCore::getInstance(), core);
    EXPECT_EQ(GameCore::instance(), core);
    try {
        // The fixture already holds the instance, so a direct construction has to raise.
        GameCore second;
        FAIL() << "a second core was made";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(
            e.what(),
            "[GameCore] You cannot create intances of GameCore. Use GameCore.instance instead.");
    }
    EXPECT_TRUE(core->componentIsActive());
    EXPECT_NE(core->getEventDispatcher(), nullptr);
}

TEST_F(Core, StartWithoutStageRaisesBeforeInstallingAnything) {
    try {
        core->start(nullptr, nullptr);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "[GameCore.start] Parameter stage cannot be null.");
    }
    // The stage is checked before any manager is added, so a failed start leaves the core empty.
    EXPECT_EQ(core->numComponents(), 0u);
}

TEST_F(Core, StartInstallsDefaultsButKeepsAnInstalledPersistenceManager) {
    auto mine = std::make_shared<PersistenceManager>();
    mine->gameid = "own";
    // Set before start, which fills in only the missing manager and does not overwrite its gameid
    // with the third argument.
    core->setPersistenceManager(mine);
    core->start(host.stagePtr(), std::make_shared<NamedState>("s", log), "argument");
    EXPECT_NE(core->renderer(), nullptr);
    EXPECT_NE(core->input(), nullptr);
    EXPECT_NE(core->assets(), nullptr);
    EXPECT_EQ(core->persistence(), mine);
    EXPECT_EQ(mine->gameid, "own");
    // There is no default collision manager; it stays null until a game sets one.
    EXPECT_EQ(core->collision(), nullptr);
    // The fixture's pointer keeps the old core alive, but getInstance now makes a new one, whose
    // default persistence manager takes its gameid from the argument.
    GameCore::destroyInstance();
    auto fresh = GameCore::getInstance();
    fresh->start(host.stagePtr(), nullptr, "argument");
    EXPECT_EQ(fresh->persistence()->gameid, "argument");
}

// start and setActiveState only queue a state, and the change happens at the next frame. A later
// request replaces the earlier one, so first gets neither load nor unload.
TEST_F(Core, PulseRunsManagersThenTheLastQueuedState) {
    core->addComponent(std::make_shared<PulseProbe>(log), "probe");
    auto first = std::make_shared<NamedState>("first", log);
    auto second = std::make_shared<NamedState>("second", log);
    core->start(host.stagePtr(), first);
    core->setActiveState(second);
    host.frame();
    EXPECT_EQ(log, (Log{"manager.update", "second.load", "second.update"}))
        << "the first request is never loaded";
    EXPECT_EQ(core->getCurrentFrame(), 1u);
    log.clear();
    auto idle = std::make_shared<NamedState>("idle", log, false);
    core->setActiveState(idle);
    host.frame();
    EXPECT_EQ(log, (Log{"manager.update", "second.unload", "idle.load"}))
        << "an inactive state gets no pulse";
}

TEST_F(Core, StateChangeResetsManagersAndDropsOldListeners) {
    core->start(host.stagePtr(), std::make_shared<NamedState>("a", log));
    auto collisions = std::make_shared<CountingCollisions>();
    core->setCollisionManager(collisions);
    // Loads state a, so that the next request is a real change from one loaded state to another.
    host.frame();
    auto render = core->renderer();
    auto input = core->input();
    auto assets = core->assets();
    auto persistence = core->persistence();
    auto worldBefore = render->getWorldCanvas();
    int heard = 0;
    // Registered on the channel in use before the change, to show that it does not carry over.
    assets->addEventListener("anything", [&](platform::Event&) { ++heard; });
    auto collisionsNow = core->collision();
    core->setActiveState(std::make_shared<NamedState>("b", log));
    host.frame();
    EXPECT_EQ(core->renderer(), render);
    EXPECT_EQ(core->input(), input);
    EXPECT_EQ(core->assets(), assets);
    EXPECT_EQ(core->persistence(), persistence);
    EXPECT_NE(core->collision(), collisionsNow) << "secondary managers are made anew";
    EXPECT_TRUE(std::dynamic_pointer_cast<CountingCollisions>(core->collision()));
    // The new manager takes over the alias as well, so lookups by name do not return the old one.
    EXPECT_EQ(core->getComponentByAlias("collisionManager"), core->collision());
    EXPECT_NE(render->getWorldCanvas(), worldBefore);
    // After the reset the kept managers share the core's current channel again, so events still
    // travel between them.
    EXPECT_EQ(assets->getEventDispatcher(), core->getEventDispatcher());
    assets->dispatchEvent(platform::Event("anything"));
    EXPECT_EQ(heard, 0) << "the old channel's listeners are gone";
}

TEST_F(Core, PauseStopsCountingAndStateChangesButNotManagers) {
    core->addComponent(std::make_shared<PulseProbe>(log), "probe");
    auto active = std::make_shared<NamedState>("active", log);
    core->start(host.stagePtr(), active);
    host.frame();
    auto pauseScreen = std::make_shared<NamedState>("pausa", log);
    log.clear();
    core->setPauseState(pauseScreen);
    core->pause();
    // The pause state is loaded before the active state is paused, and resumes last.
    EXPECT_EQ(log, (Log{"pausa.load", "active.pause", "pausa.resume"}));
    log.clear();
    // Requested while paused, so it stays queued: the frame below pulses only the manager and the
    // pause state, and the change is made in the first frame after resume.
    core->setActiveState(std::make_shared<NamedState>("later", log));
    host.frame();
    EXPECT_EQ(log, (Log{"manager.update", "pausa.update"}));
    EXPECT_EQ(core->getCurrentFrame(), 1u);
    log.clear();
    core->resume();
    EXPECT_EQ(log, (Log{"pausa.pause", "active.resume"}));
    host.frame();
    EXPECT_EQ(core->getCurrentFrame(), 2u);
    // The text holds the class and alias only, the same for every NamedState here, so the cast
    // below is needed to tell which state it is.
    EXPECT_EQ(core->getActiveState()->toString(), "[NamedState-]");
    EXPECT_EQ(std::dynamic_pointer_cast<NamedState>(core->getActiveState())->name, "later");
}

// Both directions round to the nearest whole number: 17 ms is 0.51 of a frame and gives 1, 16 ms
// is 0.48 and gives 0, and 50 ms is 1.5 and goes up to 2.
TEST_F(Core, FrameAndMillisecondConversionAtThirtyFps) {
    core->start(host.stagePtr(), nullptr);
    struct Case {
        double in;
        uint32_t frames;
    };
    for (auto c : {Case{1000, 30}, Case{0, 0}, Case{16, 0}, Case{17, 1},
                   Case{50, 2}}) // 16.67 ms is half a frame
        EXPECT_EQ(core->milisecondsToFrames(c.in), c.frames) << c.in;
    EXPECT_EQ(core->framesToMiliseconds(1), 33u);
    EXPECT_EQ(core->framesToMiliseconds(30), 1000u);
    // Two frames last 66.67 ms, which rounds to 67. Doubling the rounded value for one frame would
    // give 66.
    EXPECT_EQ(core->framesToMiliseconds(2), 67u);
}

} // namespace
