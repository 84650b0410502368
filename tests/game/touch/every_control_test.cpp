// Every screen of a child's first day keeps the finger rule: each visible control takes a
// press at its centre, is big enough, has room around it and is covered by nothing. The
// walk goes screen by screen as a child plays (title, credits, avatar creation, the map at
// each tutorial stage, every place, the mirror in the House) and judges whatever controls
// each screen shows, so new spots and games are judged as they land. A second walk opens
// every game from its spot, in the House, the Salon, the Castle and the Petshop.
#include "support/ClubFixture.h"

#include "game/contracts/WorldMapContract.h"
#include "platform/automation/ControlAudit.h"
#include "platform/automation/TextAudit.h"

using namespace clubtest;

namespace {

class EveryControl : public ClubFixture {
protected:
    // Lets entrances, fades and tutorial bubbles come to rest.
    void settle() { frames(90); }

    void toScene(const std::string& name) {
        ASSERT_TRUE(framesUntil([&] { return lastScene() == name; }, 1500))
            << "the scene " << name << " never came";
        settle();
    }
    size_t activations(const std::string& name) const {
        size_t n = 0;
        for (const platform::Value& e : eventsOf("state"))
            n += e.get("name").text() == name && e.get("phase").text() == "activate";
        return n;
    }
    // Runs until the state has been activated once more than before the press.
    void toState(const std::string& name, size_t before) {
        ASSERT_TRUE(framesUntil([&] { return activations(name) > before; }, 1500))
            << name << " never came";
        settle();
    }

    void expectTheRule(const std::string& screen) {
        auto controls = platform::ControlAudit::controls(host.stage());
        EXPECT_FALSE(controls.empty()) << screen << ": no control found at all";
        auto faults = platform::ControlAudit::audit(host.stage());
        EXPECT_TRUE(faults.empty()) << screen << ":\n" << platform::ControlAudit::describe(faults);
        // And every text it shows is seen whole.
        auto cut = platform::TextAudit::audit(host.stage());
        EXPECT_TRUE(cut.empty()) << screen << ":\n" << platform::TextAudit::describe(cut);
        ++screens;
    }

    int screens = 0;
};

TEST_F(EveryControl, OnEveryScreenOfTheFirstDay) {
    startToTitle();
    settle();
    expectTheRule("title");
    tap("submit_credit");
    settle();
    expectTheRule("credits");
    tap("btnOk");
    settle();

    tap("submit_login");
    toState("AvatarGameState", 0);
    expectTheRule("avatar creation after the title");
    tap("thumbCabelo2"); // a hairstyle with a palette opens the colours
    settle();
    expectTheRule("avatar creation with the hair colours");
    tap("avatarFinalizar");
    toScene("WorldMap");
    expectTheRule("map with the welcome card");
    // The card itself is white, not greyed by the backdrop meant for the map behind it.
    {
        auto window = std::dynamic_pointer_cast<platform::Container>(
            platform::ScriptRunner::findVisible(host.stage(), game::worldmap::WIN_BEM_VINDO));
        ASSERT_TRUE(window);
        auto card = window->getChildByName(game::worldmap::WIN_BEM_VINDO_CARD);
        ASSERT_TRUE(card);
        platform::Rect b = card->getBounds(nullptr);
        auto shot = host.screenshot();
        uint32_t pixel = shot->getPixel(int(b.x + b.width * 0.5), int(b.y + b.height * 0.18));
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu) << std::hex << pixel;
    }
    tap("btnOk");
    settle();
    expectTheRule("map, House stage");

    // Each place in the tutorial's order, and the map after each.
    const struct {
        const char* place;
        const char* mapAfter;
    } visits[] = {
        {"PlaceHouse", "map, Salon stage"},
        {"PlaceSalon", "map, Castle stage"},
        {"PlaceCastle", "map, tutorial done"},
        {"PlacePetshop", "map after the Petshop"},
    };
    for (const auto& visit : visits) {
        tap(visit.place);
        toScene(visit.place);
        expectTheRule(visit.place);
        tap("exit_scene");
        toScene("WorldMap");
        expectTheRule(visit.mapAfter);
    }

    tap("PlaceHouse");
    toScene("PlaceHouse");
    tap("game_avatar");
    toState("AvatarGameState", 1);
    expectTheRule("avatar creation from the House's mirror");
    EXPECT_EQ(screens, 15);
}

TEST_F(EveryControl, OnEveryGameScreen) {
    startToTitle();
    settle();
    tap("submit_login");
    toState("AvatarGameState", 0);
    tap("avatarFinalizar");
    toScene("WorldMap");
    tap("btnOk");
    settle();
    for (const char* place : {"PlaceHouse", "PlaceSalon", "PlaceCastle", "PlacePetshop"}) {
        tap(place);
        toScene(place);
        tap("exit_scene");
        toScene("WorldMap");
    }
    const struct {
        const char* place;
        const char* spot;
        const char* game;
    } games[] = {
        {"PlaceHouse", "game_visual", "Dressup"},      {"PlaceHouse", "game_album", "album"},
        {"PlaceHouse", "game_beleza", "makeup"},       {"PlaceHouse", "game_arte", "manicure"},
        {"PlaceSalon", "game_maquiagem", "makeup"},    {"PlaceSalon", "game_manicure", "manicure"},
        {"PlaceCastle", "game_bolos", "CakeMount"},    {"PlaceCastle", "game_lembrancas", "memory"},
        {"PlacePetshop", "game_puzzle", "puzzleGame"}, {"PlacePetshop", "game_bath", "bathGame"},
    };
    for (const auto& g : games) {
        tap(g.place);
        toScene(g.place);
        size_t before = eventsOf("minigame").size();
        tap(g.spot);
        ASSERT_TRUE(framesUntil([&] { return eventsOf("minigame").size() > before; }, 1500))
            << g.game << " never started";
        settle();
        expectTheRule(std::string(g.place) + " " + g.game);
        tap("back");
        toScene(g.place);
        tap("exit_scene");
        toScene("WorldMap");
    }
}

} // namespace
