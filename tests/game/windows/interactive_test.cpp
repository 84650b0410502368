// The hover animation of a world-map spot: idle, overIn (with its sound), overHold and
// overOut driven by the pointer and by the ends of the state animations; the hit shape
// carried over every label; a disabled spot ignoring the pointer.
#include "support/TitleFixture.h"

#include "game/Components/InteractiveComponent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using game::InteractiveComponent;

namespace windows_test {

using clubtest::TitleFixture;

namespace {

// A state animation of `frames` frames that loops.
platform::ClipPtr animation(int frames) {
    auto t = std::make_shared<platform::Timeline>();
    t->totalFrames = frames;
    return std::make_shared<platform::Clip>(t);
}

// A spot at (500, 300): one label per state with its animation, and the hit shape
// (100 × 100) alone at "hitArea".
platform::ClipPtr makeSpot() {
    auto t = std::make_shared<platform::Timeline>();
    t->totalFrames = 5;
    t->labels = {{"idle", 1}, {"overIn", 2}, {"overHold", 3}, {"overOut", 4}, {"hitArea", 5}};
    const int lengths[] = {3, 4, 3, 4};
    for (int i = 0; i < 4; ++i) {
        int n = lengths[i];
        t->children.push_back(
            {"anim" + std::to_string(i + 1), i + 1, i + 1, [n] { return animation(n); }, {}});
    }
    t->children.push_back({"hit",
                           5,
                           5,
                           [] {
                               auto s = std::make_shared<platform::Shape>();
                               s->graphics().beginFill(0x00FF00);
                               s->graphics().drawRect(0, 0, 100, 100);
                               s->graphics().endFill();
                               return s;
                           },
                           {}});
    auto spot = std::make_shared<platform::Clip>(t);
    spot->setName("spot");
    spot->setPosition(500, 300);
    return spot;
}

class Spot : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        if (HasFatalFailure()) return;
        clip = makeSpot();
        host.stage().addChild(clip);
        spot = std::make_shared<InteractiveComponent>(clip);
        spot->soundOver = "EffectBird1";
        if (ahead) {
            spot->prepare();
            prepared = clip->children();
        }
        manager()->addComponent(spot, "spot");
    }
    void TearDown() override {
        if (manager()) manager()->removeComponent(spot);
        TitleFixture::TearDown();
    }
    void pointerIn() { host.pointerMove({550, 350}); }
    void pointerOut() { host.pointerMove({50, 650}); }
    // The labels after each of n frames, with repeats collapsed, and how many frames
    // showed "overHold".
    std::vector<std::string> run(int n, int* holdFrames = nullptr) {
        std::vector<std::string> labels{spot->currentLabel()};
        for (int i = 0; i < n; ++i) {
            host.frame();
            if (holdFrames && spot->currentLabel() == "overHold") ++*holdFrames;
            if (labels.back() != spot->currentLabel()) labels.push_back(spot->currentLabel());
            EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), spot->getHitArea())
                << "hit shape not on top";
        }
        return labels;
    }

    platform::ClipPtr clip;
    std::shared_ptr<InteractiveComponent> spot;
    bool ahead = false; // prepared before the attach, as a scene built ahead is
    std::vector<platform::DisplayObjectPtr> prepared; // the children it left
};

class PreparedSpot : public Spot {
protected:
    PreparedSpot() { ahead = true; }
};

using Labels = std::vector<std::string>;

TEST_F(Spot, RestsIdleWithAnInvisibleHitShapeOnTop) {
    EXPECT_EQ(spot->currentLabel(), "idle");
    EXPECT_EQ(clip->currentFrameLabel().value_or(""), "idle");
    EXPECT_TRUE(spot->interactive);
    ASSERT_TRUE(spot->getHitArea());
    EXPECT_EQ(spot->getHitArea()->alpha(), 0);
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), spot->getHitArea());
    EXPECT_EQ(run(20), Labels{"idle"});
}

TEST_F(Spot, ThePointerWalksItThroughEveryState) {
    pointerIn();
    EXPECT_EQ(spot->currentLabel(), "overIn");
    EXPECT_TRUE(spot->isOver);
    EXPECT_EQ(played("EffectBird1"), 1);
    // Held as long as the pointer stays, whatever the held animation does.
    EXPECT_EQ(run(30), (Labels{"overIn", "overHold"}));
    pointerOut();
    EXPECT_FALSE(spot->isOver);
    EXPECT_EQ(run(30), (Labels{"overHold", "overOut", "idle"}));
    EXPECT_EQ(played("EffectBird1"), 1);

    // Arriving again starts over, with the sound.
    pointerIn();
    EXPECT_EQ(spot->currentLabel(), "overIn");
    EXPECT_EQ(played("EffectBird1"), 2);
}

TEST_F(Spot, LeavingDuringOverInPlaysItOutThenHoldsForOneUpdate) {
    pointerIn();
    host.frame();
    pointerOut();
    int holdFrames = 0;
    EXPECT_EQ(run(30, &holdFrames), (Labels{"overIn", "overHold", "overOut", "idle"}));
    EXPECT_EQ(holdFrames, 1);
}

TEST_F(Spot, ADisabledSpotIgnoresThePointerAndKeepsItsState) {
    pointerIn();
    run(10);
    ASSERT_EQ(spot->currentLabel(), "overHold");
    spot->disable();
    EXPECT_FALSE(spot->interactive);
    pointerOut();
    EXPECT_TRUE(spot->isOver);
    EXPECT_EQ(run(30), Labels{"overHold"});
    pointerIn();
    EXPECT_EQ(played("EffectBird1"), 1);

    spot->enable();
    pointerOut();
    EXPECT_EQ(run(30), (Labels{"overHold", "overOut", "idle"}));
}

TEST_F(PreparedSpot, TheAttachKeepsTheChildrenThePreparationLeftAndTheSpotBehavesAsAnyOther) {
    EXPECT_EQ(clip->children(), prepared) << "the attach made the children again";
    EXPECT_EQ(spot->currentLabel(), "idle");
    EXPECT_EQ(clip->currentFrameLabel().value_or(""), "idle");
    ASSERT_TRUE(spot->getHitArea());
    EXPECT_EQ(spot->getHitArea()->alpha(), 0);
    EXPECT_EQ(played("EffectBird1"), 0) << "resting makes no sound";
    EXPECT_EQ(run(20), Labels{"idle"});
    pointerIn();
    EXPECT_EQ(spot->currentLabel(), "overIn");
    EXPECT_EQ(played("EffectBird1"), 1);
    pointerOut();
    EXPECT_EQ(run(30), (Labels{"overIn", "overHold", "overOut", "idle"}));
}

} // namespace
} // namespace windows_test
