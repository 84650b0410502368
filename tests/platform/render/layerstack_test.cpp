// The layer stack: after layers are drawn again (changed, grown past the picture, shrunk,
// hidden), the picture is the one a stack built afresh from the same children makes, pixel
// for pixel and in the same place; a redraw of children it was not built from is refused.
#include "RenderTestSupport.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/LayerStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Checks that updating a LayerStack in part gives the same result as building it whole. Scene owns
// the display objects and lists them as layers; a test builds a stack from that list, alters some
// objects and passes the list to redraw together with the objects that changed. After each change
// a new stack is built from the same list, and expectSamePicture compares the two with no
// tolerance. The steps run in order on one scene and one stack, so each starts from what the one
// before left. Each stack gets its own glow, always with the same settings.
std::shared_ptr<Filter> outlineGlow() {
    return std::make_shared<GlowFilter>(0x000000, 1, 1.3, 1.3, 40, 3, false, false);
}

// A body, a tinted half-transparent garment over it, a stroked part on top, and a sprite
// holding a rotated child: overlapping anti-aliased edges, layered children and strokes.
struct Scene {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Shape> body = std::make_shared<Shape>();
    std::shared_ptr<Sprite> garment = std::make_shared<Sprite>();
    std::shared_ptr<Shape> cloth = std::make_shared<Shape>();
    std::shared_ptr<Shape> top = std::make_shared<Shape>();
    std::shared_ptr<Sprite> arm = std::make_shared<Sprite>();

    Scene() {
        body->graphics().beginFill(0xF0C0A0);
        // Fractional positions give partly covered edge pixels, which would change if a layer were
        // drawn twice or slightly shifted.
        body->graphics().drawEllipse(10.3, 5.6, 60, 90);
        cloth->graphics().beginFill(0xFFFFFF, 0.8);
        cloth->graphics().drawRect(12.5, 40.25, 55, 30);
        garment->addChild(cloth);
        ColorTransform tint;
        tint.setColor(0x3366CC);
        // The tint belongs to the garment and the drawing to the cloth inside it. The garment is
        // the layer, so a change to the cloth is reported under the garment.
        garment->setColorTransform(tint);
        top->graphics().lineStyle(3, 0x442211);
        top->graphics().drawCircle(40, 20, 12.4);
        auto hand = std::make_shared<Shape>();
        hand->graphics().beginFill(0xAA5533);
        hand->graphics().drawRoundRect(0, 0, 30, 10, 4);
        hand->setRotation(33);
        arm->addChild(hand);
        arm->setPosition(55.5, 50.2);
        // The order matches the one in layers(), from back to front; the two have to be changed
        // together.
        for (const auto& c : std::vector<DisplayObjectPtr>{body, garment, top, arm})
            root->addChild(c);
    }
    std::vector<LayerStack::Layer> layers(bool armShown = true) const {
        // A hidden arm stays in the list with its flag off. Removing it would change the number of
        // children, and redraw refuses such a list.
        return {{body, true}, {garment, true}, {top, true}, {arm, armShown}};
    }
};

void expectSamePicture(const LayerStack& updated, const LayerStack& fresh,
                       const std::string& when) {
    // Both pictures are used through pointers below, so a missing one ends the check here. The
    // assertion leaves only this helper, and the caller goes on with its next step.
    ASSERT_TRUE(updated.picture() && fresh.picture()) << when;
    // Equal pixels are not enough: the area tells where the picture belongs, so it has to match
    // too.
    EXPECT_EQ(updated.area(), fresh.area()) << when;
    ASSERT_EQ(updated.picture()->width(), fresh.picture()->width()) << when;
    ASSERT_EQ(updated.picture()->height(), fresh.picture()->height()) << when;
    rendertest::FrameDiff d =
        rendertest::compareSurfaces(updated.picture()->surface(), fresh.picture()->surface(), 0);
    EXPECT_EQ(d.maxDiff, 0) << when << ": first at " << d.x << "," << d.y << " " << std::hex << d.a
                            << " against " << d.b;
}

TEST(LayerStack, ARedrawnStackShowsWhatAFreshOneShows) {
    Scene scene;
    LayerStack stack(outlineGlow());
    stack.build(scene.layers());
    // The first build draws each of the four layers once.
    EXPECT_EQ(stack.layersDrawn(), 4u);
    // The left edge of the area must lie on a whole unit although the shapes begin at fractions
    // such as 10.3.
    EXPECT_EQ(stack.area().x, std::floor(stack.area().x)) << "whole units";

    struct Step {
        const char* what;
        // Alters the scene and returns the layers it touched, which are then handed to redraw.
        std::function<std::vector<const DisplayObject*>(Scene&)> change;
        bool armShown;
        uint64_t drawn; // layers drawn again: the changed ones and the one shown again
    } steps[] = {
        {"the garment drawn anew inside the picture",
         [](Scene& s) {
             s.cloth->graphics().clear();
             s.cloth->graphics().beginFill(0xFFFFFF, 0.6);
             s.cloth->graphics().drawEllipse(20.7, 30.1, 30, 40);
             return std::vector<const DisplayObject*>{s.garment.get()};
         },
         true, 1},
        {"the garment reaching past the picture",
         [](Scene& s) {
             // Nothing is cleared first, so the rectangle joins the ellipse and stretches the
             // garment from x -30.4 to 109.6, beyond the body on both sides.
             s.cloth->graphics().beginFill(0xFFFFFF);
             s.cloth->graphics().drawRect(-30.4, 60, 140, 80.5);
             return std::vector<const DisplayObject*>{s.garment.get()};
         },
         true, 1},
        {"the garment shrunk again, and retinted",
         [](Scene& s) {
             // The garment now fits well inside the others, so the area has to shrink back to what
             // a fresh stack would choose.
             s.cloth->graphics().clear();
             s.cloth->graphics().beginFill(0xFFFFFF, 0.9);
             s.cloth->graphics().drawRect(30, 45, 10, 10);
             ColorTransform tint;
             tint.setColor(0xCC3366);
             s.garment->setColorTransform(tint);
             return std::vector<const DisplayObject*>{s.garment.get()};
         },
         true, 1},
        {"the arm hidden, which held the picture's edge",
         [](Scene&) { return std::vector<const DisplayObject*>{}; }, false, 0},
        {"two layers at once, the arm shown again",
         [](Scene& s) {
             // The top moves without being redrawn and the body gains a circle. With the arm
             // coming back that makes 2 + 1 = 3 layers drawn.
             s.top->setPosition(-4.5, 3.25);
             s.body->graphics().beginFill(0x000000, 0.5);
             s.body->graphics().drawCircle(30, 80, 8);
             return std::vector<const DisplayObject*>{s.top.get(), s.body.get()};
         },
         true, 3},
    };
    for (const Step& step : steps) {
        // The counter runs on over the stack's whole life, so only the difference belongs to this
        // step.
        uint64_t before = stack.layersDrawn();
        // The change has to come before the redraw, which is to show the altered objects.
        std::vector<const DisplayObject*> changed = step.change(scene);
        ASSERT_TRUE(stack.redraw(scene.layers(step.armShown), changed)) << step.what;
        // This is what separates an update from a full rebuild, which could give the same pixels:
        // hiding the arm must draw 0 layers and changing the garment just 1.
        EXPECT_EQ(stack.layersDrawn() - before, step.drawn) << step.what;
        LayerStack fresh(outlineGlow());
        fresh.build(scene.layers(step.armShown));
        expectSamePicture(stack, fresh, step.what);
    }
}

TEST(LayerStack, ARedrawOfOtherChildrenIsRefused) {
    Scene scene;
    LayerStack stack(outlineGlow());
    stack.build(scene.layers());
    // The picture and its version are kept so that the end of the test can show that a refusal
    // neither replaced the picture nor drew into it.
    BitmapDataPtr before = stack.picture();
    uint64_t version = before->version();

    auto other = std::make_shared<Shape>();
    std::vector<LayerStack::Layer> swapped = scene.layers();
    // The count stays at four and only the second object differs, so redraw has to compare the
    // objects themselves.
    swapped[1].object = other;
    EXPECT_FALSE(stack.redraw(swapped, {other.get()}));
    std::vector<LayerStack::Layer> fewer = scene.layers();
    // The three that remain match the start of the built list and none is reported as changed, yet
    // the shorter list must still be refused.
    fewer.pop_back();
    EXPECT_FALSE(stack.redraw(fewer, {}));
    EXPECT_EQ(stack.picture(), before);
    EXPECT_EQ(before->version(), version) << "nothing was drawn";
}

} // namespace
