// A test-only mini-game run by the real club on a headless host: the club is started to
// its title screen, the HUD made, and the game requested from the main game-state
// manager and run until it is active. Requests for the world map are recorded.
#pragma once

#include "engine/managers/windowmanager2/WindowObject2.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/MainGameStates/MinigameGameState.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "platform/sql/Database.h"
#include "support/ClubFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace minigametest {

// The smallest game: it stands in the salon, subscribes to "play again" when asked to,
// and opens its parts to the tests.
class TestGame : public game::MinigameGameState {
public:
    explicit TestGame(bool restartOffered = false, platform::Value theWish = {})
        : offersRestart(restartOffered), wish(std::move(theWish)) {}

    using MinigameGameState::takePicture;
    using MinigameGameState::takePictureOfCanvas;
    std::shared_ptr<platform::Clip> viewer() const { return starViewer; }

    bool offersRestart;
    platform::Value wish;
    int restarts = 0;
    int activations = 0;

protected:
    void onReady() override {
        MinigameGameState::onReady();
        gameId = "testGame";
        setArea(PLACE_SALON);
        if (offersRestart)
            addEventListener(game::MinigameEvent::RESTART_MINIGAME,
                             [this](platform::Event&) { ++restarts; });
        if (!wish.isNone()) setMinigameWish(wish);
        activate();
    }
    void onActivate() override {
        MinigameGameState::onActivate();
        ++activations;
    }
};

// What the world map factory was asked for.
struct MapRequest {
    std::string place;
    bool animation;
};

class MinigameFixture : public clubtest::ClubFixture {
protected:
    void SetUp() override {
        ClubFixture::SetUp();
        game::MainGameStateManager::worldMapStateFactory = [this](const std::string& place,
                                                                  bool animation) {
            mapRequests.push_back({place, animation});
            return std::make_shared<engine::ManagedGameState>();
        };
        startToTitle();
        if (HasFatalFailure()) return;
        manager()->initHud();
        hud = manager()->hud();
    }
    void TearDown() override {
        gameState.reset();
        hud.reset();
        keepShared();
        game::Windows::close();
        ClubFixture::TearDown();
        keptWindows.clear();
    }

    // Requests the game and runs until its transition has ended (its second activation).
    // The trace of the start stays in `events` when keepEvents is set.
    void startGame(bool offersRestart = false, platform::Value wish = {}, bool keepEvents = false) {
        gameState = std::make_shared<TestGame>(offersRestart, std::move(wish));
        startState(gameState, keepEvents);
    }
    // As startGame, for any game that counts its activations.
    template <class Game>
    void startState(const std::shared_ptr<Game>& game, bool keepEvents = false) {
        manager()->setActiveState(game);
        ASSERT_TRUE(framesUntil([&] { return game->activations >= 2; }))
            << "the game never became active";
        frames(2);
        if (!keepEvents) events.clear();
    }

    int64_t stored(const char* member) const {
        return game::PlayerData::record().get(game::PlayerData::USER_DATA).get(member).asInt();
    }
    // The player's row in the working database.
    platform::Value userRow() const {
        platform::Database db((std::filesystem::path(storage) / "pirulanda.db").string(),
                              platform::Database::OpenMode::ReadOnly);
        return db.prepare("SELECT user_stars, user_points FROM user WHERE user_id = 1").one();
    }
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> out;
        for (const auto& s : eventsOf("sound"))
            if (s.get("action").text() == "play") out.push_back(s.get("name").text());
        return out;
    }
    int countPlayed(const std::string& name) const {
        int n = 0;
        for (const auto& s : soundsPlayed())
            n += s == name;
        return n;
    }
    int serviceCalls(const std::string& name) const {
        int n = 0;
        for (const auto& s : eventsOf("service"))
            n += s.get("name").text() == name;
        return n;
    }
    // The first points of a fresh player win a shoe: its unlock window would take the
    // presses meant for the result window.
    void dismissUnlock() {
        keepShared();
        game::Windows::close();
        events.clear();
    }
    // A shared window that is closed or answered leaves its pointer target registered
    // with the input manager, which would then reach a destroyed window at the next
    // frame; the tests keep every shared window alive until the club has ended.
    void keepShared() {
        if (game::Windows::window()) keptWindows.push_back(game::Windows::window());
    }
    // Answers the open shared window with the named button.
    void answerShared(const std::string& button) {
        auto window = game::Windows::window();
        ASSERT_TRUE(window);
        keepShared();
        press(*window, button);
    }
    // Presses the named child of a window and runs the frames that deliver the press.
    void press(const engine::WindowObject2& window, const std::string& child) {
        keepShared();
        auto object = window.findChild(child);
        ASSERT_TRUE(object) << child;
        tapAtCentre(*object);
    }

    std::shared_ptr<TestGame> gameState;
    std::shared_ptr<game::HUDWindow> hud;
    std::vector<MapRequest> mapRequests;
    std::vector<engine::WindowObject2Ptr> keptWindows;
};

} // namespace minigametest
