// The tutorial on the running world map: the highlighted place and the boxes of each
// stage, the stage advanced and saved after a visit, the place texts, and the mini-game
// hints shown once per run.
#include "support/WorldFixture.h"

#include "engine/gamecore/GameObject.h"
#include "game/Components/InteractiveComponent.h"
#include "game/Manager/SaveFailure.h"
#include "game/PirulandaUtil/Windows.h"
#include "platform/automation/ControlAudit.h"
#include "platform/automation/DrawnObjects.h"
#include "platform/automation/TextAudit.h"
#include "platform/display/TextField.h"

#include <algorithm>

using namespace clubtest;
using game::TutorialManager;

class Tutorial : public WorldFixture {
protected:
    std::string boxText(const std::string& box) const {
        auto container = std::dynamic_pointer_cast<platform::Container>(child(box));
        auto field = container ? container->getChildAs<platform::TextField>("winMsg") : nullptr;
        return field ? field->text() : "";
    }
    std::vector<std::string> reachablePlaces() const {
        std::vector<std::string> out;
        for (const char* place : {"PlaceHouse", "PlaceSalon", "PlaceCastle", "PlacePetshop"})
            if (map()->hasWaypoint(place)) out.push_back(place);
        return out;
    }
    void visitAndLeave(const std::string& place) {
        tap(place);
        ASSERT_TRUE(framesUntil([&] { return sceneShown(place); }, 60)) << place;
        tap("exit_scene");
        ASSERT_TRUE(sceneShown("WorldMap"));
    }
    std::vector<std::string> windowTexts() const {
        std::vector<std::string> out;
        for (const platform::Value& e : eventsOf("window"))
            out.push_back(e.get("text").text());
        return out;
    }
};

struct StageCase {
    platform::Value stage; // as the database may deliver it
    std::vector<std::string> reachable;
    bool welcome;
    bool salonBox;
    std::string salonText;
};

class TutorialStage : public Tutorial, public testing::WithParamInterface<StageCase> {};

TEST_P(TutorialStage, HighlightsItsPlaceOnTheMap) {
    const StageCase& c = GetParam();
    openWorld("WorldMap", false, c.stage);
    EXPECT_EQ(reachablePlaces(), c.reachable);
    EXPECT_EQ(bool(map()->message()), c.welcome);
    EXPECT_EQ(child("salonTutorialBox")->visible(), c.salonBox);
    if (!c.salonText.empty()) {
        EXPECT_EQ(boxText("salonTutorialBox"), c.salonText);
    }
    EXPECT_EQ(TutorialManager::stage(), int(c.stage.asInt()));
    EXPECT_TRUE(playerData().get("myTutorial").get("tutorial_stage").isInteger());
}

INSTANTIATE_TEST_SUITE_P(
    Stages, TutorialStage,
    testing::Values(
        StageCase{0, {"PlaceHouse"}, true, false, ""},
        StageCase{"1", {"PlaceSalon"}, false, true, ""},
        StageCase{2, {"PlaceCastle"}, false, true, "Vamos visitar o castelo agora. Podemos ir?"},
        StageCase{
            3, {"PlaceHouse", "PlaceSalon", "PlaceCastle", "PlacePetshop"}, false, false, ""}));

TEST_F(Tutorial, VisitingTheHouseAdvancesTheStageAndSavesIt) {
    openWorld("WorldMap", false, 0);
    // Shown again each time the map comes back, until the house has been visited.
    manager()->requestWorldMapState("WorldMap", false);
    ASSERT_TRUE(framesUntil([this] { return scenes().size() == 2 && map() && map()->scene; }));
    EXPECT_TRUE(map()->message());
    tap("btnOk");
    visitAndLeave("PlaceHouse");
    EXPECT_EQ(TutorialManager::stage(), TutorialManager::TUTORIAL_SALON);
    EXPECT_EQ(reachablePlaces(), std::vector<std::string>{"PlaceSalon"});
    EXPECT_FALSE(map()->message());
    platform::Value row = tutorialRow();
    EXPECT_EQ(row.get("tutorial_stage").toJson(), "1");
    EXPECT_EQ(row.get("kind").text(), "integer");

    // Entering the salon and leaving at once advances it again.
    visitAndLeave("PlaceSalon");
    EXPECT_EQ(tutorialRow().get("tutorial_stage").toJson(), "2");
    EXPECT_EQ(boxText("salonTutorialBox"), "Vamos visitar o castelo agora. Podemos ir?");
}

TEST_F(Tutorial, AStageThatCannotBeSavedIsToldAndNotShown) {
    openWorld("WorldMap", false, 0);
    tap("btnOk");
    // The tutorial's table is out of reach: the save answers with an error.
    {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadWrite);
        db.exec("ALTER TABLE usertutorial RENAME TO usertutorial_away");
    }
    visitAndLeave("PlaceHouse");
    EXPECT_EQ(TutorialManager::stage(), TutorialManager::TUTORIAL_HOUSE) << "the stored stage";
    EXPECT_EQ(reachablePlaces(), std::vector<std::string>{"PlaceHouse"});
    std::vector<std::string> texts = windowTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), game::SaveFailure::MESSAGE), texts.end());
    for (const platform::Value& e : eventsOf("log"))
        EXPECT_EQ(e.get("text").text().find("etapa 1 salva"), std::string::npos);
}

TEST_F(Tutorial, TheHouseBoxSaysGoodbyeAtTheFourthSetUp) {
    openWorld("PlaceHouse", false, 0);
    // The house before the map in this run: the tutorial has no record yet.
    EXPECT_FALSE(child("houseTutorialBox")->visible());
    manager()->requestWorldMapState("WorldMap", false);
    ASSERT_TRUE(framesUntil([this] { return scenes().size() == 2 && map() && map()->scene; }));
    const std::string goodbye =
        "O Vuvez tem várias outras brincadeiras. Vamos sair que eu quero te mostrar o meu "
        "novo Salão de Beleza.";
    const bool shown[] = {true, false, false, true, false};
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE(visit);
        manager()->requestWorldMapState("PlaceHouse", false);
        size_t before = scenes().size();
        ASSERT_TRUE(
            framesUntil([&] { return scenes().size() == before + 1 && map() && map()->scene; }));
        EXPECT_EQ(child("houseTutorialBox")->visible(), shown[visit]);
        if (visit == 3) {
            EXPECT_EQ(boxText("houseTutorialBox"), goodbye);
        }
    }
    EXPECT_EQ(TutorialManager::tutorialStep(), 4);
}

TEST_F(Tutorial, MiniGameHintsComeTwoInARowOncePerRunAtTheirStage) {
    openWorld("WorldMap", false, 1);
    // The hints' windows go to an owner of their own that outlives the test's frames.
    auto owner = std::make_shared<engine::GameObject>();
    TutorialManager::setCastleCake(*owner); // stage 2's hint: nothing at stage 1
    EXPECT_TRUE(windowTexts().empty());
    TutorialManager::setSalonManicure(*owner);
    ASSERT_EQ(windowTexts().size(), 1u);
    EXPECT_EQ(windowTexts()[0],
              "O seu objetivo é pintar as unhas da amiguinha conforme ela está imaginando.");
    EXPECT_EQ(eventsOf("window")[0].get("title").text(), "Tutorial");
    // The second message follows when the child closes the first: not pressed here (see
    // the report on the shared window's answer on the world map).
    TutorialManager::setSalonManicure(*owner); // played again: no hint
    EXPECT_EQ(windowTexts().size(), 1u);

    // The salon then tells which game is left.
    manager()->requestWorldMapState("PlaceSalon", false);
    size_t before = scenes().size();
    ASSERT_TRUE(
        framesUntil([&] { return scenes().size() == before + 1 && map() && map()->scene; }));
    EXPECT_TRUE(child("salonTutorialBox")->visible()); // first visit: the box as drawn
    manager()->requestWorldMapState("PlaceSalon", false);
    ASSERT_TRUE(
        framesUntil([&] { return scenes().size() == before + 2 && map() && map()->scene; }));
    EXPECT_EQ(boxText("salonTutorialBox"),
              "Agora você pode escolher entre brincar com a maquiagem ou ver o resto do "
              "mundinho.");
}

// Every word the tutorial says is seen whole: each text of the place boxes in its box on
// its scene (the castle's invitation where the map moves it), and each hint in its window.
TEST_F(Tutorial, EveryTextItSaysFitsItsBox) {
    auto expectSeenWhole = [&](const std::string& where) {
        frames(2);
        auto cut = platform::TextAudit::audit(host.stage());
        EXPECT_TRUE(cut.empty()) << where << ":\n" << platform::TextAudit::describe(cut);
    };
    openWorld("WorldMap", false, TutorialManager::TUTORIAL_CASTLE);
    ASSERT_TRUE(child("salonTutorialBox")->visible());
    expectSeenWhole("the map's invitation to the castle");

    std::string shownScene = "WorldMap";
    for (const TutorialManager::Speech& speech : TutorialManager::speeches()) {
        if (speech.scene != shownScene) {
            size_t before = scenes().size();
            manager()->requestWorldMapState(speech.scene, false);
            ASSERT_TRUE(
                framesUntil([&] { return scenes().size() > before && map() && map()->scene; }, 300))
                << speech.scene;
            frames(30);
            shownScene = speech.scene;
        }
        auto box = std::dynamic_pointer_cast<platform::Container>(child(speech.box));
        ASSERT_TRUE(box) << speech.box;
        auto field = box->getChildAs<platform::TextField>("winMsg");
        ASSERT_TRUE(field) << speech.box;
        box->setVisible(true);
        field->setText(speech.text);
        expectSeenWhole(std::string(speech.scene) + " " + speech.box);
    }

    for (const char* hint : TutorialManager::hints()) {
        game::Windows::showMessage(map().get(), hint, nullptr, false, TutorialManager::HINT_TITLE);
        expectSeenWhole(std::string("the hint \"") + hint + "\"");
        game::Windows::close();
    }
}

// A tap on a place the tour keeps locked tells why: its padlock wobbles, the mascot hops
// and says, in the map's speech box, when the place opens; the box then says its own
// words again. Open places wear no padlock.
TEST_F(Tutorial, ATapOnALockedPlaceSaysWhenItOpens) {
    struct Case {
        int stage;
        const char* place;
        const char* box;
        const char* says;
    } cases[] = {
        {0, "PlaceSalon", "houseTutorialBox",
         "O Salão de Beleza abre depois da sua visita à Casa!"},
        {0, "PlacePetshop", "houseTutorialBox", "O Petshop abre depois da sua visita ao Castelo!"},
        {1, "PlaceCastle", "salonTutorialBox",
         "O Castelo abre depois da sua visita ao Salão de Beleza!"},
        {2, "PlaceHouse", "salonTutorialBox",
         "A Casa abre de novo depois da sua visita ao Castelo!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        openWorld("WorldMap", false, c.stage);
        if (map()->message()) tap("btnOk"); // the welcome card first
        frames(2);
        for (const char* place : {"PlaceHouse", "PlaceSalon", "PlaceCastle", "PlacePetshop"})
            EXPECT_EQ(map()->lockedPlaces().isLocked(place), !map()->hasWaypoint(place)) << place;
        ASSERT_TRUE(map()->lockedPlaces().padlock(c.place));
        // Every padlock is seen: nothing shown on the map is drawn over its middle.
        auto drawn = platform::audit::drawnObjects(host.stage());
        for (const char* place : {"PlaceHouse", "PlaceSalon", "PlaceCastle", "PlacePetshop"}) {
            auto padlock = map()->lockedPlaces().padlock(place);
            if (!padlock) continue;
            long top = platform::audit::drawnAt(drawn, padlock->getBounds(nullptr).center());
            ASSERT_GE(top, 0) << place;
            const auto& over = drawn[size_t(top)].object;
            EXPECT_TRUE(platform::audit::isInside(over.get(), padlock.get()))
                << place << "'s padlock lies under " << platform::ControlAudit::pathOf(*over);
        }
        const std::string before = boxText(c.box);
        size_t mascot = soundCount("EffectMascot");
        events.clear();
        tap(c.place);
        EXPECT_TRUE(map()->lockedPlaces().wobbling(c.place));
        EXPECT_TRUE(map()->mascotHopping());
        EXPECT_EQ(soundCount("EffectMascot"), mascot + 1);
        EXPECT_TRUE(child(c.box)->visible());
        EXPECT_EQ(boxText(c.box), c.says);
        EXPECT_TRUE(eventsOf("scene").empty()) << "a locked place leads nowhere";
        frames(12); // past the ring the press draws
        auto cut = platform::TextAudit::audit(host.stage());
        EXPECT_TRUE(cut.empty()) << platform::TextAudit::describe(cut);
        runFor(game::WorldMapGameState::LOCKED_SPEECH_MS + 100);
        EXPECT_FALSE(map()->lockedPlaces().wobbling(c.place));
        EXPECT_EQ(map()->lockedPlaces().padlock(c.place)->rotation(), 0);
        EXPECT_EQ(boxText(c.box), before);
        TearDown();
        SetUp();
    }
}
