// The intro before the map: a child who has just made the avatar sees it to its end (a
// tap does not cut it short); a returning child skips it with a tap.
#include "support/ClubFixture.h"

#include "game/WorldMap/WorldMapGameState.h"

using namespace clubtest;

namespace {

class Intro : public ClubFixture {
protected:
    bool sawScene(const std::string& name) const {
        for (const platform::Value& e : eventsOf("scene"))
            if (e.get("name").text() == name) return true;
        return false;
    }
    void tapTheIntro() {
        host.pointerDown({544, 340});
        host.frame();
        host.pointerUp({544, 340});
    }
};

TEST_F(Intro, ANewChildSeesItAReturningChildSkipsItWithATap) {
    startToTitle();
    tap("submit_login");
    ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "activate"); }));
    frames(60);
    tap("avatarFinalizar");
    ASSERT_TRUE(framesUntil([this] { return sawScene("WorldAnimation"); }));
    frames(5);
    tapTheIntro();
    frames(10);
    EXPECT_FALSE(sawScene("WorldMap")) << "the new child's intro was cut short";
    EXPECT_TRUE(framesUntil([this] { return sawScene("WorldMap"); }));

    restartToTitle();
    tap("submit_login");
    ASSERT_TRUE(framesUntil([this] { return sawScene("WorldAnimation"); }));
    frames(5);
    tapTheIntro();
    frames(3);
    EXPECT_TRUE(sawScene("WorldMap")) << "the tap did not skip the intro";
}

} // namespace
