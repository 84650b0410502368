// The title window: the club's name with a big play button and the credits button over
// the house music. Play sends "LoginEvent.success" (no name or password is asked: the
// player was loaded, or made, at start-up); the credits panel lies over the title until
// its button takes it away. It is the club's only login window, so it also fills
// PlayerData from the player load's reply.
#pragma once

#include "engine/managers/windowmanager2/WindowObject2.h"
#include "platform/dyn/Value.h"

#include <memory>

namespace game {

class LoginWindowMobile : public engine::WindowObject2 {
public:
    // Built without content: the title is put in when the window activates.
    LoginWindowMobile();

    // Fills PlayerData from the `data` of a "loadCharacter" reply.
    static void addData(const platform::Value& data);

    // The credits panel, taken from the library on activation (none before).
    const platform::DisplayObjectPtr& credits() const { return credits_; }
    bool creditsShown() const;

protected:
    // Once: takes the credits panel, shows the window, plays "MusicHouse" and puts in the
    // title content with its two buttons.
    void onActivate() override;

private:
    void onPlay();
    void onCredits();
    void onCreditsOk();

    platform::DisplayObjectPtr credits_;
    bool built_ = false;
    bool creditsListened_ = false;
};

} // namespace game
