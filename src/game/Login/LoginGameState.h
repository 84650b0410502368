// The first screen of the club: the title window. Its play leads to the avatar creation
// for a player without an avatar and to the world map otherwise, and asks for the HUD.
// Before it starts it loads the libraries of the whole club.
#pragma once

#include "engine/managers/gamestatemanager/ManagedGameState.h"
#include "platform/events/EventDispatcher.h"

#include <memory>

namespace game {

class LoginWindowMobile;

class LoginGameState : public engine::ManagedGameState {
public:
    // skip: go on at activation without showing the title.
    explicit LoginGameState(bool skip = false);

    // Shown instead of going on when the player could not be loaded at start-up.
    static constexpr const char* NOT_LOADED_TITLE = "Ops!";
    static constexpr const char* NOT_LOADED_MESSAGE =
        "Não conseguimos abrir o seu jogo. Peça ajuda a um adulto.";
    // Shown over the title when the saved game was damaged at start-up.
    static constexpr const char* RECOVERED_TITLE = "Jogo recuperado";
    static constexpr const char* RECOVERED_MESSAGE =
        "O seu jogo salvo tinha um probleminha, mas recuperamos o seu último jogo!";
    static constexpr const char* STARTED_AFRESH_MESSAGE =
        "O seu jogo salvo estava danificado e não deu para recuperar. Um jogo novo começou.";

    const std::shared_ptr<LoginWindowMobile>& window() const { return window_; }

    bool skip;
    // The state sets them to 1 and 0 and counts up once when it goes on.
    int toLoad = 1;
    int loaded = 0;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void tellRecovery();
    void goOn();

    std::shared_ptr<LoginWindowMobile> window_;
    platform::ListenerId successListener_ = 0;
};

} // namespace game
