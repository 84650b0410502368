// The avatar screen in the whole club: a new member comes from the title screen, builds a
// look from the strips and the palette and finishes; the look is saved through
// "saveAvatar", the free photo lands in the album and the world map is asked for. From the
// house the screen shows the saved look and "back" leaves without saving.
#include "support/ClubFixture.h"

#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/Avatar/AvatarGameState.h"
#include "game/Character/CharacterView.h"
#include "game/Manager/PlayerData.h"
#include "game/Manager/SaveFailure.h"
#include "platform/display/TextField.h"
#include "platform/sql/Database.h"

#include <filesystem>
#include <functional>

using clubtest::ClubFixture;
using game::AvatarGameState;
using game::MainGameStateManager;
using platform::Value;

namespace {

// What the world map hook was asked for, standing in for the map itself.
class MapStandIn : public engine::ManagedGameState {};

class Avatar : public ClubFixture {
protected:
    void SetUp() override {
        ClubFixture::SetUp();
        // Each request becomes one string, with " intro" added when the flag is true: ("WorldMap",
        // true) is kept as "WorldMap intro" and ("PlaceHouse", false) as "PlaceHouse". A test can
        // thus compare place and flag at once.
        MainGameStateManager::worldMapStateFactory = [this](const std::string& place, bool run) {
            mapRequests.push_back(place + (run ? " intro" : ""));
            return std::make_shared<MapStandIn>();
        };
    }

    // Title, play, and the avatar screen built.
    void playToAvatar() {
        startToTitle();
        tap("submit_login");
        // ASSERT_TRUE returns without a value, so this helper has to stay void.
        ASSERT_TRUE(framesUntil([this] { return sawState("AvatarGameState", "activate"); }))
            << "no avatar screen";
        frames(5);
        ASSERT_TRUE(screen());
    }
    std::shared_ptr<AvatarGameState> screen() const {
        return std::dynamic_pointer_cast<AvatarGameState>(manager()->activeState());
    }
    // Opens its own read-only connection on each call, so the answer comes from the database file
    // and not from anything the game holds in memory.
    Value query(const std::string& sql) const {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        return db.prepare(sql).all();
    }
    // The order by row id makes the JSON comparable as one string, and makes the order of saving
    // part of what is tested. No rows read as "[]".
    std::string avatarRows() const {
        return query("SELECT avatar_id, color FROM useravatar WHERE user_id = 1 ORDER BY "
                     "userAvatar_id")
            .toJson();
    }
    // The colour stays in JSON form, so a text keeps its quotes and a missing colour reads null: 9
    // "0xFABFAC" against 16 null. A colour stored as the text "null" would therefore not pass for
    // none.
    std::string chosen(AvatarGameState::Kind kind) const {
        return std::to_string(screen()->equiped(kind)) + " " + screen()->color(kind).toJson();
    }
    void tapMany(const std::string& name, int times) {
        for (int i = 0; i < times; ++i)
            tap(name);
    }

    // Kept in order of arrival, so the size also tells whether the screen asked to leave more than
    // once.
    std::vector<std::string> mapRequests;
};

using K = AvatarGameState::Kind;

TEST_F(Avatar, ANewMemberSeesTheStartingLookAndTheShippedStrips) {
    playToAvatar();
    auto s = screen();
    EXPECT_TRUE(s->isFromLoginScreen());
    // The starting look, by id and colour (pele 9, A_penteado 13, A_olho 10, B_nariz 16, E_boca
    // 28).
    EXPECT_EQ(chosen(K::SKIN), R"(9 "0xFABFAC")");
    EXPECT_EQ(chosen(K::HAIR), R"(13 "0xffbb17")");
    EXPECT_EQ(chosen(K::EYES), R"(10 "0xb38647")");
    EXPECT_EQ(chosen(K::NOSE), "16 null");
    EXPECT_EQ(chosen(K::MOUTH), "28 null");
    // The character on screen is asked separately from the chosen values above: a right choice
    // with a wrongly dressed figure fails here.
    EXPECT_EQ(s->getCharacter()->getColorSkin().text(), "0xFABFAC");
    EXPECT_EQ(s->getCharacter()->getHairColor().text(), "0xffbb17");

    struct Strip {
        K kind;
        size_t thumbs;
        bool nextShown;
    };
    for (const Strip& c :
         {Strip{K::SKIN, 5, false}, Strip{K::HAIR, 10, true}, Strip{K::EYES, 3, false},
          Strip{K::NOSE, 5, false}, Strip{K::MOUTH, 5, false}}) {
        // Names the strip in any failure below, since all five kinds run through the same lines.
        SCOPED_TRACE(AvatarGameState::typeOf(c.kind));
        EXPECT_EQ(s->thumbnails(c.kind).size(), c.thumbs);
        // Unscrolled, a strip sits exactly at the start x; scrolling moves it left from there.
        EXPECT_EQ(s->strip(c.kind)->x(), s->getStartX());
        EXPECT_TRUE(s->strip(c.kind)->mask()) << "a strip shows only its window of five";
    }
    // Swatches carry the palette's colours; the one nose row per thumbnail carries white.
    EXPECT_EQ(s->thumbnails(K::SKIN)[3].color.text(), "0xCF9E81");
    EXPECT_EQ(s->thumbnails(K::NOSE)[0].color.text(), "0xffffff");

    auto scene = s->getScene();
    EXPECT_FALSE(scene->getChildByName("back")->visible()) << "no way back for a new member";
    EXPECT_FALSE(scene->getChildByName("pallete")->visible());
    EXPECT_EQ(engine::GameCore::getInstance()->getRenderManager()->getWorldCanvas(), scene);
    // The area depends on how the screen was entered: the world map for a new member, "PlaceHouse"
    // when the state is built with false, as in the last test.
    EXPECT_EQ(s->getCurrentArea(), "WorldMap");
    EXPECT_TRUE(s->loadAnimation);
    EXPECT_EQ(s->getGameId(), "AvatarGame");
}

TEST_F(Avatar, TheHairStripScrollsOneThumbnailAtATime) {
    playToAvatar();
    auto s = screen();
    auto scene = s->getScene();
    EXPECT_FALSE(scene->getChildByName("antCabelo")->visible());
    EXPECT_FALSE(scene->getChildByName("proxOlhos")->visible()) << "three eyes fit on one page";
    // Ten hair thumbnails in a window of five leave 10 - 5 = 5 steps, so five taps reach the end.
    tapMany("proxCabelo", 5);
    EXPECT_EQ(s->offset(K::HAIR), 5);
    EXPECT_EQ(s->strip(K::HAIR)->x(), s->getStartX() - 5 * AvatarGameState::ITEM_OFFSET);
    EXPECT_FALSE(scene->getChildByName("proxCabelo")->visible()) << "the last page";
    // Called directly because the button is hidden by now; the limit must hold in nextPage itself
    // and not only through the hidden button.
    s->nextPage(K::HAIR);
    EXPECT_EQ(s->offset(K::HAIR), 5) << "no sixth step";
    tap("antCabelo");
    EXPECT_EQ(s->offset(K::HAIR), 4);
    EXPECT_TRUE(scene->getChildByName("proxCabelo")->visible());
    s->nextPage(K::EYES);
    EXPECT_EQ(s->offset(K::EYES), 0);
}

// The colour a thumbnail is drawn in: the tint of its first layer of that name.
uint32_t drawnColour(const AvatarGameState::Thumb& thumb, const char* name) {
    // A std::function because the lambda calls itself. At each level a direct child of that name
    // wins; otherwise the children are searched depth first, and the first hit ends the search.
    std::function<platform::DisplayObjectPtr(const platform::Container&)> layer =
        [&](const platform::Container& c) -> platform::DisplayObjectPtr {
        if (auto cor = c.getChildByName(name)) return cor;
        for (const auto& child : c.children())
            if (auto sub = std::dynamic_pointer_cast<platform::Container>(child))
                if (auto found = layer(*sub)) return found;
        return nullptr;
    };
    auto cor = layer(*thumb.button);
    // Without such a layer the answer is 0xFFFFFFFF, which equals none of the six-digit colours
    // the test expects, so a renamed or lost layer fails instead of passing.
    return cor ? cor->colorTransform().color() : 0xFFFFFFFFu;
}

TEST_F(Avatar, EveryHairstyleAndEyeThumbnailShowsTheColourItGives) {
    playToAvatar();
    auto s = screen();
    // Compares the tint drawn with the colour the thumbnail would give. The latter is text such as
    // "0xffbb17"; stoul in base 16 accepts the prefix and either letter case, so both sides meet
    // as numbers.
    auto expectDrawnIn = [&](K kind, const char* layer, uint32_t rgb) {
        for (const auto& thumb : s->thumbnails(kind)) {
            EXPECT_EQ(drawnColour(thumb, layer), rgb) << thumb.button->name();
            EXPECT_EQ(std::stoul(thumb.color.text(), nullptr, 16), rgb) << thumb.button->name();
        }
    };
    // The starting look's hair and eyes.
    expectDrawnIn(K::HAIR, "cor1", 0xffbb17);
    expectDrawnIn(K::EYES, "iris", 0xb38647);
    // The palette serves the part pressed last, so a thumbnail of the right strip has to come
    // before the swatch: hair before c4 here, eyes before c2 below.
    tap("thumbCabelo3");
    tap("c4"); // black
    expectDrawnIn(K::HAIR, "cor1", 0x231f1c);
    // A press on any of them gives black hair, as drawn.
    tap("thumbCabelo5");
    EXPECT_EQ(s->getCharacter()->getHairColor().text(), "0x231f1c");
    tap("thumbOlhos2");
    tap("c2"); // blue
    expectDrawnIn(K::EYES, "iris", 0x6fcaec);
}

TEST_F(Avatar, BuildingALookAndFinishingSavesItTakesTheFreePhotoAndOpensTheMap) {
    playToAvatar();
    auto s = screen();
    auto view = s->getCharacter();

    tap("thumbPele2");
    // The skin swatches share avatar id 9 and differ in colour alone, so the id stays while the
    // colour changes.
    EXPECT_EQ(chosen(K::SKIN), R"(9 "0xFAE1CB")");
    EXPECT_EQ(view->getColorSkin().text(), "0xFAE1CB");
    EXPECT_FALSE(s->getScene()->getChildByName("pallete")->visible()) << "the skin has no palette";

    tap("thumbCabelo3"); // C_penteado keeps the hair colour
    EXPECT_EQ(chosen(K::HAIR), R"(22 "0xffbb17")");
    ASSERT_TRUE(s->getScene()->getChildByName("pallete")->visible());
    auto pallete = s->getScene()->getChildAs<platform::Container>("pallete");
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(
            pallete->getChildByName(std::string(1, 'c').append(std::to_string(i)))->visible())
            << i;
    tap("c4"); // the style stays, the colour changes
    EXPECT_EQ(chosen(K::HAIR), R"(22 "0x231f1c")");
    EXPECT_EQ(view->getHairColor().text(), "0x231f1c");
    // The picker marks the chosen swatch by taking over its x.
    EXPECT_EQ(pallete->getChildByName("mPicker")->x(), pallete->getChildByName("c4")->x());

    tap("thumbOlhos2"); // B_olho keeps the eye colour; four colours, the rest hidden
    EXPECT_EQ(chosen(K::EYES), R"(15 "0xb38647")");
    EXPECT_TRUE(pallete->getChildByName("c4")->visible());
    EXPECT_FALSE(pallete->getChildByName("c5")->visible());
    EXPECT_FALSE(pallete->getChildByName("_5")->visible());
    tap("c2");
    EXPECT_EQ(chosen(K::EYES), R"(15 "0x6fcaec")");

    tap("thumbNariz3");
    EXPECT_EQ(chosen(K::NOSE), "17 null");
    EXPECT_FALSE(pallete->visible()) << "a nose has no palette";
    tap("thumbBoca1");
    EXPECT_EQ(chosen(K::MOUTH), "12 null");
    EXPECT_EQ(avatarRows(), "[]") << "nothing is saved before finishing";

    tap("avatarFinalizar");
    // Five rows in order; nose and mouth without colour.
    EXPECT_EQ(avatarRows(),
              R"([{"avatar_id":9,"color":"0xFAE1CB"},{"avatar_id":22,"color":"0x231f1c"},)"
              R"({"avatar_id":15,"color":"0x6fcaec"},{"avatar_id":17,"color":null},)"
              R"({"avatar_id":12,"color":null}])");
    // Finishing must also refresh the record in memory, where the look is keyed by type ("hair",
    // "eyes") and not by position.
    Value mine = game::PlayerData::record().get("myAvatar");
    EXPECT_EQ(mine.get("hair").get("avatar_alias").text(), "C_penteado");
    EXPECT_EQ(mine.get("eyes").get("color").text(), "0x6fcaec");

    // The photo: in the table and in the album folder, and free.
    Value photos = query("SELECT userPhotos_game AS game, userPhotos_fileName AS file FROM "
                         "userphotos WHERE user_id = 1");
    // Stops the test here if the count is wrong, as the lines below read row 0.
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos.at(0).get("game").text(), "AvatarGame");
    EXPECT_TRUE(std::filesystem::exists(storage + "/uploads/AvatarGame/1/" +
                                        photos.at(0).get("file").text()));
    // A paid photo costs five stars, so 10 would have become 5. The stored value and the one in
    // the record are both checked, as either could change alone.
    EXPECT_EQ(
        query("SELECT user_stars FROM user WHERE user_id = 1").at(0).get("user_stars").toJson(),
        "10");
    EXPECT_EQ(game::PlayerData::record().get("userData").get("user_stars").toJson(), "10");
    EXPECT_TRUE(logLines("Cada foto custa").empty()) << "nothing is asked";

    EXPECT_EQ(mapRequests, std::vector<std::string>{"WorldMap intro"});
    EXPECT_TRUE(s->isWaitingServer());
    // The waiting flag is still set after a successful save, and this second press must run into
    // it: neither another photo nor another map request may follow.
    s->finishPressed();
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM userphotos").at(0).get("n").toJson(), "1")
        << "no second photo";
    EXPECT_EQ(mapRequests.size(), 1u) << "once finishing has started, presses are ignored";
    ASSERT_TRUE(framesUntil([this] { return sawState("MapStandIn", "activate"); }));
    EXPECT_TRUE(sawState("AvatarGameState", "unload"));
}

// Five rows are written even though nothing was pressed, so a save covers the whole look and not
// just the changed parts.
TEST_F(Avatar, SavingWithoutChangesStoresTheStartingLook) {
    playToAvatar();
    tap("avatarFinalizar");
    EXPECT_EQ(avatarRows(),
              R"([{"avatar_id":9,"color":"0xFABFAC"},{"avatar_id":13,"color":"0xffbb17"},)"
              R"({"avatar_id":10,"color":"0xb38647"},{"avatar_id":16,"color":null},)"
              R"({"avatar_id":28,"color":null}])");
}

TEST_F(Avatar, AFailedSaveLeavesTheScreenAsItIsAndMayBeTriedAgain) {
    playToAvatar();
    auto s = screen();
    // The avatar table is out of reach for a moment: the save answers with an error.
    auto renameAvatarTable = [this](const char* from, const char* to) {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadWrite);
        db.exec(std::string("ALTER TABLE ") + from + " RENAME TO " + to);
    };
    renameAvatarTable("useravatar", "useravatar_away");
    tap("thumbBoca2");
    s->finishPressed();
    EXPECT_TRUE(eventsOf("service").size() > 0);
    EXPECT_EQ(eventsOf("service").back().get("status").text(), "error");
    // Unlike after a success, the flag is cleared; otherwise the second try below would be
    // ignored.
    EXPECT_FALSE(s->isWaitingServer());
    EXPECT_TRUE(mapRequests.empty()) << "the screen stays";
    EXPECT_EQ(manager()->activeState(), s);
    EXPECT_EQ(chosen(K::MOUTH), "25 null") << "the choices stay";
    // The child is told, and the window's button gives the screen back.
    std::vector<Value> windows = eventsOf("window");
    // Calling back() on an empty vector is undefined, so the test must stop here if no window
    // came.
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back().get("class").text(), "WindowMessageError");
    EXPECT_EQ(windows.back().get("text").text(), game::SaveFailure::MESSAGE);
    tap("btnOk");
    renameAvatarTable("useravatar_away", "useravatar");
    tap("avatarFinalizar");
    EXPECT_EQ(mapRequests, std::vector<std::string>{"WorldMap intro"});
    // Exactly five: the failed try left no rows behind and the second did not double them.
    EXPECT_EQ(
        query("SELECT COUNT(*) AS n FROM useravatar WHERE user_id = 1").at(0).get("n").toJson(),
        "5");
}

TEST_F(Avatar, FromTheHouseTheSavedLookIsShownAndBackLeavesWithoutSaving) {
    startToTitle();
    // A member whose avatar was saved before (Ana Maria, hair B_penteado in 0x3c3c3c).
    Value& record = game::PlayerData::record();
    record.get("userData").set("user_name", "Ana Maria");
    Value mine = Value::object();
    Value all = record.get("allAvatars");
    for (size_t i = 0; i < all.size(); ++i) {
        // Cloned so that the colours set below land on a copy and not on the row of the shared
        // avatar list.
        Value row = all.at(i).cloneObject();
        std::string alias = row.get("avatar_alias").text();
        if (alias == "pele") row.set("color", "0xCF9E81");
        if (alias == "B_penteado") row.set("color", "0x3c3c3c");
        if (alias == "C_olho") row.set("color", "0x5dce52");
        // One alias per type, because the look is keyed by avatar_type and a second of the same
        // type would replace the first. Nose and mouth get no colour, hence "18 null" further
        // down.
        if (alias == "pele" || alias == "B_penteado" || alias == "C_olho" || alias == "D_nariz" ||
            alias == "A_boca")
            mine.set(row.get("avatar_type").text(), row);
    }
    record.set("myAvatar", mine);
    // The record has to be complete before this line, since the screen and its character take the
    // look from it.
    manager()->setActiveState(std::make_shared<AvatarGameState>(false));
    ASSERT_TRUE(
        framesUntil([this] { return screen() && sawState("AvatarGameState", "activate"); }));
    frames(3);
    auto s = screen();
    EXPECT_EQ(chosen(K::SKIN), R"(9 "0xCF9E81")");
    EXPECT_EQ(chosen(K::HAIR), R"(21 "0x3c3c3c")");
    EXPECT_EQ(chosen(K::EYES), R"(20 "0x5dce52")");
    EXPECT_EQ(chosen(K::NOSE), "18 null");
    EXPECT_EQ(s->getCharacter()->getHairColor().text(), "0x3c3c3c")
        << "the view dressed itself from the record";
    // The first name alone is shown: "Ana Maria" becomes "Ana".
    EXPECT_EQ(s->getScene()->getChildAs<platform::TextField>("avatarNome")->text(), "Ana");
    EXPECT_EQ(s->getCurrentArea(), "PlaceHouse");
    EXPECT_FALSE(s->loadAnimation);

    tap("back");
    EXPECT_EQ(mapRequests, std::vector<std::string>{"PlaceHouse"});
    EXPECT_EQ(avatarRows(), "[]") << "back saves nothing";
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM userphotos").at(0).get("n").toJson(), "0");
    // Leaving through "back" blocks finishing as well, so a late press cannot save the look after
    // all.
    s->finishPressed();
    EXPECT_EQ(avatarRows(), "[]") << "the screen is leaving";
}

} // namespace
