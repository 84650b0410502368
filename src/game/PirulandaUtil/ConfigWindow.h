// The small window with the sound and voice switches that stays on screen from the login
// onwards: one press on `btnMute` mutes every soundtrack, sound effect and the voice of the
// club, the next brings them back; `btnVoice` turns the voice that says every prompt off
// and on. The sound switch lives in the two class-wide mute switches of the sound players,
// the voice switch in Voice's own; both are kept in the settings file for the next start.
#pragma once

#include "engine/managers/windowmanager2/WindowObject2.h"
#include "platform/display/Clip.h"

#include <memory>

namespace game {

class PirulandaLocalPersistenceManager;

class ConfigWindow : public engine::WindowObject2 {
public:
    // The view comes to the front this long after clean() shows the window.
    static constexpr uint32_t TO_FRONT_DELAY_MS = 1000;

    // Built from "WindowHUD2", every direct child of the layout drawn from a cached bitmap.
    ConfigWindow();

    // Shows the window and, 1000 ms later, brings its view to the front of its canvas.
    void clean();

    // The sound switch: true while the club is muted.
    bool isMute = false;
    // The layout clip.
    platform::DisplayObjectPtr content() const { return getContent(); }
    std::shared_ptr<platform::Clip> muteButton() const;
    std::shared_ptr<platform::Clip> voiceButton() const;

protected:
    void onAttach() override;

private:
    void toggleMute();
    void setVoice(bool on);
    // The program's settings file, when the local persistence manager is installed.
    std::shared_ptr<PirulandaLocalPersistenceManager> localSettings() const;
};

} // namespace game
