// The display tree: child lists, bounds under nested transforms, hit tests by shape and
// by box, pointer targets and the flags that keep objects from being hit.
#include "platform/Errors.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Draws rectangles and circles of known size, hangs them in small trees and checks bounds, hits
// and pointer targets that can be worked out by hand. Both helpers draw from the local origin, so
// where a figure lies on the stage follows from position, scale and rotation alone. The pointer
// tests feed moves, presses and releases to the stage and read the outcome from listeners, the
// requested cursor or the state a button shows. The last test needs no tree and checks path text
// on a bare drawing.
std::shared_ptr<Sprite> circleSprite(double radius, const std::string& name = "") {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawCircle(radius, radius, radius); // bounds 0,0 .. 2r,2r
    s->graphics().endFill();
    return s;
}

// The fill is left open, unlike in circleSprite; the bounds and hit tests below count the
// rectangle all the same.
std::shared_ptr<Sprite> box(double w, double h, const std::string& name = "") {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-6);
    EXPECT_NEAR(r.y, y, 1e-6);
    EXPECT_NEAR(r.width, w, 1e-6);
    EXPECT_NEAR(r.height, h, 1e-6);
}

} // namespace

TEST(Container, ChildListOperations) {
    auto c = std::make_shared<Sprite>();
    auto a = box(1, 1, "a"), b = box(1, 1, "b"), d = box(1, 1, "d");
    c->addChild(a);
    c->addChild(b);
    // Inserting at 0 gives d, a, b. Moving d to index 2 makes that a, b, d, and swapping a with d
    // ends in d, b, a.
    c->addChildAt(d, 0);
    EXPECT_EQ(c->getChildIndex(d.get()), 0);
    EXPECT_EQ(c->getChildByName("b"), b);
    c->setChildIndex(d.get(), 2);
    EXPECT_EQ(c->getChildAt(2), d);
    c->swapChildren(a.get(), d.get());
    EXPECT_EQ(c->getChildAt(0), d);
    // Adding a child that has a parent moves it.
    auto other = std::make_shared<Sprite>();
    other->addChild(a);
    EXPECT_EQ(c->numChildren(), 2);
    EXPECT_EQ(a->parent(), other.get());
    // a now belongs to other, so c refuses to remove it. Index 9 lies past the two children left
    // and throws, whereas merely reading index 7 gives null.
    EXPECT_THROW(c->removeChild(a.get()), ArgumentError);
    EXPECT_THROW(c->addChildAt(box(1, 1), 9), ArgumentError);
    EXPECT_THROW(a->addChild(other), ArgumentError); // inside itself
    EXPECT_EQ(c->getChildAt(7), nullptr);
}

TEST(Bounds, NestedTransformsInAnySpace) {
    auto stage = std::make_shared<Stage>();
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(100, 50);
    outer->setScale(2);
    // A turn by 90 maps (x, y) to (-y, x), so the box spans -20..0 by 0..10 before the move and
    // -15..5 by 5..15 after it. On the stage its left edge is -15 * 2 + 100 = 70 and its top 5 * 2
    // + 50 = 60.
    auto inner = box(10, 20);
    inner->setPosition(5, 5);
    inner->setRotation(90);
    outer->addChild(inner);
    stage->addChild(outer);
    // inner's own space
    expectRect(inner->getBounds(inner.get()), 0, 0, 10, 20);
    // in outer: rotated by 90 about its origin then moved by (5, 5)
    expectRect(inner->getBounds(outer.get()), -15, 5, 20, 10);
    // on the stage: outer doubles it and moves it
    expectRect(inner->getBounds(nullptr), 70, 60, 40, 20);
    // outer draws nothing itself, so its bounds are its child's. Its width includes its own scale:
    // 20 inside, 40 outside.
    expectRect(outer->getBounds(stage.get()), 70, 60, 40, 20);
    EXPECT_NEAR(outer->width(), 40, 1e-6);
    // A stroke widens the bounds by half its thickness.
    auto stroked = std::make_shared<Shape>();
    // The line is flat on y = 0, so the whole height comes from the stroke: 2 above and 2 below.
    stroked->graphics().lineStyle(4, 0);
    stroked->graphics().moveTo(0, 0);
    stroked->graphics().lineTo(10, 0);
    Rect sb = stroked->getBounds(stroked.get());
    EXPECT_NEAR(sb.y, -2, 1e-6);
    EXPECT_NEAR(sb.height, 4, 1e-6);
}

TEST(Bounds, SetWidthScales) {
    auto b = box(50, 10);
    // Setting a width changes the scale and not the drawing: 100 wanted over 50 drawn is a factor
    // of 2.
    b->setWidth(100);
    EXPECT_DOUBLE_EQ(b->scaleX(), 2);
    EXPECT_NEAR(b->width(), 100, 1e-9);
}

TEST(HitTest, ShapeAgainstBox) {
    auto stage = std::make_shared<Stage>();
    // Once moved, the circle fills 100..200 on both axes around (150, 150). The point (103, 103)
    // is 47 off on both axes, about 66 from the centre, and so outside the radius of 50 but inside
    // the box.
    auto c = circleSprite(50);
    c->setPosition(100, 100);
    stage->addChild(c);
    struct Case {
        double x, y;
        bool shape, box;
    };
    const Case cases[] = {
        {150, 150, true, true},  // centre
        {103, 103, false, true}, // corner of the bounding box, outside the circle
        {260, 100, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c->hitTestPoint(k.x, k.y, true), k.shape) << k.x << "," << k.y;
        EXPECT_EQ(c->hitTestPoint(k.x, k.y, false), k.box) << k.x << "," << k.y;
    }
    c->setVisible(false);
    EXPECT_FALSE(c->hitTestPoint(150, 150, true));
    EXPECT_FALSE(c->hitTestPoint(150, 150, false));
}

TEST(HitTest, HiddenDescendantsAndMasks) {
    auto stage = std::make_shared<Stage>();
    auto parent = std::make_shared<Sprite>();
    auto a = box(10, 10);
    auto b = box(10, 10);
    b->setX(20);
    parent->addChild(a);
    parent->addChild(b);
    stage->addChild(parent);
    b->setVisible(false);
    EXPECT_FALSE(parent->hitTestPoint(25, 5, true));
    EXPECT_TRUE(parent->hitTestPoint(5, 5, true));
    // A mask limits hits to where it is drawn.
    auto m = box(5, 5);
    // The mask sits beside parent on the stage, both at the origin, and covers the corner of a up
    // to (5, 5). The point (7, 7) is inside a but outside the mask.
    stage->addChild(m);
    parent->setMask(m);
    EXPECT_TRUE(parent->hitTestPoint(2, 2, true));
    EXPECT_FALSE(parent->hitTestPoint(7, 7, true));
}

TEST(PointerTarget, TopmostEnabledVisibleObject) {
    auto stage = std::make_shared<Stage>();
    auto bottom = box(100, 100, "bottom");
    auto top = box(100, 100, "top");
    stage->addChild(bottom);
    stage->addChild(top);
    // Reads the name straight off the result, so there has to be one. Where no child accepts the
    // pointer, the stage itself comes back, as checked below.
    auto targetName = [&](double x, double y) { return stage->pointerTargetAt({x, y})->name(); };
    EXPECT_EQ(targetName(50, 50), "top");
    top->setVisible(false);
    EXPECT_EQ(targetName(50, 50), "bottom");
    top->setVisible(true);
    top->setMouseEnabled(false); // transparent to the pointer
    EXPECT_EQ(targetName(50, 50), "bottom");
    bottom->setMouseEnabled(false);
    EXPECT_EQ(stage->pointerTargetAt({50, 50}), stage);
    // Children of a container without pointer children are hit on its behalf.
    auto group = std::make_shared<Sprite>();
    group->setName("group");
    group->addChild(box(10, 10, "part"));
    // Placed clear of the two large boxes. group draws nothing, so it can be reached only through
    // the area of part.
    group->setPosition(300, 300);
    stage->addChild(group);
    EXPECT_EQ(targetName(305, 305), "part");
    group->setMouseChildren(false);
    EXPECT_EQ(targetName(305, 305), "group");
}

TEST(PointerTarget, ShapesAreHitOnBehalfOfTheirContainer) {
    auto stage = std::make_shared<Stage>();
    auto holder = std::make_shared<Sprite>();
    holder->setName("holder");
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 10, 10);
    holder->addChild(s);
    stage->addChild(holder);
    EXPECT_EQ(stage->pointerTargetAt({5, 5}), holder);
}

TEST(StagePointer, DownUpClickOverOutWithLocalPoints) {
    auto stage = std::make_shared<Stage>();
    auto b = box(100, 50, "b");
    // Local points are stage points less (200, 100): the press at (210, 120) logs 10,20, and
    // leaving for (500, 500) logs 300,400 although that is outside the box.
    b->setPosition(200, 100);
    stage->addChild(b);
    std::vector<std::string> log;
    for (const char* type : {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK,
                             EventType::ROLL_OVER, EventType::ROLL_OUT}) {
        // type is captured by value because the loop changes it, while log is shared. The cast
        // relies on these five event types arriving as MouseEvent.
        b->addEventListener(type, [&log, type](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            log.push_back(std::string(type) + "@" + std::to_string(int(m.localX())) + "," +
                          std::to_string(int(m.localY())));
        });
    }
    int stageDowns = 0;
    stage->addEventListener(EventType::MOUSE_DOWN, [&](Event&) { stageDowns++; });
    stage->pointerMove(210, 120);
    stage->pointerDown(210, 120);
    stage->pointerUp(215, 125);
    stage->pointerMove(500, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"rollOver@10,20", "mouseDown@10,20", "mouseUp@15,25",
                                             "click@15,25", "rollOut@300,400"}));
    EXPECT_EQ(stageDowns, 1); // bubbled up to the stage
    // Released elsewhere: no click.
    log.clear();
    // The release above was still inside the box and gave a click; this one is outside. Other
    // entries may be logged, so just those starting with "click" are counted.
    stage->pointerDown(210, 120);
    stage->pointerUp(600, 600);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](auto& s) { return s.rfind("click", 0) == 0; }), 0);
}

TEST(StagePointer, HandCursorRequest) {
    auto stage = std::make_shared<Stage>();
    auto plain = box(10, 10);
    auto button = box(10, 10);
    button->setX(50);
    button->setButtonMode(true);
    stage->addChild(plain);
    stage->addChild(button);
    stage->pointerMove(5, 5);
    EXPECT_EQ(stage->requestedCursor(), CursorShape::Arrow);
    stage->pointerMove(55, 5);
    EXPECT_EQ(stage->requestedCursor(), CursorShape::Hand);
    // Another move inside the button follows, so the check covers the request as it stands after
    // that move.
    button->setUseHandCursor(false);
    stage->pointerMove(56, 5);
    EXPECT_EQ(stage->requestedCursor(), CursorShape::Arrow);
}

TEST(SimpleButtonStates, FollowThePointer) {
    auto stage = std::make_shared<Stage>();
    auto up = box(40, 40, "up"), over = box(40, 40, "over"), down = box(40, 40, "down");
    auto button = std::make_shared<SimpleButton>(up, over, down, nullptr);
    stage->addChild(button);
    // Child 0 is the object of the current state, so its name tells the state. Releasing inside
    // returns to "over", not "up", because the pointer is still there.
    auto shown = [&] { return button->getChildAt(0)->name(); };
    EXPECT_EQ(shown(), "up");
    stage->pointerMove(10, 10);
    EXPECT_EQ(shown(), "over");
    stage->pointerDown(10, 10);
    EXPECT_EQ(shown(), "down");
    stage->pointerUp(10, 10);
    EXPECT_EQ(shown(), "over");
    stage->pointerMove(100, 100);
    EXPECT_EQ(shown(), "up");
    EXPECT_EQ(stage->pointerTargetAt({10, 10}), button);
}

TEST(Graphics, SvgPathAndErrors) {
    Graphics g;
    g.beginFill(0);
    // The first subpath is a square from 10 to 30 on both axes. The second is a half circle of
    // radius 10 around (60, 50), rising to y = 40, then a curve ending at x = 90. The point (40,
    // 20) falls in the gap between them.
    g.drawSvgPath("M10 10 h 20 v 20 H 10 z M 50,50 A 10 10 0 0 1 70 50 Q 80 40 90 50 Z");
    Rect b = g.bounds();
    EXPECT_NEAR(b.x, 10, 1e-6);
    EXPECT_NEAR(b.y, 10, 1e-6);
    EXPECT_NEAR(b.right(), 90, 1e-6);
    EXPECT_TRUE(g.hitTest({20, 20}));
    EXPECT_TRUE(g.hitTest({60, 45})); // inside the arc's half circle
    EXPECT_FALSE(g.hitTest({40, 20}));
    // One coordinate is missing, one command letter is unknown, and one arc flag is 2 where 0 or 1
    // is required.
    for (const char* bad : {"M 10", "X 1 2", "M 1 2 A 1 1 0 2 0 3 3"}) {
        Graphics h;
        EXPECT_THROW(h.drawSvgPath(bad), ArgumentError) << bad;
    }
}
