// The base of every mini-game (and of avatar creation, dress-up and the album screen):
// the dimmed backdrop of its place, the mini-game music, the result window with one to
// five stars revealed with their sounds, the award through the HUD with an immediate
// score save, the photo button, the "play again" signal and the way back to the map.
//
// Every state of this family writes the trace event "minigame" {name: gameId, phase}:
//   "start"  once, when the state first activates (after the whole class chain's
//            onActivate, so a game may still set gameId there), with `wish` when the game
//            gave one through setMinigameWish;
//   "result" when endMiniGame opens the result window, with `stars` (after clamping;
//            absent for a game without stars) and `wrong` (the list from setMinigameWrong,
//            empty when the game gave none);
//   "end"    once, when the state deactivates for good (back to the map, or a new
//            instance of the game through "next").
// Scripts wait on them ("until minigame CakeMount") and read the wish to play it right.
#pragma once

#include "engine/managers/gamestatemanager/ManagedGameState.h"
#include "engine/managers/windowmanager2/WindowButtonEvent2.h"
#include "game/MainGameStates/PlayClock.h"
#include "game/contracts/SoundContract.h"
#include "game/contracts/WindowsContract.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/display/Clip.h"
#include "platform/dyn/Value.h"
#include "platform/geom/Rect.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
}

namespace engine {
class ScreenshotComponent;
class SchedulerComponent;
class ViewComponent;
class WindowObject2;
} // namespace engine

namespace game {

class AlbumComponent;

class MinigameGameState : public engine::ManagedGameState {
public:
    static constexpr const char* PLACE_WORLD = worldmap::PLACE_WORLD_MAP;
    static constexpr const char* PLACE_SALON = worldmap::PLACE_SALON;
    static constexpr const char* PLACE_HOUSE = worldmap::PLACE_HOUSE;
    static constexpr const char* PLACE_PETSHOP = worldmap::PLACE_PETSHOP;
    static constexpr const char* PLACE_CASTLE = worldmap::PLACE_CASTLE;

    static constexpr const char* RESULT_WINDOW = windows::result::CLASS;
    static constexpr const char* UPLOAD_PATH = "album/uploadImage.php";
    static constexpr double BACKDROP_DIM = 0.5;

    // Adds the screenshot component and an album for PlayerData's userId (both active).
    MinigameGameState();
    ~MinigameGameState() override;

    // Records the place and shows "Spr" + place, dimmed, on the world canvas (level 0,
    // layer 0). Raises the asset manager's error for a place without art.
    void setArea(const std::string& place);
    void playSoundtrack(const std::string& name);
    void playSoundEffect(const std::string& name, double volume = 1, bool loop = false);
    // Through the HUD: the display counts up.
    void addToPoints(int32_t points);
    // Through the HUD; a positive amount also adds five points per star, a negative one
    // spends stars.
    void addToStars(int32_t stars, bool updateHud = true);
    // Shows the result window's photo button; a press photographs the clip at scale 1.
    void enablePicture(const std::shared_ptr<platform::DisplayObject>& clip);
    // Opens the result window. With a star count (clamped to 1..5) the stars and 5 points
    // per star are awarded at once and the score saved, committed in the next frame
    // before any star comes up (at once when the window is answered before that); without
    // one (NaN) nothing is awarded. The picture, when given, goes into the window's
    // showFrame.
    std::shared_ptr<engine::WindowObject2>
    endMiniGame(double stars = std::numeric_limits<double>::quiet_NaN(),
                const std::shared_ptr<platform::DisplayObject>& resultPicture = nullptr);
    // "EffectConfirm", then onLoadState.
    void endState();

    // ---- what the "minigame" trace event tells of the game (see the top of this file) ----
    // The wish the child must meet, as the game's own record: the cake factory {flavor,
    // form, topping, ornament}; the makeup {style (the hairstyle's avatar_id), strand,
    // base, lipstick, shadow (colours as "0x" texts), shadowGlitter, liner}; the manicure
    // {colors (ten "0x" texts, nail 1 first), textures (ten class names)}. Give it before
    // the state first activates, that is in onReady before calling activate(); a wish
    // given later is not written. A game without a wish never calls it.
    void setMinigameWish(platform::Value wish);
    // The numbers of the wrong items (from 1, the game's own numbering) of the game about
    // to end: call it right before endMiniGame, which writes them with "result" and
    // forgets them. The comparison games pass the list they score with.
    void setMinigameWrong(std::vector<int32_t> items);
    const platform::Value& getMinigameWish() const { return minigameWish; }

    // Activation writes "start" the first time; deactivation writes "end" once after it.
    void activate() override;
    void deactivate() override;

    const std::string& getCurrentArea() const { return currentArea; }
    const std::string& getGameId() const { return gameId; }
    int32_t getStars() const { return stars; }
    int32_t revealCount() const { return revealCounter; }
    const std::deque<std::string>& getStarLabels() const { return starLabels; }
    const std::shared_ptr<engine::WindowObject2>& getResultWindow() const { return winResult; }
    const std::shared_ptr<AlbumComponent>& getAlbum() const { return album; }
    const std::shared_ptr<engine::ScreenshotComponent>& getSnap() const { return snap; }
    const std::shared_ptr<engine::SchedulerComponent>& getScheduler() const { return scheduler; }
    const std::shared_ptr<engine::ViewComponent>& getBackdrop() const { return backdrop; }

    // When true, leaving plays the world's intro animation.
    bool loadAnimation = false;

    // ---- what the rules over every game read ----
    // What a child can drag now (none for most games).
    virtual std::vector<std::shared_ptr<platform::DisplayObject>> draggables() const { return {}; }
    // Where a drop lands, on the stage: whatever is let go lies wholly inside it, under no
    // HUD. The stage itself unless the game says otherwise.
    virtual platform::Rect playArea() const;
    // The game's clock (PlayClock.h): started by the game when its time starts, ticked
    // every frame; a game that keeps no time never starts it.
    PlayClock& playClock() { return clock; }

protected:
    void onActivate() override;
    void onUpdate() override;
    // Whether the result window is still bringing something in beyond its stars (the
    // comparison's marks): the shared windows wait for it too.
    virtual bool resultStillComing() const { return false; }

    // Shows the system pointer and asks for the world map at currentArea.
    virtual void onLoadState(platform::Event* event = nullptr);
    // The photo flow: the clip (or the area of it) goes to the album; force: free, no
    // question.
    void takePicture(const platform::DisplayObject& clip,
                     std::optional<platform::Rect> area = std::nullopt, bool force = false);
    // As takePicture, for an area of the world canvas (canvas 0 is the only one handled).
    void takePictureOfCanvas(const platform::Rect& area, int32_t canvas = 0);
    // takePicture at scale 1 on both axes; the clip's former horizontal scale comes back
    // on both afterwards.
    void takePictureAtOwnSize(platform::DisplayObject& clip);
    virtual void onBack(engine::WindowButtonEvent2& event);
    virtual void onNext(engine::WindowButtonEvent2& event);

    std::string currentArea;
    std::string gameId;
    std::shared_ptr<engine::ScreenshotComponent> snap;
    std::shared_ptr<AlbumComponent> album;
    int32_t stars = 0;
    std::shared_ptr<platform::Clip> starViewer;
    std::deque<std::string> starLabels;
    std::shared_ptr<engine::WindowObject2> winResult;
    // The result window's layout, made a while into the play and rasterised by the
    // renderer over its frames, so that the frame the result opens in only shows it.
    platform::DisplayObjectPtr resultLayout;
    static constexpr uint32_t RESULT_AHEAD_DELAY = 1000; // ms after the first activation
    void prepareResult();
    std::shared_ptr<platform::DisplayObject> pictureMc;
    std::shared_ptr<engine::SchedulerComponent> scheduler;
    std::shared_ptr<engine::ViewComponent> backdrop;
    int32_t revealCounter = 0;
    // From the result window's opening until its last star and the HUD count-up: the
    // shared windows (a shoe won with these points) wait for the reveal.
    bool revealing = false;

private:
    void endReveal();
    // The score endMiniGame awarded, committed in the frame after the result's (or at once
    // when the child answers the window before that).
    void commitScore();
    bool scorePending = false;
    uint64_t scoreFrame = 0;
    static constexpr const char* SOUND_ONE_STAR = sounds::SOUND_ONE_STAR;
    static constexpr const char* SOUND_TWO_STAR = sounds::SOUND_TWO_STAR;
    static constexpr const char* SOUND_THREE_STAR = sounds::SOUND_THREE_STAR;
    static constexpr const char* SOUND_FOUR_STAR = sounds::SOUND_FOUR_STAR;
    static constexpr const char* SOUND_FIVE_STAR = sounds::SOUND_FIVE_STAR;

    void onPictureButton(engine::WindowButtonEvent2& event);
    void traceMinigame(const char* phase, platform::Value members = platform::Value::object());

    platform::Value minigameWish;
    std::vector<int32_t> minigameWrong;
    PlayClock clock;
    bool minigameStarted = false;
    bool minigameEnded = false;
};

} // namespace game
