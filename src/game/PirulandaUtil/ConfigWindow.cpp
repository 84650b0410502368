// The sound switch window: see ConfigWindow.h.
#include "game/PirulandaUtil/ConfigWindow.h"

#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/Manager/PirulandaLocalPersistenceManager.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/WindowsContract.h"
#include "platform/display/Container.h"
#include "platform/time/Time.h"

namespace game {

namespace config = windows::config;

// Runs the sound and voice switches and keeps them in step with the saved settings. On attaching,
// the window hides two buttons, listens to the two switches and applies what was stored.
// toggleMute and setVoice change the class-wide sound and voice state and then show it on the
// button's frame; only the button listeners write to the settings, so restoring does not save
// again. Button clips and the settings manager may be absent, and the code then goes on without
// them.
ConfigWindow::ConfigWindow() : WindowObject2(config::CLASS, windows::LIBRARY) {
    if (auto layout = std::dynamic_pointer_cast<platform::Container>(getContent()))
        for (const auto& child : layout->children())
            child->setCacheAsBitmap(true);
}

std::shared_ptr<platform::Clip> ConfigWindow::muteButton() const {
    return std::dynamic_pointer_cast<platform::Clip>(findChild(config::BUTTON_MUTE));
}

void ConfigWindow::onAttach() {
    WindowObject2::onAttach();
    for (const char* hidden : {config::BUTTON_LOGOUT, config::BUTTON_EXIT})
        if (auto button = findChild(hidden)) button->setVisible(false);
    // toggleMute only flips the flag, so it must start as false for the single call below to mean
    // "muted".
    isMute = false;
    // The setting holds "sound on", the opposite of isMute, so it is written after the toggle.
    addButtonListener(config::BUTTON_MUTE, [this](engine::WindowButtonEvent2&) {
        toggleMute();
        // The switch is kept for the next start.
        if (auto settings = localSettings())
            settings->setSetting(PirulandaLocalPersistenceManager::SETTING_SOUND, !isMute);
    });
    addButtonListener(config::BUTTON_VOICE, [this](engine::WindowButtonEvent2&) {
        setVoice(!Voice::enabled());
        if (auto settings = localSettings())
            settings->setSetting(PirulandaLocalPersistenceManager::SETTING_VOICE, Voice::enabled());
    });
    // As the child left them at the last start.
    bool voice = true;
    if (auto settings = localSettings()) {
        platform::Value sound = settings->setting(PirulandaLocalPersistenceManager::SETTING_SOUND);
        // Only a stored false mutes; a missing value or one of another type leaves the sound on.
        // The voice follows the same rule.
        if (sound.isBool() && !sound.asBool()) toggleMute();
        platform::Value said = settings->setting(PirulandaLocalPersistenceManager::SETTING_VOICE);
        voice = !said.isBool() || said.asBool();
    }
    // Outside the block above, so the voice and its button are set even without a settings
    // manager.
    setVoice(voice);
}

void ConfigWindow::setVoice(bool on) {
    Voice::setEnabled(on);
    if (auto button = voiceButton())
        button->gotoAndStop(on ? config::VOICE_FRAME_ON : config::VOICE_FRAME_OFF);
}

std::shared_ptr<platform::Clip> ConfigWindow::voiceButton() const {
    return std::dynamic_pointer_cast<platform::Clip>(findChild(config::BUTTON_VOICE));
}

// Null when there is no core or another kind of persistence manager is installed; callers check
// for it.
std::shared_ptr<PirulandaLocalPersistenceManager> ConfigWindow::localSettings() const {
    auto core = engine::GameCore::getInstance();
    return core ? std::dynamic_pointer_cast<PirulandaLocalPersistenceManager>(
                      core->getPersistenceManager())
                : nullptr;
}

// Muting cuts off what the voice is saying but leaves its own switch alone, and unmuting does not
// resume it.
void ConfigWindow::toggleMute() {
    isMute = !isMute;
    engine::SoundTrack::setMute(isMute);
    engine::SoundEffect::setMute(isMute);
    // The voice falls silent with every other sound.
    if (isMute) Voice::stop();
    if (auto button = muteButton())
        button->gotoAndStop(isMute ? config::MUTE_FRAME_SOUND_OFF : config::MUTE_FRAME_SOUND_ON);
}

void ConfigWindow::clean() {
    show();
    // A platform timer is not cancelled with the screen: the window may be gone by then.
    std::weak_ptr<Component> weak = weak_from_this();
    // The timer holds only a weak pointer, so it neither keeps the window alive nor touches it
    // once destroyed.
    platform::setTimeout(TO_FRONT_DELAY_MS, [weak] {
        if (auto self = std::static_pointer_cast<ConfigWindow>(weak.lock()))
            self->view->setToFront();
    });
}

} // namespace game
