// Loading libraries on the frame loop (progress, completion on a later tick, failures),
// the two class-space rules, and a loader fed thousands of mutated files; the parse a few
// classes at a time, which must read every text as the whole parse does.
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/display/Clip.h"
#include "platform/library/ClassSpace.h"
#include "platform/library/LibraryLoader.h"
#include "platform/time/Time.h"
#include "platform/time/VirtualClock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test its own clock, timers and temporary folder, so that loading advances only when
// the test calls tick and does not depend on the speed of the machine.
struct FrameLoop : ::testing::Test {
    // Not owned: the clock belongs to time once SetUp has moved it there, and this pointer is
    // valid only as long as time holds it.
    VirtualClock* clock = nullptr;
    std::unique_ptr<Time> time;
    testsupport::TempFolder folder{"loader"};
    // Initialised from folder, so it has to be declared after it.
    fs::path dir = folder.path();

    // The plain pointer is taken before the move, because the unique_ptr is null afterwards.
    void SetUp() override {
        auto c = std::make_unique<VirtualClock>();
        clock = c.get();
        time = std::make_unique<Time>(std::move(c));
        Time::install(time.get());
    }
    // Uninstalls the time before the fixture's members are destroyed, so the global access to it
    // does not keep a pointer to a dead object.
    void TearDown() override { Time::install(nullptr); }
    // The clock moves first and the timers run second: work scheduled for the next frame is due
    // only once the time has reached it.
    void tick() {
        clock->advanceFrames(1);
        time->timers().runDue(time->nowMs());
    }
    // Written in binary so the file has exactly the bytes of the text on every platform. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is returned to a loader.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

// Makes a library of equal shape classes named Dot0, Dot1 and so on. Its size grows almost
// linearly with the count, which lets the tests choose a file much larger than a slice.
std::string bigLibrary(int classes) {
    std::string s = R"({"library": "assets/big", "classes": {)";
    for (int i = 0; i < classes; ++i) {
        if (i) s += ",";
        s +=
            "\"Dot" + std::to_string(i) +
            R"(": {"type": "shape", "graphics": [{"circle": [0, 0, 10], "fill": "0xFF8800", "stroke": {"width": 2, "color": "0x000000"}}]})";
    }
    return s + "}}";
}

} // namespace

TEST_F(FrameLoop, LoadsInSlicesAndCompletesOnALaterTick) {
    std::string path = write("big.json", bigLibrary(6000));
    uint64_t size = fs::file_size(path);
    // The premise of the test: a file of no more than a slice or two could be finished too soon to
    // show any slicing.
    ASSERT_GT(size, 2 * LibraryLoader::SLICE);
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    AssetLibraryPtr loaded;
    // The callbacks write to locals held by reference. The loader is declared after them and is
    // therefore released first.
    auto loader =
        LibraryLoader::create(path, {[&](uint64_t l, uint64_t t) { progress.emplace_back(l, t); },
                                     [&](AssetLibraryPtr lib) { loaded = lib; },
                                     [&](const std::string& m) { FAIL() << m; }});
    loader->start();
    EXPECT_EQ(loader->state(), LibraryLoader::State::Loading);
    EXPECT_TRUE(progress.empty()); // nothing happens inside start()
    int ticks = 0;
    // The limit of 100 ticks ends the loop if the loader never completes, and the assertion after
    // it then reports the failure.
    while (!loaded && ticks < 100) {
        tick();
        ticks++;
    }
    ASSERT_TRUE(loaded);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(loaded->classNames().size(), 6000u);
    ASSERT_GE(progress.size(), 3u);
    // Strictly greater: a report that repeats the last count, or goes back, fails here.
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].first, progress[i - 1].first);
    EXPECT_EQ(progress.back(), std::make_pair(size, size));
    EXPECT_EQ(loader->bytesLoaded(), size);
}

// Each fault arises at a different stage: opening the file, reading the JSON, and checking a
// class. All of them must come out through the same error callback.
TEST_F(FrameLoop, FailuresAreReportedNotThrown) {
    struct Case {
        const char* name;
        std::string path;
        const char* expected;
    };
    // Building the table also writes the files, so they are on disk before the first loader
    // starts.
    const Case cases[] = {
        {"missing file", (dir / "nowhere.json").string(), "cannot read asset library"},
        {"broken JSON", write("broken.json", "{\"library\": "), "not valid JSON"},
        {"bad class",
         write("bad.json", R"({"library": "x", "classes": {"A": {"type": "clip", "frames": 0}}})"),
         "$.classes.A.frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The progress callback is left empty, and completion counts as a failure of the test. The
        // message is kept for the checks after the ticks.
        auto loader = LibraryLoader::create(
            c.path, {nullptr, [&](AssetLibraryPtr) { ADD_FAILURE() << c.name; },
                     [&](const std::string& m) { error = m; }});
        // Even a file that does not exist must not throw here; the fault is expected through the
        // callback within the five ticks that follow.
        EXPECT_NO_THROW(loader->start());
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_EQ(loader->state(), LibraryLoader::State::Failed) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // The message carries the full path as well as the cause, so a fault can be traced to its
        // file.
        EXPECT_NE(error.find(c.path), std::string::npos) << c.name << ": " << error;
    }
}

// The name of the first child tells which definition was used, since the classes called Hat and
// Foam are otherwise plain sprites.
TEST(ClassSpaces, SharedSpaceKeepsTheFirstDefinition) {
    auto first = AssetLibrary::fromText("a.json", R"({"library": "assets/a", "classes": {
        "Hat": {"type": "sprite", "children": [{"name": "fromA", "define": {"type": "sprite"}}]},
        "Window": {"type": "sprite", "children": [{"name": "hat", "class": "Hat"}]}}})",
                                        ".");
    auto second = AssetLibrary::fromText("b.json", R"({"library": "assets/b", "classes": {
        "Hat": {"type": "sprite", "children": [{"name": "fromB", "define": {"type": "sprite"}}]},
        "Foam": {"type": "sprite", "children": [{"name": "fromB", "define": {"type": "sprite"}}]}}})",
                                         ".");
    auto shared = std::make_shared<ClassSpace>();
    // The program's own class is registered before any library and is never replaced.
    shared->registerClass("Foam", [] {
        auto s = std::make_shared<Sprite>();
        s->addChild(std::make_shared<Sprite>())->setName("fromProgram");
        return s;
    });
    // The order decides the result: both libraries define Hat, and the one added first keeps the
    // name.
    shared->addLibrary(first);
    shared->addLibrary(second);
    // Returns "none" when the class is unknown or is not a container. The class must have at least
    // one child, because the first is read without a check.
    auto childName = [&](const std::string& cls) {
        auto c = std::dynamic_pointer_cast<Container>(shared->create(cls));
        return c ? c->getChildAt(0)->name() : std::string("none");
    };
    EXPECT_EQ(childName("Hat"), "fromA");
    EXPECT_EQ(childName("Foam"), "fromProgram");
    EXPECT_EQ(shared->libraryOf("Hat"), first);
    // No library is named for Foam, even though the second one defines it, because the program's
    // class holds that name.
    EXPECT_EQ(shared->libraryOf("Foam"), nullptr);
    // The maker returned a plain sprite; the space still reports the name it was registered under
    // as the class name.
    EXPECT_EQ(shared->create("Foam")->className(), "Foam");
    EXPECT_EQ(shared->create("Nothing"), nullptr);
}

// Bath places Bubble, which its own library lacks. Creating it through a space whose parent is the
// program's space must find the class there.
TEST(ClassSpaces, OwnSpacePerLibrarySeesProgramClasses) {
    auto program = std::make_shared<ClassSpace>();
    program->registerClass("Bubble", [] { return std::make_shared<Sprite>(); });
    auto lib = AssetLibrary::fromText("c.json", R"({"library": "assets/c", "classes": {
        "Bath": {"type": "sprite", "children": [{"name": "bubble", "class": "Bubble"}]}}})",
                                      ".");
    auto own = std::make_shared<ClassSpace>(program);
    own->addLibrary(lib);
    auto bath = std::dynamic_pointer_cast<Container>(own->create("Bath"));
    ASSERT_TRUE(bath);
    EXPECT_TRUE(bath->getChildByName("bubble"));
    EXPECT_TRUE(own->hasClass("Bubble"));
    // Lookup goes from the library's space to its parent and not back, so classes of one library
    // do not show up in the program's space.
    EXPECT_FALSE(program->hasClass("Bath"));
}

TEST(ClassSpaces, ClassesThatPlaceThemselvesAreFaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"direct",
         R"({"library": "x", "classes": {"A": {"type": "sprite", "children": [{"class": "A"}]}}})"},
        {"through another",
         R"({"library": "x", "classes": {"A": {"type": "sprite", "children": [{"class": "B"}]},
                                                           "B": {"type": "clip", "children": [{"class": "A"}]}}})"},
        {"button state",
         R"({"library": "x", "classes": {"A": {"type": "button", "up": {"class": "A"}}}})"},
    };
    for (const Case& c : cases) {
        // Reading a cyclic library succeeds; the cycle is found only when an object is made. This
        // call stands outside the try, so a fault thrown while reading would fail the test.
        auto lib = AssetLibrary::fromText("cycle.json", c.text, ".");
        try {
            lib->create("A");
            ADD_FAILURE() << c.name;
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find("places itself"), std::string::npos) << e.what();
        }
    }
    // A clip that shows itself on a later frame is fine: each frame entered makes one more.
    auto lib = AssetLibrary::fromText("nest.json", R"({"library": "x", "classes": {
        "Russian": {"type": "clip", "frames": 2, "children": [{"name": "inner", "class": "Russian", "frames": [2, 2]}]}}})",
                                      ".");
    // Creation ends because frame 1 has no inner child. Going to frame 2 makes one more Russian,
    // which stands on its own frame 1 and so makes no further one.
    auto doll = std::dynamic_pointer_cast<Clip>(lib->create("Russian"));
    doll->gotoAndStop(2);
    EXPECT_TRUE(doll->getChildByName("inner"));
}

namespace {

// Mutations of a valid library: cut it short, flip bytes, swap numbers for huge or
// negative ones, change types, and point references at missing or cyclic classes.
std::string mutate(const std::string& base, Random& rng) {
    std::string s = base;
    // nextInt excludes its bound, so kind runs from 0 to 6 and the default branch below is kind 6.
    int kind = static_cast<int>(rng.nextInt(7));
    size_t at = s.empty() ? 0 : rng.nextInt(uint32_t(s.size()));
    switch (kind) {
    case 0:
        // Keeps the bytes before the offset; an offset of 0 leaves an empty text.
        return s.substr(0, at);
    case 1:
        s[at] = static_cast<char>(rng.nextInt(256));
        return s;
    case 2: {
        static const char* numbers[] = {"1e308", "-1e308", "99999999999999999999", "-7", "0", "1.5",
                                        "NaN",   "1e-320"};
        // Takes the next run of digits and dots wherever it stands, so digits inside a colour or a
        // name such as cor1 are hit as well as real numbers. For example, "x": 5 may become "x":
        // 1e308, and 1.1 is replaced as a whole.
        size_t p = s.find_first_of("0123456789", at);
        if (p == std::string::npos) return s;
        size_t e = s.find_first_not_of("0123456789.", p);
        return s.substr(0, p) + numbers[rng.nextInt(8)] +
               s.substr(e == std::string::npos ? s.size() : e);
    }
    case 3: {
        static const char* values[] = {
            "null", "true", "[]", "{}", "\"x\"", "[1,2,3]", "{\"type\": \"clip\"}"};
        // Replaces what lies between a colon and the next comma or closing brace. A plain value
        // such as "x": 5 is swapped neatly, while a list is cut at its first comma, which usually
        // leaves broken JSON.
        size_t p = s.find(':', at);
        if (p == std::string::npos) return s;
        size_t e = s.find_first_of(",}", p);
        if (e == std::string::npos) return s;
        return s.substr(0, p + 1) + values[rng.nextInt(7)] + s.substr(e);
    }
    case 4: {
        // Looks for a reference from the offset on and then once more from the start, so an offset
        // behind the last reference still changes one.
        size_t p = s.find("\"class\": \"", at);
        if (p == std::string::npos) p = s.find("\"class\": \"");
        if (p == std::string::npos) return s;
        size_t q = p + 10, e = s.find('"', q);
        // Missing is defined nowhere, and the others can close a cycle: turning the class of cor1
        // inside Spot into Spot makes it place itself.
        static const char* targets[] = {"Missing", "Scene", "Spot", "Dot", ""};
        return s.substr(0, q) + targets[rng.nextInt(5)] + s.substr(e);
    }
    case 5:
        // Repeats up to 200 bytes in place. With an offset of 300 in a long text, bytes 300 to 499
        // appear twice in a row.
        return s.substr(0, at) + s.substr(at, std::min<size_t>(200, s.size() - at)) + s.substr(at);
    default: {
        // Removes the bytes from b up to, but not including, e. The added one lets the cut reach
        // the very end of the text; equal values remove nothing.
        size_t b = rng.nextInt(uint32_t(s.size() + 1)), e = rng.nextInt(uint32_t(s.size() + 1));
        if (b > e) std::swap(b, e);
        return s.substr(0, b) + s.substr(e);
    }
    }
}

} // namespace

TEST(LibraryRobustness, MutatedFilesFailCleanlyAndQuickly) {
    const std::string base = R"({"library": "assets/m", "classes": {
      "Dot": {"type": "shape", "graphics": [{"circle": [0, 0, 10], "fill": "0xFF8800"}, {"path": "M0 0 L 10 10 Q 20 0 30 10 Z", "stroke": {"width": 2, "color": "0x000000"}}]},
      "Spot": {"type": "clip", "frames": 12, "labels": {"idle": 1, "overIn": 2}, "actions": [{"frame": 1, "do": "stop"}, {"frame": 5, "do": "notice", "notice": "n"}],
               "children": [{"name": "cor1", "class": "Dot", "x": 5, "frames": [1, 12], "keyframes": [{"frame": 1, "x": 0, "tween": true}, {"frame": 12, "x": 100}]},
                            {"name": "label", "define": {"type": "text", "text": "Olá", "size": 20, "width": 80}}]},
      "Button": {"type": "button", "up": {"class": "Spot"}, "over": {"class": "Dot", "scale": 1.1}},
      "Scene": {"type": "sprite", "graphics": [{"rect": [0, 0, 100, 50], "fill": {"stops": [[0, "0xFF0000"], [255, "0x00FF00"]], "box": [0, 0, 100, 50]}}],
                "children": [{"name": "spot", "class": "Spot"}, {"name": "b", "class": "Button"}, {"name": "m", "define": {"type": "shape", "graphics": [{"rect": [0,0,1,1], "fill": "0"}]}}]}
    }})";
    // A fixed seed gives the same mutations on every run, so a failure can be repeated.
    Random rng(20261223);
    int parsed = 0, refused = 0;
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5000; ++i) {
        std::string text = mutate(base, rng);
        // About one text in three is mutated twice, which reaches combinations that a single
        // change cannot make.
        if (rng.nextInt(3) == 0) text = mutate(text, rng);
        try {
            auto lib = AssetLibrary::fromText("m.json", text, ".");
            parsed++;
            // Missing classes and cycles come to light only when objects are made, so each class
            // of a text that parsed is also built.
            for (const auto& name : lib->classNames()) {
                try {
                    auto o = lib->create(name);
                    if (auto clip = std::dynamic_pointer_cast<Clip>(o)) {
                        // Entering a frame may create children. The limit of 20 keeps a clip whose
                        // frame count was mutated into a huge number from taking up the whole
                        // test.
                        for (int f = 1; f <= std::min(clip->totalFrames(), 20); ++f)
                            clip->gotoAndStop(f);
                    }
                    if (o) (void)o->getBounds(o.get());
                } catch (const Error&) {
                    // A reference to a missing class or a cycle: a clear error, not a crash.
                }
            }
        } catch (const Error&) {
            // Counts only texts that the parser refused. Faults in creating objects are caught
            // inside the loop, so a text is never counted both as parsed and as refused.
            refused++;
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Holds when each text was either parsed or refused with an Error; an exception of another
    // type would leave the loop and fail the test.
    EXPECT_EQ(parsed + refused, 5000);
    EXPECT_GT(refused, 1000); // most mutations break the file
    EXPECT_GT(parsed, 100);   // and some survive to be built
    EXPECT_LT(seconds, 60.0);
}

namespace {

// What a parse gave, as far as a difference in the text read would show: the fault's
// message, or the key, the classes in order and the outline of each.
std::string outcome(const std::function<ParsedLibrary()>& parse) {
    // The parse runs inside the try, so a fault becomes text too and can be compared like a
    // result.
    try {
        ParsedLibrary lib = parse();
        std::string out = "key " + lib.key + "\n";
        for (const std::string& name : lib.order) {
            // at() throws std::out_of_range if order names a class missing from the map. The
            // handler below does not catch that, so such a mismatch fails the test instead of
            // passing for a parse fault.
            const ClassDef& def = *lib.classes.at(name);
            out += name + " kind " + std::to_string(int(def.kind)) + " frames " +
                   std::to_string(def.frames) + " graphics " + std::to_string(def.graphics.size()) +
                   " labels " + std::to_string(def.labels.size()) + " text " + def.text +
                   " children";
            for (const ChildDef& child : def.children)
                out += " " + child.name + "/" + child.className + "@" + std::to_string(child.x);
            out += "\n";
        }
        return out;
    } catch (const Error& e) {
        return std::string("fault ") + e.what();
    }
}

// Reads the text through repeated steps of the given number of bytes and returns the same kind of
// outline as a whole parse. Steps are counted from 1 because the step that finishes ends the loop
// without entering its body: three classes at a byte a step give false, false, true, and n is 3.
std::string inPieces(const std::string& text, size_t bytes, int* steps = nullptr) {
    return outcome([&] {
        LibraryParse parse("m.json", text);
        int n = 1;
        while (!parse.step(bytes))
            ++n;
        // Reached only after the last step succeeded. A fault thrown earlier skips it and leaves
        // the caller's 0 in place, which the cases below expect for faulty texts.
        if (steps) *steps = n;
        return parse.take();
    });
}

// The reference for the comparisons: the ordinary parser given the whole text at once.
std::string whole(const std::string& text) {
    return outcome([&] { return parseLibrary("m.json", text); });
}

} // namespace

TEST(LibraryParse, AClassAStepReadsAsTheWholeTextDoes) {
    struct Case {
        const char* name;
        std::string text;
        int steps; // with a byte a step: one class a step; 0 for a fault
    };
    // Several texts hold braces, brackets, commas or escaped quotes inside strings, where they
    // must not be taken for the end of a class. A count of 1 for a text with several classes shows
    // that it was not read class by class.
    const Case cases[] = {
        {"three classes",
         R"({"library": "a", "classes": {"B": {"type": "sprite"}, "A": {"type": "clip", "frames": 2}, "C": {"type": "text", "text": "x, {y}"}}})",
         3},
        {"a name twice: read whole, its first place, its last definition",
         R"({"comment": "c", "classes": {"A": {"type": "sprite"}, "B": {"type": "sprite"}, "A": {"type": "clip", "frames": 3}}, "library": "b"})",
         1},
        {"escapes in names and texts",
         "{\"library\": \"e\", \"classes\": {\"A\\u00e9\\\"\": {\"type\": \"text\", \"text\": "
         "\"\\\"}]\\\\\"}}}\n",
         1},
        {"no class", R"( { "library" : "n" , "classes" : { } } )", 1},
        {"another member", R"({"library": "o", "other": 1, "classes": {}})", 0},
        {"a later class broken: the whole text's fault",
         R"({"library": "x", "classes": {"A": {"type": "blob"}, "B": {"type": ]}})", 0},
        {"a name empty", R"({"library": "x", "classes": {"": {"type": "sprite"}}})", 0},
        {"text after the end", R"({"library": "x", "classes": {}} x)", 0},
        {"a mark before the text", "\xEF\xBB\xBF{\"library\": \"m\", \"classes\": {}}", 1},
        {"the key not a text", R"({"library": 1, "classes": {}})", 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a fault leaves 0 and not the count of the case before.
        int steps = 0;
        EXPECT_EQ(inPieces(c.text, 1, &steps), whole(c.text)) << c.name;
        EXPECT_EQ(steps, c.steps) << c.name;
        // 1 << 20 is 1048576 bytes, more than any of these texts, so the byte limit does not force
        // a second step.
        EXPECT_EQ(inPieces(c.text, 1 << 20), whole(c.text)) << c.name;
    }
}

TEST(LibraryParse, MutatedFilesReadInPiecesAsWhole) {
    // The label's text contains braces and brackets on purpose: a mutation near its quotes changes
    // which of them belong to the structure.
    const std::string base = R"({"library": "assets/m", "classes": {
      "Dot": {"type": "shape", "graphics": [{"circle": [0, 0, 10], "fill": "0xFF8800"}]},
      "Spot": {"type": "clip", "frames": 12, "labels": {"idle": 1}, "children": [{"name": "cor1", "class": "Dot", "x": 5},
               {"name": "label", "define": {"type": "text", "text": "Olá, {}[]", "size": 20}}]},
      "Scene": {"type": "sprite", "children": [{"name": "spot", "class": "Spot"}, {"name": "m", "define": {"type": "shape"}}]}
    }})";
    Random rng(20270103);
    int same = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = mutate(base, rng);
        if (rng.nextInt(3) == 0) text = mutate(text, rng);
        // Whatever the whole parse says is right here, its fault message included. One byte a step
        // gives the finest pieces, and 200 bytes may join several classes in one.
        std::string expected = whole(text);
        EXPECT_EQ(inPieces(text, 1), expected) << text;
        EXPECT_EQ(inPieces(text, 200), expected) << text;
        // rfind with position 0 tests only the start of the outline, where "key " marks a parsed
        // library and "fault " a refused one. The result adds 1 or 0. Without enough survivors,
        // the test would compare little more than messages.
        same += expected.rfind("key ", 0) == 0;
    }
    EXPECT_GT(same, 100); // some mutations survive as libraries
}

TEST_F(FrameLoop, ALargeLibraryIsParsedASliceATick) {
    std::string path = write("big.json", bigLibrary(6000));
    uint64_t size = fs::file_size(path);
    // Whole classes are read until the slice is reached: a tick reads at most one more.
    const uint64_t classBytes = bigLibrary(2).size() - bigLibrary(1).size();
    // Runs the same file with three slice sizes; the limits below are all worked out from the
    // slice.
    for (uint64_t slice : {LibraryLoader::SLICE, LibraryLoader::PLAY_SLICE, uint64_t(20000)}) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        // -1 stands for not yet seen. The local counter hides the fixture's tick method, which is
        // why the loop calls it through this.
        int tick = 0, firstAt = -1, readAt = -1, loadedAt = -1;
        uint64_t last = 0, longest = 0, first = 0;
        AssetLibraryPtr loaded;
        auto loader = LibraryLoader::create(path,
                                            {[&](uint64_t l, uint64_t t) {
                                                 // Only the first report sets both values; the later
                                                 // ones leave them alone.
                                                 if (firstAt < 0) firstAt = tick, first = l;
                                                 if (l == t) readAt = tick;
                                                 // The jump is measured against the previous report,
                                                 // so last may be updated only after this line. The
                                                 // first jump is counted from 0.
                                                 longest = std::max(longest, l - last);
                                                 last = l;
                                             },
                                             [&](AssetLibraryPtr lib) {
                                                 loaded = lib;
                                                 loadedAt = tick;
                                             },
                                             [&](const std::string& m) { FAIL() << m; }},
                                            slice);
        loader->start();
        while (!loaded && tick < 400) {
            // Counted before the tick runs, so a callback inside the first tick records 1.
            ++tick;
            this->tick();
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->classNames().size(), 6000u);
        EXPECT_EQ(loaded->classNames().front(), "Dot0");
        // About a slice of class text a tick, the progress following it.
        EXPECT_GE(loadedAt - firstAt, int(size / slice) - 1);
        // A step may overshoot the slice by the class it finishes. classBytes is measured on an
        // entry with a one-digit index; Dot5999 is three bytes longer, which the margin of 64 also
        // covers.
        EXPECT_LE(longest, slice + classBytes + 64); // the last slice reaches the text's end
        // The lower limit matters as well: a loader that read only tiny pieces would pass the
        // upper one.
        EXPECT_GT(longest, slice / 2);
        // The tick that reads and cuts the text parses that much less.
        uint64_t cut = size / LibraryLoader::CUT_SHARE;
        // Both numbers are unsigned, so the comparison keeps slice - cut from wrapping round to a
        // huge limit when cutting costs more than a slice. In that case the full slice is the
        // limit.
        EXPECT_LE(first, (slice > cut ? slice - cut : slice) + classBytes + 64);
        // readAt keeps the last tick that reported all bytes. It must be the tick of completion,
        // so the progress never shows a finished load while classes are still waiting to be
        // parsed.
        EXPECT_EQ(readAt, loadedAt) << "all of it only once parsed";
    }
}
