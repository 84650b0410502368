// Long stays on the virtual clock: a child who leaves the club open on the map or in the
// House for hours must find it as light as at the start. The character changes pose every
// few seconds, the birds come and go, the spots bob; none of that may leave anything behind.
#include "support/DisplayTree.h"
#include "support/Sanitizers.h"
#include "support/WorldFixture.h"

#include "game/Character/CharacterView.h"
#include "platform/display/Container.h"

#include <malloc.h>

namespace clubtest {
namespace {

using testsupport::treeSize;

// What a stay holds at one moment: everything that a leak would make grow.
struct Load {
    size_t objects = 0; // display objects on the stage
    size_t tweens = 0;
    size_t timers = 0;
    size_t heap = 0; // bytes in use on the heap
};

class SoakTest : public WorldFixture, public testing::WithParamInterface<const char*> {
protected:
    Load load() {
        Load l;
        l.objects = treeSize(host.stage());
        l.tweens = platform::Tweener::shared().activeCount();
        l.timers = host.time().timers().pending();
        l.heap = mallinfo2().uordblks;
        return l;
    }
    // The most that a stretch of the stay holds: things come and go (a bird flies by).
    Load peak(uint32_t ms) {
        Load most;
        for (uint32_t t = 0; t < ms; t += 1000) {
            runFor(1000);
            Load now = load();
            most.objects = std::max(most.objects, now.objects);
            most.tweens = std::max(most.tweens, now.tweens);
            most.timers = std::max(most.timers, now.timers);
            most.heap = std::max(most.heap, now.heap);
        }
        return most;
    }
};

constexpr uint32_t MINUTE = 60'000;
// Two hours; twenty minutes under the sanitizers (still some 170 pose changes).
constexpr uint32_t STAY = testsupport::lengthFor(120 * MINUTE, 20 * MINUTE);

TEST_P(SoakTest, TwoHoursLeaveNothingBehind) {
    openWorld(GetParam(), false, game::TutorialManager::TUTORIAL_DONE);
    if (HasFatalFailure()) return;
    runFor(2 * MINUTE); // the first poses, birds and sounds have come
    Load early = peak(MINUTE);
    runFor(STAY - 4 * MINUTE);
    Load late = peak(MINUTE);
    EXPECT_LE(late.objects, early.objects) << "the display tree grew";
    EXPECT_LE(late.tweens, early.tweens) << "tweens piled up";
    EXPECT_LE(late.timers, early.timers) << "timers piled up";
    // A pose change every 7 s is about 1,000 changes: even 1 KB kept by each would show.
    EXPECT_LT(double(late.heap), double(early.heap) + 512 * 1024) << "memory grew";
    ASSERT_TRUE(map() && map()->avatar());
    EXPECT_GT(map()->avatar()->outlineRenderCount(), STAY / 8000) << "the poses stopped";
}

INSTANTIATE_TEST_SUITE_P(Places, SoakTest,
                         testing::Values(game::WorldMapGameState::PLACE_WORLD_MAP,
                                         game::WorldMapGameState::PLACE_HOUSE));

} // namespace
} // namespace clubtest
