// Avatar creation shows what is chosen: one ring per strip on the thumbnail worn, the
// palette's marker on the colour worn, and no empty swatch slots.
#include "support/ClubFixture.h"

#include "game/contracts/CharacterContract.h"
#include "platform/automation/ScriptRunner.h"

using namespace clubtest;

namespace {

class AvatarMarks : public ClubFixture {
protected:
    void toAvatar() {
        startToTitle();
        tap("submit_login");
        ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "activate"); }));
        frames(60);
    }
    platform::DisplayObjectPtr find(const std::string& name) {
        return platform::ScriptRunner::findVisible(host.stage(), name);
    }
    // The thumbnails of a strip that show the ring, by number.
    std::vector<int> ringed(const std::string& strip) {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i) {
            auto thumb = find("thumb" + strip + std::to_string(i));
            if (!thumb) continue;
            auto c = std::dynamic_pointer_cast<platform::Container>(thumb);
            auto ring = c ? c->getChildByName(game::character::THUMB_CHOSEN) : nullptr;
            if (ring && ring->visible()) out.push_back(i);
        }
        return out;
    }
    platform::Point centre(const std::string& name) {
        auto o = find(name);
        return o ? o->getBounds(nullptr).center() : platform::Point{-1, -1};
    }
};

TEST_F(AvatarMarks, TheChosenThumbnailAndTheWornColourAreMarked) {
    toAvatar();
    // The starting look: one ring in each strip.
    for (const char* strip : {"Pele", "Cabelo", "Olhos", "Nariz", "Boca"})
        EXPECT_EQ(ringed(strip).size(), 1u) << strip;
    EXPECT_EQ(ringed("Nariz"), std::vector<int>{2}); // "B_nariz"
    EXPECT_EQ(ringed("Boca"), std::vector<int>{5});  // "E_boca"

    tap("thumbCabelo4");
    frames(5);
    EXPECT_EQ(ringed("Cabelo"), std::vector<int>{4});
    // The hair keeps its colour 0xffbb17, the second of the shipped hair palette: the
    // marker stands on that swatch.
    auto marker = find("mPicker");
    ASSERT_TRUE(marker);
    EXPECT_NEAR(centre("mPicker").x, centre("c2").x, 0.5);

    tap("c5");
    frames(5);
    EXPECT_NEAR(centre("mPicker").x, centre("c5").x, 0.5);
    EXPECT_EQ(ringed("Cabelo"), std::vector<int>{4}) << "a colour changed the chosen style";

    // The eyes have four colours: the other four slots are gone, rim and shine too.
    tap("thumbOlhos2");
    frames(5);
    EXPECT_EQ(ringed("Olhos"), std::vector<int>{2});
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(bool(find("c" + std::to_string(i))), i <= 4) << "slot " << i;
}

} // namespace
