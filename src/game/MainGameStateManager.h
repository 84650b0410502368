// The program's one game-state manager: loads the loading pictures, prepares the services
// and the sounds, loads the player and opens the title screen; owns the HUD and the
// configuration window for the rest of the run and covers every switch with the loading
// transition. It also holds the club's sound names and, as ClubSounds, the class-wide
// sound operations that every screen uses (each of them goes to the trace as a "sound"
// event).
#pragma once

#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/contracts/SoundContract.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

class HUDWindow;
class ConfigWindow;

class MainGameStateManager : public engine::GameStateManager {
public:
    static constexpr const char* MUSIC_MAP = sounds::MUSIC_MAP;
    static constexpr const char* MUSIC_HOUSE = sounds::MUSIC_HOUSE;
    static constexpr const char* MUSIC_MINIGAME = sounds::MUSIC_MINIGAME;
    static constexpr const char* SOUND_BIRD1 = sounds::SOUND_BIRD1;
    static constexpr const char* SOUND_BIRD2 = sounds::SOUND_BIRD2;
    static constexpr const char* SOUND_BIRD3 = sounds::SOUND_BIRD3;
    static constexpr const char* SOUND_WATERFALL = sounds::SOUND_WATERFALL;
    static constexpr const char* SOUND_FAIL = sounds::SOUND_FAIL;
    static constexpr const char* SOUND_SUCCESS = sounds::SOUND_SUCCESS;
    static constexpr const char* SOUND_CONFIRM = sounds::SOUND_CONFIRM;
    static constexpr const char* SOUND_TAP = sounds::SOUND_TAP;
    static constexpr const char* SOUND_HINT = sounds::SOUND_HINT;
    static constexpr const char* SOUND_MASCOT = sounds::SOUND_MASCOT;
    static constexpr const char* SOUND_CONCLUSION = sounds::SOUND_CONCLUSION;
    static constexpr const char* SOUND_SPRAY = sounds::SOUND_SPRAY;
    static constexpr const char* SOUND_NAIL_DONE = sounds::SOUND_NAIL_DONE;
    static constexpr const char* SOUND_PAINT_NAIL = sounds::SOUND_PAINT_NAIL;
    static constexpr const char* SOUND_DRESS_CLOTH = sounds::SOUND_DRESS_CLOTH;
    static constexpr const char* SOUND_DRY_DOG = sounds::SOUND_DRY_DOG;
    static constexpr const char* SOUND_BUBBLES = sounds::SOUND_BUBBLES;
    static constexpr const char* SOUND_HUD_STAR = sounds::SOUND_HUD_STAR;
    static constexpr const char* SOUND_MAKEUP = sounds::SOUND_MAKEUP;
    static constexpr const char* SOUND_MAT = sounds::SOUND_MAT;
    static constexpr const char* SOUND_PHOTO_FLASH = sounds::SOUND_PHOTO_FLASH;
    static constexpr const char* SOUND_SHOWER = sounds::SOUND_SHOWER;
    static constexpr const char* SOUND_CAKE_HYDRAULIC_ARM = sounds::SOUND_CAKE_HYDRAULIC_ARM;
    static constexpr const char* SOUND_CAKE_MACHINE = sounds::SOUND_CAKE_MACHINE;

    // The states are made by these hooks, filled by the program's start from the screens
    // that provide them (the title screen, the avatar creation and the world map): the
    // manager knows no screen. While a hook is empty, a request for its state is only
    // written to the debug log and nothing changes.
    using TitleStateFactory = std::function<engine::ManagedGameStatePtr()>;
    static TitleStateFactory titleStateFactory;
    using AvatarStateFactory = std::function<engine::ManagedGameStatePtr(bool fromLoginScreen)>;
    using WorldMapStateFactory =
        std::function<engine::ManagedGameStatePtr(const std::string& place, bool runAnimation)>;
    static AvatarStateFactory avatarStateFactory;
    static WorldMapStateFactory worldMapStateFactory;

    // No initial state; persistence loading on (onLoad turns it off).
    MainGameStateManager();
    ~MainGameStateManager() override;

    // Class-wide sounds, the club's (ClubSounds) under the names every screen uses. The
    // manager's activation prepares them; before that they raise IllegalOperationError.
    static void playSoundEffect(const std::string& name, double volume = 1, bool loop = false) {
        ClubSounds::playSoundEffect(name, volume, loop);
    }
    static void stopSoundEffect(const std::string& name) { ClubSounds::stopSoundEffect(name); }
    static bool isPlayingSoundEffect(const std::string& name) {
        return ClubSounds::isPlayingSoundEffect(name);
    }
    static void stopAllSoundEffects() { ClubSounds::stopAllSoundEffects(); }
    static void playSoundTrack(const std::string& name, bool fromStart = false, double volume = 1) {
        ClubSounds::playSoundTrack(name, fromStart, volume);
    }
    static engine::SoundTrack* globalSoundTrack() { return ClubSounds::globalSoundTrack(); }
    static const std::map<std::string, std::unique_ptr<engine::SoundEffect>>& soundEffects() {
        return ClubSounds::soundEffects();
    }
    static void releaseSounds() { ClubSounds::release(); }

    // A new HUD, added as a child; it becomes hud().
    void initHud();
    // A new configuration window, added as a child; its clean() runs 500 ms later.
    void initConfigHud();
    const std::shared_ptr<HUDWindow>& hud() const { return _hud; }
    const std::shared_ptr<ConfigWindow>& configWindow() const { return _game; }

    // Requests the avatar creation or the world map through the hooks above.
    void requestAvatarState(bool fromLoginScreen);
    // Answers the state asked for (none without the factory).
    engine::ManagedGameStatePtr requestWorldMapState(const std::string& place, bool runAnimation);

    // The manager that the core runs, or none.
    static std::shared_ptr<MainGameStateManager> current();
    // What a start does once the player is loaded: the copy a damaged save is recovered
    // from, the totals a failed save falls back to, the sweep of photos without a row.
    static void onStartLoaded();

protected:
    void onLoad() override;
    void onActivate() override;
    void onBeforeChangeGameState(const engine::ManagedGameStatePtr& current,
                                 const engine::ManagedGameStatePtr& next) override;
    void onAfterChangeGameState(const engine::ManagedGameStatePtr& current) override;

private:
    // A failed save ("ConnectEvent.onSaveFailed") opens the shared error window.
    void listenForSaveFailures();

    std::shared_ptr<HUDWindow> _hud;
    std::shared_ptr<ConfigWindow> _game;
};

} // namespace game
