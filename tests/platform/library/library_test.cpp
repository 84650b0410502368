// Asset libraries: strict parsing with the JSON path of each fault, and objects made from
// classes, independent of each other, with children, frames, labels and actions.
#include "platform/Errors.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/TextField.h"
#include "platform/library/AssetLibrary.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Spot places Dot, and Holder and btnPlay place Bar, so the sample covers references inside one
// library as well as a child defined in place. The checks below lean on its numbers: Dot is a
// circle of radius 10 about the origin, so its bounds run from -10 to 10, and glow exists only on
// frames 2 to 7.
const char* SAMPLE = R"({
  "library": "assets/sample",
  "classes": {
    "Dot": {"type": "shape", "graphics": [{"circle": [0, 0, 10], "fill": "0xFF8800"}]},
    "Bar": {"type": "sprite", "graphics": [{"roundRect": [0, 0, 100, 20, 10], "fill": {"stops": [[0, "0xFF0000"], [255, "0x00FF00", 0.5]], "box": [0, 0, 100, 20]}, "stroke": {"width": 2, "color": "0x000000"}}]},
    "Spot": {"type": "clip", "frames": 12, "labels": {"idle": 1, "overIn": 2, "overHold": 6, "overOut": 8},
             "actions": [{"frame": 1, "do": "stop"}, {"frame": 5, "do": "notice", "notice": "PlaySound.bird1"}],
             "children": [
               {"name": "cor1", "class": "Dot", "x": 5, "y": 6, "tint": "0x00FF00"},
               {"name": "glow", "class": "Dot", "frames": [2, 7], "keyframes": [{"frame": 2, "alpha": 0, "tween": true}, {"frame": 7, "alpha": 1}]},
               {"name": "label", "define": {"type": "text", "text": "Olá", "size": 20, "align": "center", "width": 80}}
             ]},
    "btnPlay": {"type": "button", "up": {"class": "Bar"}, "over": {"class": "Bar", "scale": 1.1}},
    "Holder": {"type": "container", "children": [{"name": "bar", "class": "Bar", "x": -300}]}
  }
})";

} // namespace

// Builds two objects from each of several classes and changes one of the pair, then reads the
// other: a change that leaked into the class or its sibling would show there.
TEST(AssetLibrary, CreatesIndependentObjects) {
    auto lib = AssetLibrary::fromText("sample.json", SAMPLE, ".");
    EXPECT_EQ(lib->key(), "assets/sample");
    // The cast gives null when the class is built as anything but a clip, so the assertion below
    // checks the type as well as the object.
    auto a = std::dynamic_pointer_cast<Clip>(lib->create("Spot"));
    auto b = std::dynamic_pointer_cast<Clip>(lib->create("Spot"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->className(), "Spot");
    EXPECT_EQ(a->totalFrames(), 12);
    EXPECT_FALSE(a->isPlaying()); // the stop action of frame 1
    auto cor = a->getChildByName("cor1");
    ASSERT_TRUE(cor);
    EXPECT_EQ(cor->x(), 5);
    // The tint of the placed child arrives as its colour transform; Dot itself keeps its own fill.
    EXPECT_EQ(cor->colorTransform().color(), 0x00FF00u);
    cor->setX(50);
    EXPECT_EQ(b->getChildByName("cor1")->x(), 5); // independent
    // The frame range of glow is [2, 7] and the clip stands on frame 1, so the child must not be
    // there yet.
    EXPECT_FALSE(a->getChildByName("glow"));
    // The label overIn is frame 2, where glow begins and where its first keyframe sets alpha 0.
    // The tween towards alpha 1 at frame 7 has not moved yet, so the value can be compared
    // exactly.
    a->gotoAndStop("overIn");
    ASSERT_TRUE(a->getChildByName("glow"));
    EXPECT_DOUBLE_EQ(a->getChildByName("glow")->alpha(), 0);
    auto label = std::dynamic_pointer_cast<TextField>(a->getChildByName("label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Olá");
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleButton>(lib->create("btnPlay")));
    auto holder = std::dynamic_pointer_cast<Container>(lib->create("Holder"));
    EXPECT_EQ(holder->getChildByName("bar")->x(), -300);
    // A name asked for directly and not found gives null. A missing class that another class
    // places is an ArgumentError instead, as the next test shows.
    EXPECT_EQ(lib->create("Missing"), nullptr);
    // Objects of one class share their figures until one of them draws more.
    auto dotA = std::dynamic_pointer_cast<Shape>(lib->create("Dot"));
    auto dotB = std::dynamic_pointer_cast<Shape>(lib->create("Dot"));
    // Bounds are taken in the object's own coordinates, so position and parent play no part in the
    // comparison.
    Rect before = dotB->getBounds(dotB.get());
    dotA->graphics().beginFill(0x0000FF);
    dotA->graphics().drawRect(0, 0, 200, 200);
    EXPECT_NEAR(dotA->getBounds(dotA.get()).width, 210,
                1e-6); // the dot from -10 and the square to 200
    EXPECT_EQ(dotB->getBounds(dotB.get()), before);
    // Clearing goes the other way from drawing: dotB becomes empty, while a Dot created afterwards
    // must still have the figure of the class.
    dotB->graphics().clear();
    EXPECT_TRUE(dotB->getBounds(dotB.get()).isEmpty());
    EXPECT_FALSE(std::dynamic_pointer_cast<Shape>(lib->create("Dot"))->graphics().isEmpty());
}

// Win places Star, which only the other library defines, so the child can be made only through the
// resolver handed to create.
TEST(AssetLibrary, ReferencesResolveAcrossLibraries) {
    auto art = AssetLibrary::fromText(
        "art.json",
        R"({"library": "assets/art", "classes": {"Star": {"type": "shape", "graphics": [{"polygon": [[0,0],[10,0],[5,8]], "fill": "0xFFD700"}]}}})",
        ".");
    auto screens = AssetLibrary::fromText(
        "screens.json",
        R"({"library": "assets/screens", "classes": {"Win": {"type": "sprite", "children": [{"name": "star", "class": "Star"}]}}})",
        ".");
    // Tries the library of the screens first and the art second; null from both means that the
    // class is unknown. It holds references to both libraries, which must therefore outlive it.
    auto resolver = [&](const std::string& n) -> DisplayObjectPtr {
        if (auto o = screens->create(n)) return o;
        return art->create(n);
    };
    auto win = std::dynamic_pointer_cast<Container>(screens->create("Win", resolver));
    ASSERT_TRUE(win);
    EXPECT_TRUE(std::dynamic_pointer_cast<Shape>(win->getChildByName("star")));
    // Without the other library, the missing class is named with its user.
    try {
        // With no resolver, Star is looked for without the art library and cannot be found, so the
        // whole creation of Win fails rather than leaving the child out.
        screens->create("Win");
        FAIL() << "expected an error";
    } catch (const ArgumentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("Star"), std::string::npos);
        EXPECT_NE(m.find("Win"), std::string::npos);
    }
}

// In the paths, $ is the root of the text, a dot leads to a member and brackets hold an index
// counted from zero. Frames count from one, so a label on frame 4 of a 3-frame clip is outside it.
TEST(AssetLibrary, FaultsNameFileAndJsonPath) {
    struct Case {
        const char* text;
        const char* expected; // a part of the message
    };
    const Case cases[] = {
        {"{", "bad.json: not valid JSON"},
        {R"({"classes": {}})", "$: missing member \"library\""},
        {R"({"library": "x", "classes": {"A": {"type": "blob"}}})",
         "$.classes.A.type: unknown type \"blob\""},
        {R"({"library": "x", "classes": {"A": {"type": "clip", "frames": 3, "labels": {"end": 4}}}})",
         "$.classes.A.labels.end: frame outside the clip"},
        {R"({"library": "x", "classes": {"A": {"type": "clip", "children": [{"name": "c"}]}}})",
         "$.classes.A.children[0]: a child needs \"class\" or \"define\""},
        {R"({"library": "x", "classes": {"A": {"type": "clip", "frames": 2, "children": [{"class": "B", "frames": [1, 5]}]}}})",
         "$.classes.A.children[0].frames: frame outside the clip"},
        {R"({"library": "x", "classes": {"A": {"type": "sprite", "children": [{"class": "B", "keyframes": [{"frame": 2, "alpha": 0}]}]}}})",
         "$.classes.A.children[0].keyframes: only the children of a clip have keyframes"},
        {R"({"library": "x", "classes": {"A": {"type": "shape", "graphics": [{"rect": [0, 0, 1], "fill": "0xFF0000"}]}}})",
         "$.classes.A.graphics[0].rect: expected a list of 4 numbers"},
        {R"({"library": "x", "classes": {"A": {"type": "shape", "graphics": [{"path": "M 0 0 Q", "fill": "0x000000"}]}}})",
         "$.classes.A.graphics[0].path: SVG path"},
        {R"({"library": "x", "classes": {"A": {"type": "shape", "graphics": [{"rect": [0, 0, 1, 1], "fill": "red"}]}}})",
         "$.classes.A.graphics[0].fill: expected a colour"},
        {R"({"library": "x", "classes": {"A": {"type": "bitmap", "file": "../secret.png"}}})",
         "$.classes.A.file: expected a path inside"},
        {R"({"library": "x", "classes": {"A": {"type": "clip", "actions": [{"frame": 1, "do": "jump"}]}}})",
         "$.classes.A.actions[0].do"},
        {R"({"library": "x", "classes": {"A": {"type": "sprite", "colour": 1}}})",
         "$.classes.A: unknown member \"colour\""},
    };
    // Only a part of the message is compared, so wording around it may change but the path may
    // not. ADD_FAILURE lets the remaining cases run after one that was wrongly accepted.
    for (const Case& c : cases) {
        try {
            AssetLibrary::fromText("bad.json", c.text, ".");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.expected;
        }
    }
}

// The picture is looked for while the library is read: fromText throws, although no object of
// class Pic was ever asked for.
TEST(AssetLibrary, MissingPictureFailsTheLoad) {
    EXPECT_THROW(
        AssetLibrary::fromText(
            "pics.json",
            R"({"library": "x", "classes": {"Pic": {"type": "bitmap", "file": "nowhere.png"}}})",
            "/nonexistent"),
        Error);
}
