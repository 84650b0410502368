// The script runner against the headless host, in-process: named points, until, keys,
// drags, dumps and screenshots, with a stage built by the test.
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/Trace.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/render/BitmapData.h"

#include "support/Sanitizers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;

namespace {

// Plays short scripts through the runner against a headless host and checks both what listeners on
// the stage received and how the run ended. A test builds its objects on host.stage(), attaches
// listeners and hands script text to play(), which gives 0 for a run that ended well and 1 for a
// failed step, whose text is then in runner.failure(). Time is virtual, so waits and drags are
// checked exactly by frame count and host.nowMs(). The fixture installs the same trace that the
// runner was given, which is how an event emitted by a listener or a timeout can satisfy an until.
class ScriptRunnerTest : public testing::Test {
protected:
    // The body runs after the members are built, so the trace already exists when its address is
    // installed.
    ScriptRunnerTest() { Trace::install(&trace); }

    // The rectangle is drawn from the sprite's own origin, so x and y are its top left corner and
    // its centre is at (w/2, h/2) in local coordinates. Later calls on the same parent go on top
    // of earlier ones, which the search tests rely on.
    SpritePtr addBox(Container& parent, const std::string& name, double x, double y, double w,
                     double h, uint32_t color = 0xFF8800) {
        auto s = std::make_shared<Sprite>();
        s->setName(name);
        s->graphics().beginFill(color);
        s->graphics().drawRect(0, 0, w, h);
        s->graphics().endFill();
        s->setPosition(x, y);
        parent.addChild(s);
        return s;
    }

    // Failure texts begin with the script name given here, hence the "s.txt:LINE:" in the tests. A
    // syntax error is thrown by the parser and so leaves play() as an exception, not as a 1.
    int play(const std::string& text) { return runner.run(Script::parse(text, "s.txt")); }

    // The order of these members matters: the runner is built from the host and the trace, so both
    // must be declared before it, and they are also destroyed after it.
    Trace trace;
    HeadlessHost host;
    ScriptRunner runner{host, trace};
};

TEST_F(ScriptRunnerTest, TapOnANamedObjectPressesItsCentreOnce) {
    auto botao = addBox(host.stage(), "botao", 100, 200, 80, 60);
    // Scaling makes stage and local coordinates differ: the 80 by 60 box now covers x 100 to 260
    // and y 200 to 320 on the stage.
    botao->setScale(2);
    int downs = 0, ups = 0, clicks = 0;
    Point local, global;
    botao->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        ++downs;
        local = {m.localX(), m.localY()};
        global = {m.stageX, m.stageY};
    });
    botao->addEventListener(EventType::MOUSE_UP, [&](Event&) { ++ups; });
    botao->addEventListener(EventType::CLICK, [&](Event&) { ++clicks; });

    EXPECT_EQ(play("tap @botao\n"), 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
    // The centre on the stage is 100 + 80 * 2 / 2 = 180 and 200 + 60 * 2 / 2 = 260.
    EXPECT_DOUBLE_EQ(global.x, 180);
    EXPECT_DOUBLE_EQ(global.y, 260);
    // The local point has the scale taken out again: (180 - 100) / 2 = 40 and (260 - 200) / 2 =
    // 30.
    EXPECT_DOUBLE_EQ(local.x, 40);
    EXPECT_DOUBLE_EQ(local.y, 30);
    EXPECT_EQ(host.time().frame(), 1u) << "a tap holds the press for one frame";
}

TEST_F(ScriptRunnerTest, NamedPointsAreTheFirstVisibleFromTheTopDown) {
    Stage& stage = host.stage();
    addBox(stage, "alvo", 0, 0, 10, 10); // bottom: found last
    auto group = std::make_shared<Sprite>();
    stage.addChild(group);
    addBox(*group, "alvo", 100, 0, 10, 10);              // inside the middle child
    auto hidden = addBox(stage, "alvo", 200, 0, 10, 10); // top, but invisible
    hidden->setVisible(false);
    auto hiddenGroup = std::make_shared<Sprite>();
    hiddenGroup->setVisible(false);
    stage.addChild(hiddenGroup);
    addBox(*hiddenGroup, "fantasma", 300, 0, 10, 10); // visible, inside an invisible parent

    // The search passes over the hidden box on top and goes down into the group, which lies above
    // the bottom box, so the match is the one at x 100.
    auto found = ScriptRunner::findVisible(stage, "alvo");
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->x(), 100);
    // A visible flag of its own is not enough: an invisible ancestor hides everything below it
    // from the search.
    EXPECT_FALSE(ScriptRunner::findVisible(stage, "fantasma"));

    // With the group hidden too, only the box at the bottom is left to find.
    group->setVisible(false);
    found = ScriptRunner::findVisible(stage, "alvo");
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->x(), 0);
}

// "@flavor.Strawberry" and "@ornaments.Strawberry" are different buttons of one screen.
TEST_F(ScriptRunnerTest, APathNamesTheObjectInsideTheFirstVisibleOfEachStep) {
    Stage& stage = host.stage();
    // Makes an empty named container, which draws nothing itself and serves only as a step in a
    // path.
    auto group = [&](Container& parent, const std::string& name) {
        auto g = std::make_shared<Sprite>();
        g->setName(name);
        parent.addChild(g);
        return g;
    };
    auto flavor = group(stage, "flavor");
    addBox(*group(*flavor, "menu"), "Strawberry", 10, 0, 10, 10); // two levels down
    auto ornaments = group(stage, "ornaments");
    addBox(*ornaments, "Strawberry", 20, 0, 10, 10);
    auto hiddenFirst = group(stage, "ornaments"); // on top, but hidden: the visible one counts
    hiddenFirst->setVisible(false);
    addBox(*hiddenFirst, "Strawberry", 30, 0, 10, 10);
    addBox(stage, "solo", 40, 0, 10, 10);

    // A step matches at any depth below the one before it, so "flavor.Strawberry" finds the box
    // inside "menu" without naming it. The bare "Strawberry" gives 20 and not 10 because
    // "ornaments" was added after "flavor" and lies above it. A first step that is found but holds
    // no match for the next, as in "solo.anything", finds nothing.
    struct Case {
        const char* path;
        double x; // -1: none found
    } cases[] = {
        {"flavor.Strawberry", 10},  {"ornaments.Strawberry", 20}, {"flavor.menu.Strawberry", 10},
        {"Strawberry", 20},         {"flavor.nothing", -1},       {"solo.anything", -1},
        {"nothing.Strawberry", -1},
    };
    for (const Case& c : cases) {
        auto found = ScriptRunner::findVisible(stage, c.path);
        if (c.x < 0) {
            EXPECT_FALSE(found) << c.path;
        } else {
            ASSERT_TRUE(found) << c.path;
            EXPECT_DOUBLE_EQ(found->x(), c.x) << c.path;
        }
    }
    int presses = 0;
    // Index 0 is the only child of the visible "ornaments", the box at x 20.
    ornaments->getChildAt(0)->addEventListener(EventType::MOUSE_DOWN, [&](Event&) { ++presses; });
    // The first two taps run before the third fails the script. Exactly one press here shows that
    // the tap on flavor's box, centred at x 15, did not land on this one, centred at x 25.
    EXPECT_EQ(play("tap @ornaments.Strawberry\ntap @flavor.Strawberry\ntap @flavor.nothing\n"), 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(runner.failure(), "s.txt:3: no visible object named 'flavor.nothing'");
}

TEST_F(ScriptRunnerTest, AMissingNameFailsWithOneAndNamesTheLine) {
    EXPECT_EQ(play("wait 100\ntap @nada\nquit\n"), 1);
    EXPECT_EQ(runner.failure(), "s.txt:2: no visible object named 'nada'");
}

TEST_F(ScriptRunnerTest, WaitLetsExactlyThatMuchVirtualTimePass) {
    int frames = 0;
    host.stage().addEventListener(EventType::ENTER_FRAME, [&](Event&) { ++frames; });
    // 1000 ms make 30 frames, so a frame lasts a third of 100 ms. Both numbers must hold together:
    // a clock that cut each frame to 33 ms would stand at 990 after 30 frames.
    EXPECT_EQ(play("wait 1000\n"), 0);
    EXPECT_EQ(host.nowMs(), 1000u);
    EXPECT_EQ(frames, 30);
}

TEST_F(ScriptRunnerTest, UntilWaitsForTheEventAndTimesOutWithOne) {
    // This event cannot satisfy the until below: its name differs, and it comes at 500 ms, after
    // the limit of 300.
    host.time().setTimeout(500, [] { Trace::emit("scene", Value::object({{"name", "Praia"}})); });
    EXPECT_EQ(play("until scene Casa within 300\n"), 1);
    EXPECT_EQ(runner.failure(), "s.txt:1: until scene Casa: no such event within 300 ms");
    EXPECT_GE(host.nowMs(), 300u);
    // The limit is noticed on a frame, so the bound leaves room for about one frame of 33 ms past
    // 300.
    EXPECT_LT(host.nowMs(), 340u);
}

TEST_F(ScriptRunnerTest, AnUntilThatFailsShowsAHugeNameShort) {
    // The length is one of two sizes picked by lengthFor, so the byte count expected in the
    // message is taken from name.size() and not written out.
    std::string name(testsupport::lengthFor<size_t>(50u << 20, 5u << 20), 'x');
    EXPECT_EQ(play("until scene " + name + " within 10\n"), 1);
    // The name must be shortened in the message, with its full length given in its place.
    EXPECT_LT(runner.failure().size(), 200u);
    EXPECT_NE(runner.failure().find("(" + std::to_string(name.size()) + " bytes)"),
              std::string::npos);
}

TEST_F(ScriptRunnerTest, UntilMatchesKindAndNameAndSeesEventsOfTheCommandsBeforeIt) {
    // The third line of the script has to wait for this one: nothing before it takes 500 ms.
    host.time().setTimeout(500, [] { Trace::emit("scene", Value::object({{"name", "Praia"}})); });
    auto botao = addBox(host.stage(), "botao", 0, 0, 50, 50);
    botao->addEventListener(EventType::MOUSE_DOWN, [](Event&) {
        Trace::emit("window", Value::object({{"class", "MessageWindow"}}));
    });
    // The window event is raised during the tap, before the until begins.
    EXPECT_EQ(play("tap @botao\nuntil window within 0\nuntil scene Praia within 1000\n"
                   "until scene within 100\n"),
              1);
    EXPECT_GE(host.nowMs(), 500u);
    EXPECT_EQ(runner.failure(), "s.txt:4: until scene: no such event within 100 ms")
        << "an event satisfies one until only";
}

TEST_F(ScriptRunnerTest, BackKeyEndsTheRunWithZeroUnlessPrevented) {
    // An unprevented back key asks the host to quit with code 0. The until that follows could only
    // time out and give 1, so the 0 also shows that it did not decide the result.
    EXPECT_EQ(play("key back\nuntil never within 100\n"), 0);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(host.exitCode(), 0);
}

TEST_F(ScriptRunnerTest, APreventedBackKeyLetsTheScriptGoOn) {
    std::vector<uint32_t> downs, ups;
    host.stage().addEventListener(EventType::KEY_DOWN, [&](Event& e) {
        downs.push_back(static_cast<KeyboardEvent&>(e).keyCode);
        // Preventing the default on the key down is what keeps the host from quitting.
        e.preventDefault();
    });
    host.stage().addEventListener(EventType::KEY_UP, [&](Event& e) {
        ups.push_back(static_cast<KeyboardEvent&>(e).keyCode);
    });
    EXPECT_EQ(play("key back\nkey menu\nkey 65\nwait 100\n"), 0);
    EXPECT_EQ(downs, (std::vector<uint32_t>{Keyboard::BACK, Keyboard::MENU, 65}));
    // Key up still follows for each key, in the same order, although the key down was prevented.
    EXPECT_EQ(ups, downs);
    EXPECT_GE(host.nowMs(), 100u) << "the script went on after the back key";
}

TEST_F(ScriptRunnerTest, TypeSendsItsTextToTheStageAndKeysFollowInOrder) {
    // Text and keys go into one list so that their order relative to each other is checked too.
    std::vector<std::string> got;
    host.stage().addEventListener(platform::EventType::TEXT_INPUT, [&](platform::Event& e) {
        got.push_back(static_cast<platform::TextEvent&>(e).text);
    });
    host.stage().addEventListener(platform::EventType::KEY_DOWN, [&](platform::Event& e) {
        got.push_back("key " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode));
    });
    EXPECT_EQ(play("type ana maria\nkey backspace\ntype ção\nkey enter\n"), 0);
    // A type command arrives as a single text event, blanks and accented letters included, and
    // raises no key down of its own; the named keys arrive as codes 8 and 13.
    EXPECT_EQ(got, (std::vector<std::string>{"ana maria", "key 8", "ção", "key 13"}));
}

TEST_F(ScriptRunnerTest, DragPressesMovesPerFrameAndReleasesAtTheEnd) {
    // The box is as large as the stage, so the press, each move and the release all hit it.
    auto area = addBox(host.stage(), "area", 0, 0, 1088, 680);
    std::vector<std::string> events;
    std::vector<Point> moves;
    area->addEventListener(EventType::MOUSE_DOWN, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        events.push_back("down " + std::to_string(int(m.stageX)) + "," +
                         std::to_string(int(m.stageY)));
    });
    area->addEventListener(EventType::MOUSE_MOVE, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        moves.push_back({m.stageX, m.stageY});
    });
    area->addEventListener(EventType::MOUSE_UP, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        events.push_back("up " + std::to_string(int(m.stageX)) + "," +
                         std::to_string(int(m.stageY)));
    });
    EXPECT_EQ(play("drag 100 100 400 250 500\n"), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,100", "up 400,250"}));
    EXPECT_EQ(host.time().frame(), 15u) << "500 ms is 15 frames";
    // A lower bound only, so that a further move, such as one sent with the press, does not break
    // the test.
    ASSERT_GE(moves.size(), 15u);
    EXPECT_EQ(moves.back(), (Point{400, 250}));
    // Counting from the end avoids depending on such extra moves: the last entry is step 15, so
    // the eighth from the end is step 8, at 100 + 300 * 8 / 15 = 260.
    EXPECT_NEAR(moves[moves.size() - 8].x, 100 + 300.0 * 8 / 15, 1e-9);
}

TEST_F(ScriptRunnerTest, BackgroundAndForegroundReachTheStage) {
    std::vector<std::string> seen;
    host.stage().addEventListener(EventType::ACTIVATE, [&](Event& e) { seen.push_back(e.type()); });
    host.stage().addEventListener(EventType::DEACTIVATE,
                                  [&](Event& e) { seen.push_back(e.type()); });
    EXPECT_EQ(play("background\nbackground\nforeground\n"), 0);
    // The second background changes nothing and raises no event, so there are two entries and not
    // three.
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(ScriptRunnerTest, AnErrorRaisedByAListenerIsTracedAndTheScriptGoesOn) {
    std::ostringstream out;
    trace.openStream(&out);
    auto botao = addBox(host.stage(), "botao", 0, 0, 50, 50);
    botao->addEventListener(EventType::MOUSE_DOWN,
                            [](Event&) { throw IllegalOperationError("quebrou"); });
    // The exception must not escape from play() nor fail the step: the run still ends with 0.
    EXPECT_EQ(play("tap @botao\nwait 100\n"), 0);
    EXPECT_NE(out.str().find(R"("ev":"error","message":"quebrou")"), std::string::npos)
        << out.str();
}

TEST_F(ScriptRunnerTest, DumpWritesTheHooksAndTheVisibleNamedObjects) {
    auto painel = addBox(host.stage(), "painel", 10, 20, 200, 100);
    painel->setClassName("PainelJanela");
    addBox(*painel, "fechar", 150, 10, 40, 40);
    addBox(*painel, "", 0, 0, 5, 5); // unnamed: left out
    addBox(host.stage(), "escondido", 0, 0, 5, 5)->setVisible(false);
    // The first hook supplies "state". The second is null, and "playerData" is then none.
    runner.setDumpHooks({[] { return Value::object({{"class", "MapState"}}); }, nullptr});

    testsupport::TempFolder folder("dump");
    std::string path = (folder / "dump.json").string();
    EXPECT_EQ(play("dump " + path + "\n"), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Value dump = Value::parseJson(text.str());
    EXPECT_EQ(dump["state"]["class"].asText(), "MapState");
    EXPECT_TRUE(dump["playerData"].isNone());
    Value objects = dump["objects"];
    // Of the four boxes, the unnamed and the invisible one are left out. A parent comes before its
    // children.
    ASSERT_EQ(objects.size(), 2u) << text.str();
    EXPECT_EQ(objects.at(0)["name"].asText(), "painel");
    EXPECT_EQ(objects.at(0)["class"].asText(), "PainelJanela");
    EXPECT_EQ(objects.at(1)["name"].asText(), "fechar");
    // No class name was set on this box, so the dump gives the type's own name.
    EXPECT_EQ(objects.at(1)["class"].asText(), "Sprite");
    Value b = objects.at(1)["bounds"];
    // Bounds are in stage coordinates, so the parent's position is added: 10 + 150 = 160 and 20 +
    // 10 = 30.
    EXPECT_DOUBLE_EQ(b["x"].asNumber(), 160);
    EXPECT_DOUBLE_EQ(b["y"].asNumber(), 30);
    EXPECT_DOUBLE_EQ(b["width"].asNumber(), 40);
    EXPECT_DOUBLE_EQ(b["height"].asNumber(), 40);
}

TEST_F(ScriptRunnerTest, ScreenshotWritesTheStageAtItsDesignSize) {
    host.stage().setColor(0x102030);
    addBox(host.stage(), "caixa", 100, 100, 50, 50, 0xFF0000);
    testsupport::TempFolder folder("screenshot");
    std::string path = (folder / "screenshot.png").string();
    EXPECT_EQ(play("screenshot " + path + "\n"), 0);
    auto picture = BitmapData::loadPng(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1088);
    EXPECT_EQ(picture->height(), 680);
    // Colours are set as RGB but read back as ARGB, so an opaque pixel has FF in front. The point
    // (10, 10) lies outside the box and shows the stage colour.
    EXPECT_EQ(picture->getPixel32(10, 10), 0xFF102030u);
    // The box covers 100 to 150 on both axes, so this is its centre.
    EXPECT_EQ(picture->getPixel32(125, 125), 0xFFFF0000u);
}

TEST_F(ScriptRunnerTest, AScreenshotThatCannotBeWrittenFailsTheStep) {
    // The folder does not exist, so the file cannot be created.
    EXPECT_EQ(play("screenshot /nonexistent/dir/a.png\n"), 1);
    EXPECT_NE(runner.failure().find("s.txt:1: screenshot: cannot write"), std::string::npos)
        << runner.failure();
}

} // namespace
