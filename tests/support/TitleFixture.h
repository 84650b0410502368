// The club run until its title screen is active (the main game-state manager and so its
// sounds, the libraries of the whole club, the configuration window and player 1 are all
// there), with the trace's sound and window events recorded.
#pragma once

#include "support/ClubFixture.h"

#include "platform/dyn/Value.h"

#include <string>
#include <vector>

namespace clubtest {

class TitleFixture : public ClubFixture {
protected:
    void SetUp() override;

    // Press and release at the centre of the object on the stage, then one frame so that
    // the window's scheduled button event is delivered.
    void tapOn(const platform::DisplayObjectPtr& object);
    // How many "sound" events with this name and action "play" were traced.
    int played(const std::string& name) const;

    std::vector<platform::Value> sounds;  // the members of every "sound" event
    std::vector<platform::Value> windows; // the members of every "window" event
};

} // namespace clubtest
