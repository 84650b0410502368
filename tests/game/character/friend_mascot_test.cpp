// Friends drawn from the catalogues (kept records, the hair colours that suit the skin,
// empty draws) and the mascot's poses with and without its outline.
#include "CharacterFixture.h"

#include "game/Character/NCPCharacterView.h"
#include "game/Character/ZuliView.h"
#include "game/Manager/PlayerData.h"
#include "platform/Random.h"
#include "platform/display/Bitmap.h"

#include <algorithm>

using game::NCPCharacterView;
using game::ZuliView;
using platform::Value;

namespace character_test {
namespace {

using FriendTest = CharacterFixture;
using MascotTest = CharacterFixture;

TEST_F(FriendTest, HairColoursSuitTheDrawnSkin) {
    // The probe is not added to the owner; it only lends its two colour tables. The references
    // below point into it, so it has to outlive the loop.
    NCPCharacterView probe;
    const auto& light = probe.hairExpection[0];
    const auto& dark = probe.hairExpection[1];
    int darker = 0, lighter = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // The shared generator is reseeded before each view is built, so every round draws the
        // same look on each run and a failing seed can be replayed.
        platform::Random::global().reseed(seed);
        auto view = std::make_shared<NCPCharacterView>(0, 0, parent);
        owner->addComponent(view);
        std::string skinColor = view->getAvatar().get("skin").get("color").asText();
        std::string hair = view->getAvatar().get("hair").get("color").asText();
        // These two skins take the second table and any other skin takes the first. The comparison
        // is on text, so the mix of upper and lower case in the colours matters.
        bool isDark = skinColor == "0xCF9E81" || skinColor == "0x886b58";
        const auto& allowed = isDark ? dark : light;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), hair), allowed.end())
            << skinColor << " with " << hair;
        EXPECT_EQ(view->getColorSkin().asText(), skinColor);
        (isDark ? darker : lighter)++;
        owner->removeComponent(view);
    }
    // Without these two checks a draw that gave only one kind of skin would pass with the other
    // table untested.
    EXPECT_GT(darker, 0);
    EXPECT_GT(lighter, 0);
}

TEST_F(FriendTest, NeverReadsThePlayersRecordsAndKeepsTheOnesHandedOver) {
    Value mine = Value::object(
        {{"hair", Value::object({{"avatar_alias", "C_penteado"}, {"color", "0xff0000"}})}});
    record().set(game::PlayerData::MY_AVATAR, mine);
    // The player's clothes are an empty record, so the four items found on the random friend below
    // cannot have come from it.
    record().set(game::PlayerData::MY_ITENS, Value::object());

    auto random = std::make_shared<NCPCharacterView>(0, 0, parent);
    owner->addComponent(random);
    EXPECT_FALSE(random->getAvatar().get("hair").sameAs(mine.get("hair")));
    for (const char* part : {"skin", "hair", "eyes", "nose", "mouth"})
        EXPECT_TRUE(random->getAvatar().has(part)) << part;
    for (const char* item : {"acc", "shi", "pan", "sho"})
        EXPECT_TRUE(random->getItens().has(item)) << item;
    // An empty record is told apart from no record at all: the random friend has the first, the
    // friend handed clothes at the end of this test has the second.
    EXPECT_TRUE(random->getMakeup().isObject() && random->getMakeup().size() == 0)
        << "no makeup by default";

    Value given = Value::object(
        {{"skin", Value::object({{"color", "0x886b58"}})},
         {"hair", Value::object({{"avatar_alias", "B_penteado"}, {"color", "0x57271c"}})}});
    auto kept = std::make_shared<NCPCharacterView>(0, 0, parent);
    // The body is handed over before addComponent, which is where the missing parts of the look
    // are drawn.
    kept->setAvatar(given);
    owner->addComponent(kept);
    EXPECT_TRUE(kept->getAvatar().get("hair").sameAs(given.get("hair")));
    // The symbol is built from the alias in the record: "B_penteado" gains the pose and the side,
    // giving "B_penteado_pose2_frente".
    EXPECT_EQ(in(kept->getFirstContent(), "cabeloFrente"), "B_penteado_pose2_frente");
    EXPECT_EQ(kept->getColorSkin().asText(), "0x886b58");
    EXPECT_TRUE(kept->getItens().has("shi")) << "random clothes for a friend given only a body";

    auto dressed = std::make_shared<NCPCharacterView>(0, 0, parent);
    // Even an empty record counts as clothes handed over, which is enough to change how the makeup
    // is settled.
    dressed->setItens(Value::object());
    owner->addComponent(dressed);
    EXPECT_TRUE(dressed->getMakeup().isNone()) << "a friend handed clothes gets no makeup record";
}

TEST_F(FriendTest, TheFriendLeftByTheMapIsTakenOnceInWhateverFormSheCame) {
    const Value given = Value::object(
        {{"skin", Value::object({{"color", "0x886b58"}})},
         {"hair", Value::object({{"avatar_alias", "B_penteado"}, {"color", "0x57271c"}})}});
    struct Case {
        const char* what;
        Value client;
        bool wearsGiven;
    };
    const Case cases[] = {
        {"no friend", Value(), false},
        {"a friend with her avatar", Value::object({{"avatar", given}}), true},
        {"an avatar that is not a record", Value::object({{"avatar", "B_penteado"}}), false},
        {"an avatar as a list", Value::object({{"avatar", Value::list()}}), false},
        {"a friend that is not a record", Value("amiga"), false},
    };
    for (const Case& c : cases) {
        record().set(game::PlayerData::CLIENT, c.client);
        auto view = std::make_shared<NCPCharacterView>(0, 0, parent);
        // The friend is taken between construction and addComponent, so that her avatar is in
        // place before a random one would be drawn.
        view->takeFriendFromClient("FriendTest");
        owner->addComponent(view);
        // The slot is emptied in all five cases, including those where what it held could not be
        // used.
        EXPECT_TRUE(record().get(game::PlayerData::CLIENT).isNone()) << c.what << ": taken once";
        // This checks both directions: the hair must match the given one in the one usable case
        // and must differ in the other four.
        EXPECT_EQ(view->getAvatar().get("hair").sameAs(given.get("hair")), c.wearsGiven) << c.what;
        if (!c.wearsGiven) { // a whole random look
            for (const char* part : {"skin", "hair", "eyes", "nose", "mouth"})
                EXPECT_TRUE(view->getAvatar().has(part)) << c.what << ": " << part;
        }
        owner->removeComponent(view);
    }
}

TEST_F(FriendTest, EmptyDrawsGiveTheDefaultBodyAndClothes) {
    auto view = std::make_shared<NCPCharacterView>(0, 0, parent);
    // The flags are set after construction and still take effect, because the look is put together
    // when the view is added to its owner.
    view->HAS_AVATAR = false;
    view->HAS_CLOTH = false;
    view->HAS_MAKEUP = true;
    owner->addComponent(view);
    auto s = view->getFirstContent();
    EXPECT_EQ(view->getColorSkin().asText(), "0x666666");
    // Shirt and pants fall back to the "A_" pieces in pose 2, while the right shoe has no default
    // and its slot reads as empty text.
    EXPECT_EQ(in(s, "shirt"), "A_camisa_pose2");
    EXPECT_EQ(in(s, "pants"), "A_calca_pose2");
    EXPECT_EQ(in(s, "sapatoDireito"), "");
    Value makeup = view->getMakeup();
    for (const char* field : {"base", "shadow", "mask", "lipstick"}) {
        ASSERT_TRUE(makeup.get(field).isInteger()) << field;
        // The bound is 255 * 255 * 255 = 16,581,375, slightly under the largest 24-bit colour,
        // 16,777,215.
        EXPECT_LT(makeup.get(field).asInt(), 255 * 255 * 255) << field;
    }
}

TEST_F(MascotTest, PosesWithAndWithoutTheOutline) {
    auto view = std::make_shared<ZuliView>(30, 40, parent);
    EXPECT_EQ(view->currPose, "ZuliPose01");
    EXPECT_EQ(view->holder->parent(), parent.get());
    // The constructor's position goes to the first skin; poses set later are expected at 0, 0 on
    // the x axis check below.
    EXPECT_EQ(view->currSkin->x(), 30);
    EXPECT_EQ(view->currSkin->y(), 40);

    for (bool outline : {false, true}) {
        view->lineFilter(outline);
        for (const char* pose :
             {ZuliView::POSE_1, ZuliView::POSE_2, ZuliView::POSE_3, ZuliView::POSE_4}) {
            view->setActivePose(pose);
            EXPECT_EQ(view->currPose, pose);
            // One child means the former pose was taken out of the holder and not left under the
            // new one.
            ASSERT_EQ(view->holder->numChildren(), 1) << pose;
            EXPECT_EQ(view->currSkin->name(), pose);
            EXPECT_EQ(view->currSkin->x(), 0) << "a later pose starts at the origin";
            // Child 0 is drawn first, so the outline has to be there to lie beneath the artwork.
            // Comparing with the flag also proves that the bitmap is absent when the outline is
            // off.
            auto bottom = view->currSkin->getChildAt(0);
            EXPECT_EQ(bottom->name() == ZuliView::OUTLINE_BITMAP, outline) << pose;
            if (outline) {
                EXPECT_TRUE(std::dynamic_pointer_cast<platform::Bitmap>(bottom));
                EXPECT_TRUE(view->currSkin->getChildByName("shadow")->visible()) << "shown again";
            }
        }
    }
    // The filter was left on by the loop, so this covers going back: a pose set after switching it
    // off carries no outline bitmap.
    view->lineFilter(false);
    view->setActivePose(ZuliView::POSE_3);
    EXPECT_FALSE(view->currSkin->getChildByName(ZuliView::OUTLINE_BITMAP));
}

} // namespace
} // namespace character_test
