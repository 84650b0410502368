// A child who stops, not knowing what to do, gets a hint after 15 s without a touch: the
// highlighted place (or, without a highlight, the spots in turn) hops with a soft sound
// and the voice says what to do ("Toque na casinha!"), and the place comes back to rest
// exactly; any touch puts the hint off again, and a screen left
// alone falls quiet after a few hints.
#include "support/ClubFixture.h"

#include "game/PirulandaUtil/Voice.h"
#include "game/WorldMap/WorldMapGameState.h"

using namespace clubtest;
using game::WorldMapGameState;

namespace {

class IdleHint : public ClubFixture {
protected:
    std::shared_ptr<WorldMapGameState> map() const {
        return std::dynamic_pointer_cast<WorldMapGameState>(manager()->activeState());
    }
    size_t hintSounds() const {
        size_t n = 0;
        for (const platform::Value& e : eventsOf("sound"))
            n += e.get("name").text() == "EffectHint";
        return n;
    }
    // Frames of 1/30 s each.
    static constexpr int SECONDS = 30;
};

TEST_F(IdleHint, TheHighlightedPlaceHopsAfterFifteenQuietSecondsAndATouchPutsItOff) {
    startToTitle();
    tap("submit_login");
    ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "activate"); }));
    frames(60);
    tap("avatarFinalizar");
    ASSERT_TRUE(framesUntil([this] { return map() && map()->currPlace() == "WorldMap"; }, 1500));
    frames(30);
    tap("btnOk"); // the welcome card; the House stays highlighted

    auto house = map()->scene->getChildByName("PlaceHouse");
    double restY = house->y();
    frames(14 * SECONDS);
    EXPECT_EQ(map()->hinting(), "") << "a hint before 15 s";
    // A touch on nothing in particular starts the quiet spell again.
    host.pointerDown({540, 660});
    host.frame();
    host.pointerUp({540, 660});
    frames(14 * SECONDS);
    EXPECT_EQ(map()->hinting(), "");
    EXPECT_EQ(hintSounds(), 0u);
    ASSERT_TRUE(framesUntil([this] { return !map()->hinting().empty(); }, 2 * SECONDS));
    EXPECT_EQ(map()->hinting(), "PlaceHouse");
    EXPECT_EQ(hintSounds(), 1u);
    // And it says what to do.
    ASSERT_FALSE(eventsOf("voice").empty());
    EXPECT_EQ(eventsOf("voice").back().get("key").text(), game::Voice::keyOf("Toque na casinha!"));
    frames(6);
    EXPECT_LT(house->y(), restY) << "the House did not hop";
    ASSERT_TRUE(framesUntil([this] { return map()->hinting().empty(); }, SECONDS));
    EXPECT_EQ(house->y(), restY);

    // A touch in the middle of a hop ends it at once, the place back at rest.
    ASSERT_TRUE(framesUntil([this] { return !map()->hinting().empty(); }, 16 * SECONDS));
    frames(4);
    host.pointerDown({540, 660});
    host.frame();
    host.pointerUp({540, 660});
    EXPECT_EQ(map()->hinting(), "");
    EXPECT_EQ(house->y(), restY);
}

TEST_F(IdleHint, WithoutAHighlightTheSpotsHintInTurnNeverTheWayOut) {
    startToTitle();
    tap("submit_login");
    ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "activate"); }));
    frames(60);
    tap("avatarFinalizar");
    ASSERT_TRUE(framesUntil([this] { return map() && map()->currPlace() == "WorldMap"; }, 1500));
    frames(30);
    tap("btnOk");
    tap("PlaceHouse");
    ASSERT_TRUE(framesUntil([this] { return map()->currPlace() == "PlaceHouse"; }, 300));

    std::vector<std::string> hinted;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(framesUntil([this] { return !map()->hinting().empty(); }, 17 * SECONDS));
        hinted.push_back(map()->hinting());
        ASSERT_TRUE(framesUntil([this] { return map()->hinting().empty(); }, SECONDS));
    }
    for (const std::string& name : hinted) {
        EXPECT_NE(name, "exit_scene");
        EXPECT_TRUE(map()->hasWaypoint(name)) << name;
    }
    EXPECT_NE(hinted[0], hinted[1]);
    EXPECT_NE(hinted[1], hinted[2]);

    // Left alone, the room falls quiet after its last hint, until a touch.
    ASSERT_TRUE(framesUntil([this] { return !map()->hinting().empty(); }, 17 * SECONDS));
    size_t sounds = hintSounds();
    frames(120 * SECONDS);
    EXPECT_EQ(hintSounds(), sounds) << "hints went on with nobody there";
    host.pointerDown({540, 660});
    host.frame();
    host.pointerUp({540, 660});
    EXPECT_TRUE(framesUntil([this] { return !map()->hinting().empty(); }, 17 * SECONDS));
}

} // namespace
