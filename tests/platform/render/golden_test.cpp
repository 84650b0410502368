// Reference scenes rendered to PNG and compared with the committed pictures in golden/.
// With PIRULANDA_UPDATE_GOLDEN=1 the test writes the pictures instead of comparing.
#include "RenderTestSupport.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace platform;

namespace {

// Draws six small scenes through Renderer and checks each frame against a stored picture of the
// same size. Each entry of SCENES pairs a name with a builder, and the parameterised test runs
// once per entry. The builders only add children to the stage they receive, and the test makes a
// new stage and renderer each time, so scenes can't affect one another. The scene's name also
// selects the PNG file and the tolerance. A change to the size or to a builder therefore needs the
// pictures written again.
constexpr int W = 200, H = 120;

// File names are appended directly, so the closing slash has to stay.
const std::string GOLDEN_DIR = std::string(PIRULANDA_TEST_DATA) + "/platform/render/golden/";

// The callback runs before the function returns and is not kept, so a lambda passed here may
// safely refer to the caller's locals.
std::shared_ptr<Shape> shape(const std::function<void(Graphics&)>& draw) {
    auto s = std::make_shared<Shape>();
    draw(s->graphics());
    return s;
}

void buildShapes(Stage& stage) {
    stage.addChild(shape([](Graphics& g) {
        g.lineStyle(3, 0x1B4F72);
        g.beginFill(0xF4D03F);
        g.drawRoundRect(10, 10, 80, 50, 20);
    }));
    stage.addChild(shape([](Graphics& g) {
        g.lineStyle(2, 0x7B241C);
        g.beginFill(0xE74C3C, 0.8);
        g.drawCircle(120, 40, 28);
    }));
    stage.addChild(shape([](Graphics& g) {
        Gradient grad;
        grad.type = GradientType::Linear;
        grad.stops = {{0, 0x2ECC71, 1}, {255, 0x3498DB, 1}};
        // The box has the size and origin of the rectangle drawn below, so the gradient's two end
        // colours fall on its left and right edges.
        grad.matrix = Gradient::box(90, 40, 0, 10, 70);
        g.beginGradientFill(grad);
        g.drawRect(10, 70, 90, 40);
    }));
    stage.addChild(shape([](Graphics& g) {
        g.beginFill(0x8E44AD);
        g.drawPolygon({{150, 70}, {190, 90}, {160, 115}, {130, 100}});
        // The fill ends before the path starts, so the curve is stroked in white and not filled.
        g.endFill();
        g.lineStyle(2, 0xFFFFFF);
        // T mirrors the last control point: (190,10) about (190,40) gives (190,70), which
        // continues the curve smoothly to (160,60).
        g.drawSvgPath("M 160 10 Q 190 10 190 40 T 160 60");
    }));
}

void buildText(Stage& stage) {
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.font = "Arial";
    f.size = 16;
    f.color = 0x1A5276;
    f.bold = true;
    field->setFormat(f);
    field->setAutoSize(AutoSize::Left);
    // The accented letters bring glyphs outside ASCII into the picture.
    field->setText("Olá, ação! Pirulândia");
    field->setPosition(8, 40);
    stage.addChild(field);
}

void buildTint(Stage& stage) {
    auto group = std::make_shared<Sprite>();
    group->addChild(shape([](Graphics& g) {
        g.beginFill(0xFFFFFF);
        g.drawCircle(50, 60, 35);
    }));
    group->addChild(shape([](Graphics& g) {
        g.beginFill(0x000000);
        g.drawRect(40, 50, 20, 20);
    }));
    // The same circle is drawn again 100 units to the right with a tint and an alpha, so the
    // untouched group beside it shows what the two change.
    auto tinted = std::make_shared<Sprite>();
    tinted->addChild(shape([](Graphics& g) {
        g.beginFill(0xFFFFFF);
        g.drawCircle(50, 60, 35);
    }));
    tinted->setX(100);
    tinted->setColorTransform(ColorTransform::tint(0xE67E22));
    tinted->setAlpha(0.6);
    stage.addChild(group);
    stage.addChild(tinted);
}

void buildBlur(Stage& stage) {
    auto sharp = shape([](Graphics& g) {
        g.beginFill(0xF1C40F);
        g.drawRect(20, 30, 60, 60);
    });
    auto blurred = shape([](Graphics& g) {
        g.beginFill(0xF1C40F);
        g.drawRect(120, 30, 60, 60);
    });
    // The two sizes differ, so swapping the axes would show. Sideways the blur reaches ceil(5.5) *
    // 2 = 12, from 108 to 192, which stays on the stage and clear of the sharp square.
    blurred->setFilters({std::make_shared<BlurFilter>(12, 6, 2)});
    stage.addChild(sharp);
    stage.addChild(blurred);
}

void buildGlow(Stage& stage) {
    // A strong, tight glow makes an outline, as the character's selection outline does.
    auto star = shape([](Graphics& g) {
        g.beginFill(0x2980B9);
        g.drawPolygon({{60, 15},
                       {72, 48},
                       {105, 48},
                       {78, 68},
                       {90, 102},
                       {60, 80},
                       {30, 102},
                       {42, 68},
                       {15, 48},
                       {48, 48}});
    });
    star->setFilters({std::make_shared<GlowFilter>(0xFFFFFF, 1, 4, 4, 8, 2)});
    auto soft = shape([](Graphics& g) {
        g.beginFill(0xC0392B);
        g.drawCircle(150, 60, 30);
    });
    // The last argument makes this an inner glow, so the scene covers both kinds: an outline
    // around the star and a soft rim within the circle.
    soft->setFilters({std::make_shared<GlowFilter>(0xF7DC6F, 1, 10, 10, 2, 2, true)});
    stage.addChild(star);
    stage.addChild(soft);
}

void buildMask(Stage& stage) {
    auto content = shape([](Graphics& g) {
        // Ten stripes of 20 fill the whole width of 200, so any part of the stage that the mask
        // fails to cover would show up as colour.
        for (int i = 0; i < 10; ++i) {
            g.beginFill(i % 2 ? 0x16A085 : 0xF39C12);
            g.drawRect(i * 20, 0, 20, 120);
        }
    });
    auto mask = shape([](Graphics& g) {
        g.beginFill(0);
        g.drawCircle(100, 60, 45);
    });
    stage.addChild(content);
    // The mask is also a child of the stage, so it shares the content's coordinates: the circle
    // spans x 55..145 and y 15..105.
    stage.addChild(mask);
    content->setMask(mask);
}

struct GoldenScene {
    // The name becomes part of a test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    void (*build)(Stage&);
};

const GoldenScene SCENES[] = {
    {"shapes", buildShapes}, {"text", buildText}, {"tint", buildTint},
    {"blur", buildBlur},     {"glow", buildGlow}, {"mask", buildMask},
};

// A file that can't be opened gives an empty vector and no error; the test relies on that to
// report a missing picture.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Golden : public ::testing::TestWithParam<GoldenScene> {};

TEST_P(Golden, MatchesTheCommittedPicture) {
    const GoldenScene& scene = GetParam();
    Stage stage(W, H);
    stage.setColor(0xD6EAF8);
    scene.build(stage);
    Renderer renderer(W, H);
    renderer.render(stage, Matrix{});
    BitmapDataPtr frame = renderer.snapshot();
    std::string path = GOLDEN_DIR + scene.name + ".png";

    const char* update = std::getenv("PIRULANDA_UPDATE_GOLDEN");
    // Only the exact value 1 turns on writing; any other value leaves the comparison in force.
    if (update && std::string(update) == "1") {
        std::vector<uint8_t> png = frame->encodePng();
        // Binary mode keeps the bytes from being altered as line ends, and the temporary stream
        // closes the file at the end of this statement.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
        // The skip also returns, so a run that writes a picture never goes on to compare the frame
        // with itself.
        GTEST_SKIP() << "wrote " << path;
    }
    std::vector<uint8_t> bytes = readFile(path);
    // An empty file must stop the test here with a useful hint, since decodePng throws on empty
    // data.
    ASSERT_FALSE(bytes.empty()) << "no golden picture " << path
                                << " (run with PIRULANDA_UPDATE_GOLDEN=1)";
    BitmapDataPtr golden = BitmapData::decodePng(bytes);
    // The sizes are settled first because the comparison takes its bounds from the first surface
    // and reads the second at the same places.
    ASSERT_EQ(golden->width(), W);
    ASSERT_EQ(golden->height(), H);
    // Anti-aliasing and font hinting may move a little between library versions: a few
    // pixels may differ by more than a few units, the picture as a whole may not.
    auto d = rendertest::compareBitmaps(*frame, *golden);
    // Of the 24000 pixels, 480 may differ in the text scene and 48 in the others.
    int allowed = scene.name == std::string("text") ? W * H / 50 : W * H / 500;
    EXPECT_LE(d.over, allowed) << scene.name << ": " << d.over
                               << " pixels differ by more than 3, worst " << d.maxDiff << " at "
                               << d.x << "," << d.y;
    // A channel can't differ by more than 255, so for text this sets no limit and the pixel count
    // alone decides.
    EXPECT_LE(d.maxDiff, scene.name == std::string("text") ? 255 : 64) << scene.name;
}

// The generator labels each test with its scene's name, so a failure or a filter shows blur and
// not an index.
INSTANTIATE_TEST_SUITE_P(Scenes, Golden, ::testing::ValuesIn(SCENES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
