// The mascot answers a touch on the map and in every place: a hop with a giggle, one hop
// at a time, and back exactly where it stood.
#include "support/WorldFixture.h"

#include "game/Character/ZuliView.h"

namespace clubtest {
namespace {

class MascotTouch : public WorldFixture, public testing::WithParamInterface<const char*> {
protected:
    size_t giggles() const {
        size_t n = 0;
        for (const platform::Value& e : eventsOf("sound"))
            n += e.get("name").text() == game::MainGameStateManager::SOUND_MASCOT;
        return n;
    }
};

TEST_P(MascotTouch, ItHopsWithAGiggleAndComesBack) {
    openWorld(GetParam(), false, game::TutorialManager::TUTORIAL_DONE);
    if (HasFatalFailure()) return;
    frames(30);
    auto spot =
        std::dynamic_pointer_cast<platform::Container>(child(game::worldmap::MASCOT_DEFAULT));
    ASSERT_TRUE(spot && spot->numChildren() > 0);
    auto holder = spot->getChildAt(0);
    double restY = holder->y();
    platform::Point centre = holder->getBounds(nullptr).center();

    host.pointerDown(centre);
    host.frame();
    host.pointerUp(centre);
    frames(4);
    EXPECT_EQ(giggles(), 1u);
    EXPECT_LT(holder->y(), restY);
    // A second touch while it hops does not start another hop.
    host.pointerDown(holder->getBounds(nullptr).center());
    host.frame();
    host.pointerUp(holder->getBounds(nullptr).center());
    EXPECT_EQ(giggles(), 1u);
    frames(20);
    EXPECT_FALSE(map()->mascotHopping());
    EXPECT_EQ(holder->y(), restY);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MascotTouch,
                         testing::Values("WorldMap", "PlaceHouse", "PlaceSalon", "PlaceCastle",
                                         "PlacePetshop"));

} // namespace
} // namespace clubtest
