// The player's character view: where it is drawn, the default body, the slots filled from
// the records, the colour rules that survive other changes, the outline bitmap and poses.
#include "CharacterFixture.h"

#include "engine/components/SchedulerComponent.h"
#include "game/Character/CharacterView.h"
#include "game/Manager/PlayerData.h"
#include "platform/Random.h"
#include "platform/display/Bitmap.h"

#include <functional>
#include <set>

using game::CharacterView;
using platform::Value;

namespace character_test {
namespace {

// The view reads the player's records when it is attached, so a test that wants its own records
// puts them in PlayerData before it calls attached(). Without them the default body is drawn.
class CharacterViewTest : public CharacterFixture {
protected:
    std::shared_ptr<CharacterView> attached() {
        auto view = std::make_shared<CharacterView>(0, 0, parent);
        owner->addComponent(view);
        return view;
    }
    // Tests ask for the clip again after a pose change, because setPose puts another clip in the
    // place of the one returned before.
    platform::DisplayObjectPtr skin(const std::shared_ptr<CharacterView>& v) {
        return v->getFirstContent();
    }
};

TEST_F(CharacterViewTest, IsDrawnMirroredInsideTheParentWithTheViewContentLeftEmpty) {
    auto view = std::make_shared<CharacterView>(40, 25, parent);
    ASSERT_EQ(parent->numChildren(), 1);
    EXPECT_EQ(parent->getChildAt(0), view->holder);
    EXPECT_EQ(view->holder->scaleX(), -1);
    EXPECT_EQ(view->currSkin->parent(), view->holder.get());
    // The position given to the constructor goes to the pose clip, while the mirroring belongs to
    // the holder around it.
    EXPECT_EQ(view->currSkin->x(), 40);
    EXPECT_EQ(view->currSkin->y(), 25);
    EXPECT_EQ(view->getContent()->numChildren(), 0);

    auto alone = std::make_shared<CharacterView>();
    EXPECT_EQ(alone->getContent()->getChildAt(0), alone->holder)
        << "without a parent the holder is the content";
    EXPECT_EQ(alone->currSkin->name(), "pose2");
}

TEST_F(CharacterViewTest, WithoutRecordsTheDefaultBodyIsDrawn) {
    auto view = attached();
    auto s = skin(view);
    // Parts drawn per pose carry the pose in their class name, as the hair, shirt and pants do
    // with pose2; the parts of the face do not. An empty name means that the slot stays empty when
    // there is no record.
    struct Case {
        const char* slot;
        const char* className;
    } slots[] = {{"cabeloFrente", "A_penteado_pose2_frente"},
                 {"cabeloCostas", "A_penteado_pose2_atras"},
                 {"cabeca.eyes", "A_olhos"},
                 {"cabeca.nariz", "A_nariz"},
                 {"cabeca.boca", "A_boca"},
                 {"shirt", "A_camisa_pose2"},
                 {"pants", "A_calca_pose2"},
                 {"acessorio", ""},
                 {"cabeca.delineador", "A_olho_delineador1"},
                 {"cabeca.maquiagemDireita", ""},
                 {"cabeca.maquiagemEsquerda", ""}};
    for (const Case& c : slots)
        EXPECT_EQ(in(s, c.slot), c.className) << c.slot;

    // A path into a filled slot includes the class name of what is in it, so a wrong part is
    // reported as -2 and not as some other colour.
    struct Tint {
        const char* layer;
        int64_t color;
    } tints[] = {{"cabeca.cor1", 0x666666},
                 {"dorso.cor1", 0x666666},
                 {"bracoDireito.cor1", 0x666666},
                 {"cabeloFrente.A_penteado_pose2_frente.cor1", 0xffffff},
                 {"cabeca.sombrancelhas.cor1", 0xffffff},
                 {"cabeca.eyes.A_olhos.olhoDireito.cor1", 0xffffff},
                 {"cabeca.eyes.A_olhos.olhoEsquerdo.cor2", 0x666666}, // lids in the skin colour
                 {"cabeca.boca.A_boca.cor1", 0x6c496a},               // the natural mouth colour
                 {"shirt.A_camisa_pose2.cor1", 0xaa0000},
                 {"pants.A_calca_pose2.cor1", 0x00aa00}};
    for (const Tint& t : tints)
        EXPECT_EQ(tint(s, t.layer), t.color) << t.layer;
    EXPECT_EQ(view->getColorSkin().asText(), "0x666666");
    EXPECT_TRUE(view->isPantsVisible());
}

TEST_F(CharacterViewTest, AttachDressesFromThePlayersRecordsReplacingEarlierOnes) {
    Value hair = avatarRow("hair", "B_penteado");
    hair.set("color", "0x3c3c3c");
    Value shoes = itemRow("sho");
    shoes.set("color", "0x123456");
    Value shirt = itemRow("shi");
    record().set(game::PlayerData::MY_AVATAR, Value::object({{"hair", hair}}));
    record().set(game::PlayerData::MY_ITENS, Value::object({{"sho", shoes}, {"shi", shirt}}));
    auto view = std::make_shared<CharacterView>(0, 0, parent);
    // This empty avatar is given before the attach, which must replace it with the player's
    // record; if it stayed, the hair below would be the default one.
    view->setAvatar(Value::object());
    owner->addComponent(view);

    auto s = skin(view);
    EXPECT_EQ(in(s, "cabeloFrente"), "B_penteado_pose2_frente");
    std::string alias = shoes.get("item_alias").asText();
    // The left-foot shoe goes into the right slot: the holder is mirrored.
    EXPECT_EQ(in(s, "sapatoDireito"), alias + "_peEsquerdo");
    EXPECT_EQ(in(s, "sapatoEsquerdo"), alias + "_peDireito");
    EXPECT_EQ(tint(s, "sapatoDireito." + alias + "_peEsquerdo.cor1"), 0x123456);
    EXPECT_EQ(in(s, "shirt"), shirt.get("item_alias").asText() + "_pose2");
    EXPECT_EQ(in(s, "cabeca.eyes"), "A_olhos") << "parts missing from the record take the defaults";
    EXPECT_TRUE(view->getAvatar().get("hair").sameAs(hair))
        << "the records are shared with PlayerData";
}

TEST_F(CharacterViewTest, ADressHidesThePantsThroughEveryOutlineUntilAnotherShirt) {
    auto view = attached();
    auto s = skin(view);
    view->setShirt("A_vestido", "0xff00ff");
    EXPECT_FALSE(view->isPantsVisible());
    EXPECT_FALSE(at(s, "pants")->visible());
    view->setSkin("0xFABFAC"); // another outline rendering
    view->setPose("pose1");    // a whole new dressing keeps it only when the record has the dress
    // The record holds no dress, since setShirt changed only the view. The new pose is therefore
    // dressed in the default shirt, and the pants come back.
    EXPECT_TRUE(view->isPantsVisible());

    view->setShirt("A_vestido", "0xff00ff");
    // While the outline is on, the separate parts are hidden whatever the dress does. The clip's
    // own visibility reflects the rule for the pants only once the outline is off.
    view->lineFilter(false);
    EXPECT_FALSE(at(skin(view), "pants")->visible())
        << "showing the vector parts keeps the dress rule";
    view->lineFilter(true);
    view->setShirt("A_camisa", "0x00ff00");
    EXPECT_TRUE(view->isPantsVisible());
    view->lineFilter(false);
    EXPECT_TRUE(at(skin(view), "pants")->visible());
}

// In these rows red gains 6, green loses 29 and blue gains 4, each held within 0 to 255. 0x666666
// is 102, 102, 102 and becomes 108, 73, 106, which is 0x6c496a; white stops at 255 for red and
// blue, black at 0 for green.
TEST_F(CharacterViewTest, NaturalMouthColourFollowsTheSkin) {
    // A skin colour may also be written in decimal: 16433068 is 0xFABFAC, so both rows expect the
    // same mouth. An empty skin gives the same mouth as black.
    struct Case {
        const char* skin;
        const char* mouth;
    } cases[] = {{"0xFABFAC", "0xffa2b0"}, {"0x666666", "0x6c496a"}, {"0xFFFFFF", "0xffe2ff"},
                 {"0x000000", "0x060004"}, {"16433068", "0xffa2b0"}, {"", "0x060004"}};
    for (const Case& c : cases)
        EXPECT_EQ(CharacterView::mouthColorOf(Value(c.skin)), c.mouth) << c.skin;
}

// Lipstick, eye shadow and strands are kept apart from the parts they colour and are laid on again
// after a change of skin, mouth or hair. New eyes are the exception: their lids return to the skin
// colour.
TEST_F(CharacterViewTest, RememberedMakeupColoursSurviveLaterChanges) {
    auto view = attached();
    const std::string mouth = "cabeca.boca.A_boca.cor1";
    const std::string lid = "cabeca.eyes.A_olhos.olhoDireito.cor2";
    const std::string strand = "cabeloFrente.A_penteado_pose2_frente.cor2";

    view->setLipstick("0xcc0044");
    view->setSkin("0xFABFAC");
    EXPECT_EQ(tint(skin(view), mouth), 0xcc0044) << "lipstick after a skin change";
    view->setMouth("A_boca");
    EXPECT_EQ(tint(skin(view), mouth), 0xcc0044) << "lipstick on a new mouth";

    view->setEyeShadow("0x3300ff");
    view->setSkin("0xCF9E81");
    EXPECT_EQ(tint(skin(view), lid), 0x3300ff) << "eye shadow after a skin change";
    view->setEyes("A_olho", "0x00ff00");
    EXPECT_EQ(tint(skin(view), lid), 0xCF9E81) << "new eyes get lids in the skin colour";

    // The strand layer is looked up first, and the strand checks run only when this hair has one.
    if (at(skin(view), strand)) {
        view->setStrand("0x00ffff");
        view->setHair("A_penteado", "0x231f1c");
        EXPECT_EQ(tint(skin(view), strand), 0x00ffff) << "strands after a hair change";
        EXPECT_EQ(view->getStrand().asText(), "0x00ffff");
    }
    // Without an argument the lipstick is taken off and the mouth follows the current skin,
    // 0xCF9E81: 207, 158, 129 become 213, 129, 133, which is 0xd58185.
    view->setLipstick();
    EXPECT_EQ(tint(skin(view), mouth), 0xd58185) << "none shows the natural mouth colour";
}

// Each case puts its makeup into the record before a new view is attached. No record, an empty
// text and a record of zeros must all leave the same bare face with the plain liner.
TEST_F(CharacterViewTest, MakeupRecordsDrawOnlyWhatTheyHold) {
    struct Case {
        const char* name;
        Value makeup;
        bool blush, glitter;
        const char* liner;
    } cases[] = {
        {"absent", Value(), false, false, "A_olho_delineador1"},
        {"empty text", Value(""), false, false, "A_olho_delineador1"},
        {"zeros", Value::object({{"base", 0}, {"strand", 0}, {"liner", false}}), false, false,
         "A_olho_delineador1"},
        {"full",
         Value::object(
             {{"base", "0xff0000"}, {"liner", true}, {"shadowGlitter", true}, {"mask", 2}}),
         true, true, "A_olho_delineador2"},
    };
    for (const Case& c : cases) {
        record().set(game::PlayerData::MY_MAKEUP, c.makeup);
        auto view = attached();
        auto s = skin(view);
        EXPECT_EQ(in(s, "cabeca.maquiagemDireita") == "blushAvatar", c.blush) << c.name;
        EXPECT_EQ(in(s, "cabeca.maquiagemEsquerda") == "blushAvatar", c.blush) << c.name;
        EXPECT_EQ(in(s, "cabeca.eyes.A_olhos.olhoDireito.glitter") == "GlitterTexture", c.glitter)
            << c.name;
        EXPECT_EQ(in(s, "cabeca.delineador"), c.liner) << c.name;
        if (c.blush) {
            EXPECT_EQ(tint(s, "cabeca.maquiagemDireita.blushAvatar"), 0xff0000);
        }
        // Every case attaches a view of its own to the same owner, so this one is removed before
        // the next is added.
        owner->removeComponent(view);
    }
}

TEST_F(CharacterViewTest, AnAccessoryWithoutItsOwnClassIsDrawnPerPose) {
    auto view = attached();
    view->setAcc("A_camisa", "0x0000ff"); // no class "A_camisa", but "A_camisa_pose2"
    // The name is tried as it stands, and the pose is added only when no such class exists:
    // A_camisa becomes A_camisa_pose2 in this pose, while A_laco below is used unchanged.
    EXPECT_EQ(in(skin(view), "acessorio"), "A_camisa_pose2");
    view->setAcc("A_laco", "0x0000ff");
    EXPECT_EQ(in(skin(view), "acessorio"), "A_laco");
    view->setAcc();
    EXPECT_EQ(in(skin(view), "acessorio"), "");
}

TEST_F(CharacterViewTest, TheOutlineIsRenderedAfterEveryChangeAndStopsWhenSwitchedOff) {
    auto view = std::make_shared<CharacterView>(0, 0, parent);
    EXPECT_EQ(view->outlineRenderCount(), 0u) << "nothing is dressed before attach";
    owner->addComponent(view);
    EXPECT_EQ(view->outlineRenderCount(), 1u) << "the full dressing renders once";

    // Examines the outline as it stands now and returns its bitmap for comparison. It returns a
    // value, and the ASSERT macros work only in functions that return nothing, so a missing bitmap
    // is reported with ADD_FAILURE and an early return.
    auto check = [&](const char* when) -> platform::DisplayObjectPtr {
        auto s = std::dynamic_pointer_cast<platform::Container>(skin(view));
        auto bitmap = s->getChildByName("bitChar");
        if (!bitmap) {
            ADD_FAILURE() << when << ": no outline bitmap";
            return nullptr;
        }
        EXPECT_EQ(s->getChildIndex(bitmap.get()), s->numChildren() - 1) << when << ": on top";
        int bitmaps = 0;
        for (const auto& child : s->children()) {
            bitmaps += child->name() == "bitChar";
            // With the outline on, only its bitmap and the shadow may be visible. A part left
            // visible would be drawn a second time, since the bitmap already shows it.
            bool shown = child->name() == "bitChar" || child->name() == "shadow";
            EXPECT_EQ(child->visible(), shown) << when << ": " << child->name();
        }
        EXPECT_EQ(bitmaps, 1) << when;
        auto bmp = std::dynamic_pointer_cast<platform::Bitmap>(bitmap);
        EXPECT_TRUE(bmp && bmp->bitmapData() && bmp->bitmapData()->width() > 10) << when;
        return bitmap;
    };
    auto first = check("attach");
    // The skin colour reaches many layers, among them the head, the torso, an arm and the eyelids,
    // yet the whole change must cost a single rendering.
    view->setSkin("0xFABFAC");
    EXPECT_EQ(view->outlineRenderCount(), 2u)
        << "one rendering per part operation, nested ones included";
    auto second = check("skin");
    // The pointers are compared, not the pixels: a rendering puts a new bitmap object in the tree,
    // so one kept from before is no longer the one on show.
    EXPECT_NE(first, second);

    view->lineFilter(false);
    view->setShirt("A_vestido", "0x00ff00");
    view->setBase("0xff0000");
    // Two changes were made with the outline off and neither rendered, so the count still stands
    // at 2.
    EXPECT_EQ(view->outlineRenderCount(), 2u);
    auto s = std::dynamic_pointer_cast<platform::Container>(skin(view));
    EXPECT_FALSE(s->getChildByName("bitChar")) << "switched off, the vector drawing is shown again";
    EXPECT_TRUE(at(s, "cabeca")->visible());

    view->lineFilter(true);
    EXPECT_EQ(view->outlineRenderCount(), 3u) << "switched on again, it renders at once";
    check("on again");
    view->lineFilter(true);
    // Asking for the outline when it is already on renders nothing.
    EXPECT_EQ(view->outlineRenderCount(), 3u);
}

// A change of clothes or of the face redraws only the parts it touched: the outline must
// still be the one a whole new rendering makes, in the same place, pixel for pixel.
TEST_F(CharacterViewTest, AnOutlineRedrawnForOneChangeIsTheOneAWholeRenderingMakes) {
    auto view = attached();
    auto outline = [&] {
        auto s = std::dynamic_pointer_cast<platform::Container>(skin(view));
        return std::dynamic_pointer_cast<platform::Bitmap>(s->getChildByName("bitChar"));
    };
    auto alias = [](const Value& row) { return row.get("item_alias").asText(); };
    // The steps build on one another and their order matters. The pants are changed while the
    // dress hides them, so when the shirt brings them back the redrawn outline must show the new
    // ones, not those from before the dress.
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a dress, the pants hidden",
         [&] { view->setShirt(alias(itemRow("shi", "vestido")), "0xff5fa2"); }},
        {"trousers", [&] { view->setPants(alias(itemRow("pan")), "0x123456"); }},
        {"a shirt again, the pants shown", [&] { view->setShirt("A_camisa", "0x00ff00"); }},
        {"shoes", [&] { view->setShoes(alias(itemRow("sho")), "0x5bc0eb"); }},
        {"an accessory", [&] { view->setAcc(Value(alias(itemRow("acc", "tiara"))), "0xffd23f"); }},
        {"no accessory", [&] { view->setAcc(); }},
        {"hair", [&] { view->setHair("B_penteado", "0xffbb17"); }},
        {"lipstick and liner",
         [&] {
             view->setLipstick("0xd62850");
             view->setLiner(true);
         }},
    };
    for (const Step& step : steps) {
        step.change();
        auto redrawn = outline();
        ASSERT_TRUE(redrawn && redrawn->bitmapData()) << step.what;
        // The pixels are copied and the position noted before the outline is switched off and on,
        // because the new rendering takes the place of this bitmap.
        platform::BitmapDataPtr pixels = redrawn->bitmapData()->clone();
        double x = redrawn->x(), y = redrawn->y();
        view->lineFilter(false);
        view->lineFilter(true); // everything drawn anew
        auto whole = outline();
        ASSERT_TRUE(whole && whole->bitmapData()) << step.what;
        EXPECT_EQ(x, whole->x()) << step.what;
        EXPECT_EQ(y, whole->y()) << step.what;
        const platform::BitmapData& expected = *whole->bitmapData();
        // The sizes must agree first, since the loops read both bitmaps at the same coordinates
        // and take their limits from only one of them.
        ASSERT_EQ(pixels->width(), expected.width()) << step.what;
        ASSERT_EQ(pixels->height(), expected.height()) << step.what;
        // Differing pixels are counted and checked once, so a bad step gives one failure with a
        // number instead of one for each pixel.
        int differing = 0;
        for (int py = 0; py < expected.height(); ++py)
            for (int px = 0; px < expected.width(); ++px)
                differing += pixels->getPixel32(px, py) != expected.getPixel32(px, py);
        EXPECT_EQ(differing, 0) << step.what;
    }
}

TEST_F(CharacterViewTest, APoseChangeReplacesTheClipAndKeepsWhereTheCallerPutIt) {
    auto view = attached();
    // This pointer keeps the old clip alive after it has left the tree, so that its missing parent
    // can be checked below.
    auto first = view->currSkin;
    platform::Container* place = first->parent();
    int index = place->getChildIndex(first.get());
    view->getFirstContent()->setScale(0.6);
    view->getFirstContent()->setScaleX(-0.6 * 1.5); // mirrored back and stretched
    view->getFirstContent()->setPosition(12, -7);
    // Taken after the caller has scaled, mirrored and moved the clip, this matrix records where
    // the character is really seen. Each later pose has to end up with the same one.
    platform::Matrix seen = first->concatenatedMatrix();
    view->setPose("pose3");
    EXPECT_EQ(view->currPose, "pose3");
    EXPECT_EQ(view->currSkin->name(), "pose3");
    EXPECT_EQ(first->parent(), nullptr) << "the old pose clip leaves the tree";
    EXPECT_EQ(view->currSkin->parent(), place);
    EXPECT_EQ(place->getChildIndex(view->currSkin.get()), index);
    EXPECT_EQ(in(skin(view), "shirt"), "A_camisa_pose3");
    EXPECT_EQ(view->outlineRenderCount(), 2u);
    // However many changes, one pose clip stands where the first one stood.
    for (const char* pose : {"pose1", "pose2", "pose3", "pose1", "pose2"})
        view->setPose(pose);
    // The comparison comes after six pose changes in all, so a small shift or a lost mirroring at
    // each change would have added up by now.
    platform::Matrix now = view->currSkin->concatenatedMatrix();
    for (auto [a, b] : {std::pair{seen.a, now.a},
                        {seen.b, now.b},
                        {seen.c, now.c},
                        {seen.d, now.d},
                        {seen.tx, now.tx},
                        {seen.ty, now.ty}})
        EXPECT_NEAR(a, b, 1e-9);
    EXPECT_EQ(view->currSkin->parent(), place);
    // One child in all: a clip left behind by any of the changes would still be counted here.
    EXPECT_EQ(place->numChildren(), 1);
}

TEST_F(CharacterViewTest, APoseGivenBeforeTheAttachIsDressedOnce) {
    // Each dressing with its outline costs a frame's worth: the attach makes the only one.
    auto view = std::make_shared<CharacterView>(0, 0, parent);
    view->setPose("pose3");
    view->getFirstContent()->setScale(0.45);
    EXPECT_EQ(view->dressingCount(), 0u) << "no records yet: the pose only chooses the clip";
    EXPECT_EQ(view->outlineRenderCount(), 0u);
    owner->addComponent(view);
    // A pose dressed when it was chosen and again at the attach would make this 2.
    EXPECT_EQ(view->dressingCount(), 1u);
    EXPECT_EQ(view->outlineRenderCount(), 1u);
    EXPECT_EQ(view->currSkin->name(), "pose3");
    EXPECT_EQ(view->currSkin->scaleX(), 0.45) << "where the caller put it before the attach";
    EXPECT_EQ(in(skin(view), "shirt"), "A_camisa_pose3");
    view->setPose("pose1");
    EXPECT_EQ(view->dressingCount(), 2u) << "once attached, a new pose is dressed at once";
    EXPECT_EQ(in(skin(view), "shirt"), "A_camisa_pose1");
}

TEST_F(CharacterViewTest, RandomPoses) {
    auto view = attached();
    std::set<std::string> seen;
    // Thirty draws give each of the three poses ample chance to come up. changeToRandomPose must
    // also leave the current pose every time, while setRandomPose below is only asked to reach all
    // three.
    for (int i = 0; i < 30; ++i) {
        std::string before = view->currPose;
        view->changeToRandomPose();
        EXPECT_NE(view->currPose, before);
        seen.insert(view->currPose);
    }
    EXPECT_EQ(seen.size(), 3u);
    std::set<std::string> random;
    for (int i = 0; i < 30; ++i) {
        view->setRandomPose();
        random.insert(view->currPose);
    }
    EXPECT_EQ(random.size(), 3u);
}

TEST_F(CharacterViewTest, AutomaticPosesRunOnASchedulerOfTheOwner) {
    auto view = attached();
    // The test adds no scheduler of its own, so one must already be on the owner once the view is
    // attached.
    auto scheduler = owner->getComponentByClass<engine::SchedulerComponent>();
    ASSERT_TRUE(scheduler);
    view->setActivePose();
    // setActivePose only plans the pose changes: right after the call two entries wait in the
    // scheduler, and no frame has run yet.
    EXPECT_EQ(scheduler->pendingCount(), 2u);
}

// getAvatar gives a new outer object whose rows are the very ones in the record. Replacing a row
// in it stays local, while a change inside a row is seen by everyone who holds that row.
TEST_F(CharacterViewTest, RecordCopiesAreOneLevelDeep) {
    Value hair = avatarRow("hair", "A_penteado");
    record().set(game::PlayerData::MY_AVATAR, Value::object({{"hair", hair}}));
    auto view = attached();
    Value copy = view->getAvatar();
    copy.set("hair", Value::object());
    EXPECT_TRUE(view->getAvatar().get("hair").sameAs(hair))
        << "replacing a row in the copy leaves the view";
    view->getAvatar().get("hair").set("color", "0x010203");
    EXPECT_EQ(hair.get("color").asText(), "0x010203") << "a change inside a row is shared";
    // getHair gives a row of its own with the same contents, not the row shared with the record.
    EXPECT_FALSE(view->getHair().sameAs(hair));
    EXPECT_EQ(view->getHair().get("avatar_alias").asText(), "A_penteado");
}

TEST_F(CharacterViewTest, RemoveAccTakesTheAccessoryOutOfTheRecordAndRedresses) {
    Value acc = itemRow("acc", "A_laco");
    // The test keeps its own hold on this object. Setting it in the record shares it rather than
    // copying it, so the removal made by the view can be seen here at the end.
    Value itens = Value::object({{"acc", acc}});
    record().set(game::PlayerData::MY_ITENS, itens);
    auto view = attached();
    EXPECT_EQ(in(skin(view), "acessorio"), "A_laco");
    view->removeAcc();
    EXPECT_EQ(in(skin(view), "acessorio"), "");
    EXPECT_FALSE(itens.has("acc")) << "the record is shared with PlayerData";
}

} // namespace
} // namespace character_test
