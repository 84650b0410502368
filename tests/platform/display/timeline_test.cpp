// Clip timelines: labels, frame actions once per frame entered, stop, notices,
// remove-self, children on frame ranges, keyframes.
#include "platform/Errors.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Plays clips on small timelines built by hand, either by advancing a stage frame by frame or by
// jumping with gotoAndStop, and checks the current frame, the children and the notices heard. Each
// test fills the timeline with labels, actions or children first and then builds the clip on it.
// Frames count from 1 and a new clip starts playing on frame 1, so n advances lead to frame 1 + n,
// and from the last frame back to 1. Both ways of moving run the actions of the frame entered.
std::shared_ptr<Timeline> makeTimeline(int frames) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = frames;
    return t;
}

// Describes a child present from first to last, both included. Each call of create gives a new
// shape and adds one to the counter, if there is one; the counter is held by pointer and so must
// outlive every clip using the timeline.
TimelineChild child(const std::string& name, int first, int last, int* created = nullptr) {
    TimelineChild c;
    c.name = name;
    c.firstFrame = first;
    c.lastFrame = last;
    c.create = [created] {
        if (created) (*created)++;
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(0xFF0000);
        s->graphics().drawRect(0, 0, 10, 10);
        return s;
    };
    return c;
}

} // namespace

TEST(Timeline, LabelsAndGoto) {
    auto t = makeTimeline(10);
    t->labels = {{"idle", 1}, {"overIn", 4}, {"overHold", 7}};
    auto clip = std::make_shared<Clip>(t);
    clip->setName("spot");
    clip->gotoAndStop("overIn");
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(clip->currentFrameLabel(), "overIn");
    clip->gotoAndStop(5);
    // The two calls differ between labels: currentFrameLabel has a value only on the labelled
    // frame itself, while currentLabel gives the last label reached, here "overIn" from frame 4.
    EXPECT_FALSE(clip->currentFrameLabel().has_value());
    EXPECT_EQ(clip->currentLabel(), "overIn");
    // Frame numbers outside the timeline are brought to the nearest end: 99 becomes 10 and -3
    // becomes 1.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop(-3);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(Timeline, UnknownLabelNamesLabelAndClip) {
    auto clip = std::make_shared<Clip>(makeTimeline(3));
    clip->setName("btnPlay");
    clip->setClassName("WindowLogin");
    // Caught by hand because the message is what counts: it must name the label, the instance and
    // its class, so that a bad label can be traced to its clip.
    try {
        clip->gotoAndStop("nope");
        FAIL() << "expected an error";
    } catch (const ArgumentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("nope"), std::string::npos);
        EXPECT_NE(m.find("btnPlay"), std::string::npos);
        EXPECT_NE(m.find("WindowLogin"), std::string::npos);
    }
}

TEST(Timeline, ActionsRunOncePerFrameEntered) {
    auto t = makeTimeline(4);
    t->actions.push_back({FrameAction::Kind::Notice, 2, "PlaySound.bird1"});
    auto clip = std::make_shared<Clip>(t);
    int heard = 0;
    clip->addEventListener("PlaySound.bird1", [&](Event&) { heard++; });
    auto stage = std::make_shared<Stage>();
    stage->addChild(clip);
    // Eight advances from frame 1 visit 2, 3, 4, 1, 2, 3, 4, 1, so frame 2 is entered twice.
    for (int i = 0; i < 8; ++i)
        stage->advanceFrame(); // two loops of four frames
    EXPECT_EQ(heard, 2);
    // The clip stands on frame 1 after the loops, so this jump does enter frame 2 and runs its
    // action.
    clip->gotoAndStop(2);
    EXPECT_EQ(heard, 3);
    clip->gotoAndStop(2); // already there: nothing entered
    EXPECT_EQ(heard, 3);
}

TEST(Timeline, StopActionHoldsTheFrame) {
    auto t = makeTimeline(5);
    t->actions.push_back({FrameAction::Kind::Stop, 3, ""});
    auto clip = std::make_shared<Clip>(t);
    auto stage = std::make_shared<Stage>();
    stage->addChild(clip);
    // Frame 3 is reached after two advances; the other eight must leave it there.
    for (int i = 0; i < 10; ++i)
        stage->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    // Playing on goes from the held frame to the next. The stop of frame 3 does not run again, as
    // the frame is not entered anew.
    clip->play();
    stage->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST(Timeline, NoticesBubbleToParents) {
    auto t = makeTimeline(2);
    t->actions.push_back({FrameAction::Kind::Notice, 2, "done"});
    auto clip = std::make_shared<Clip>(t);
    auto parent = std::make_shared<Sprite>();
    parent->addChild(clip);
    int heard = 0;
    parent->addEventListener("done", [&](Event& e) {
        heard++;
        // The parent hears the notice by bubbling, so the target is still the clip that raised it.
        EXPECT_EQ(e.target(), clip.get());
    });
    // There is no stage in this test: the jump runs the frame's actions at once, before it
    // returns.
    clip->gotoAndStop(2);
    EXPECT_EQ(heard, 1);
}

TEST(Timeline, RemoveSelfDuringItsOwnFrame) {
    auto t = makeTimeline(22);
    t->actions.push_back({FrameAction::Kind::RemoveSelf, 22, ""});
    // Placed after the removal on the same frame, to show that removing the clip does not cut its
    // list of actions short.
    t->actions.push_back({FrameAction::Kind::Notice, 22, "after"});
    auto stage = std::make_shared<Stage>();
    auto holder = std::make_shared<Sprite>();
    stage->addChild(holder);
    int heard = 0;
    std::weak_ptr<Clip> watch;
    {
        // The block drops the test's own pointer, which leaves the holder as the owner. Once the
        // clip removes itself, the weak pointer tells whether something still keeps it alive.
        auto puff = std::make_shared<Clip>(t);
        puff->addEventListener("after", [&](Event&) { heard++; });
        holder->addChild(puff);
        watch = puff;
    }
    // 21 advances lead from frame 1 to frame 22, where the clip removes itself.
    for (int i = 0; i < 21; ++i)
        stage->advanceFrame();
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(heard, 1); // the rest of the frame still ran on the removed clip
    EXPECT_TRUE(watch.expired());
}

TEST(Timeline, ChildRemovedWhileParentIsIterated) {
    // Two clips in one parent; the first one's frame removes its sibling.
    auto stage = std::make_shared<Stage>();
    auto parent = std::make_shared<Sprite>();
    stage->addChild(parent);
    auto t = makeTimeline(3);
    t->actions.push_back({FrameAction::Kind::Notice, 2, "kill"});
    auto a = std::make_shared<Clip>(t);
    auto b = std::make_shared<Clip>(makeTimeline(3));
    parent->addChild(a);
    parent->addChild(b);
    // Runs while the stage is still advancing this parent's children. The first clip enters frame
    // 2 and takes out its sibling before the sibling's turn; the test's own pointer keeps the
    // removed clip alive for the checks below.
    a->addEventListener("kill", [&](Event&) { parent->removeChild(b.get()); });
    stage->advanceFrame();
    EXPECT_EQ(parent->numChildren(), 1);
    EXPECT_EQ(b->currentFrame(), 1); // off the stage: not advanced in that frame
    stage->advanceFrame();
    // The first clip must not be skipped because the list of children changed under it.
    EXPECT_EQ(a->currentFrame(), 3);
}

TEST(Timeline, ChildrenPresentOnFrameRanges) {
    auto t = makeTimeline(6);
    int madeA = 0, madeB = 0;
    t->children.push_back(child("a", 1, 3, &madeA));
    t->children.push_back(child("b", 3, 6, &madeB));
    auto clip = std::make_shared<Clip>(t);
    // A child with no place on the timeline: moving between frames must neither remove it nor put
    // timeline children above it.
    clip->addChild(std::make_shared<Shape>())->setName("byCode");

    struct Step {
        int frame;
        bool hasA, hasB;
    };
    // Frame 3 is the last of "a" and the first of "b", so both are there. The return to frame 1
    // brings "a" back and drops "b".
    const Step steps[] = {{1, true, false}, {3, true, true}, {4, false, true}, {1, true, false}};
    for (const Step& s : steps) {
        clip->gotoAndStop(s.frame);
        EXPECT_EQ(clip->getChildByName("a") != nullptr, s.hasA) << "frame " << s.frame;
        EXPECT_EQ(clip->getChildByName("b") != nullptr, s.hasB) << "frame " << s.frame;
        // Timeline children stay beneath the child that code added.
        EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1)->name(), "byCode");
    }
    EXPECT_EQ(madeA, 2); // made again after leaving its range
    // Made on frame 3 and kept on frame 4: a child is not rebuilt while the clip stays within its
    // range.
    EXPECT_EQ(madeB, 1);
    // Here "a" is still present from frame 1 and "b" is made anew. Their order follows the
    // timeline's list, with the earlier entry beneath.
    clip->gotoAndStop(3);
    EXPECT_LT(clip->getChildIndex(clip->getChildByName("a").get()),
              clip->getChildIndex(clip->getChildByName("b").get()));
}

TEST(Timeline, KeyframesTweenLinearly) {
    auto t = makeTimeline(11);
    TimelineChild c = child("mover", 1, 11);
    Keyframe k1;
    k1.frame = 1;
    k1.x = 0;
    k1.alpha = 1;
    // The tween flag on the first keyframe makes the values move gradually up to the next one.
    k1.tween = true;
    Keyframe k2;
    k2.frame = 11;
    k2.x = 100;
    k2.alpha = 0;
    c.keyframes = {k1, k2};
    // The description is copied into the timeline, so its keyframes have to be set before this
    // line.
    t->children.push_back(c);
    auto clip = std::make_shared<Clip>(t);
    struct Expect {
        int frame;
        double x, alpha;
    };
    // Frame 6 is (6 - 1) / (11 - 1) = half of the way, which gives x 50 and alpha 0.5. The end
    // frames must give the keyframes' own values exactly.
    for (const Expect& e : {Expect{1, 0, 1}, Expect{6, 50, 0.5}, Expect{11, 100, 0}}) {
        clip->gotoAndStop(e.frame);
        auto m = clip->getChildByName("mover");
        EXPECT_DOUBLE_EQ(m->x(), e.x) << e.frame;
        EXPECT_DOUBLE_EQ(m->alpha(), e.alpha) << e.frame;
    }
}

TEST(Timeline, FrameScriptsRunAfterActions) {
    auto t = makeTimeline(3);
    t->actions.push_back({FrameAction::Kind::Stop, 2, ""});
    auto clip = std::make_shared<Clip>(t);
    std::vector<int> seen;
    clip->addFrameScript(2, [&] {
        seen.push_back(clip->currentFrame());
        // The stop action of the same frame has already taken effect when the script runs.
        EXPECT_FALSE(clip->isPlaying());
    });
    auto stage = std::make_shared<Stage>();
    stage->addChild(clip);
    // The first advance enters frame 2 and stops there. The other three enter no frame, so the
    // script runs once.
    for (int i = 0; i < 4; ++i)
        stage->advanceFrame();
    EXPECT_EQ(seen, std::vector<int>{2});
}
