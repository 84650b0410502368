// The club's hub: one scene at a time (the intro animation, the map with its four places,
// or one place with its game spots), the player's character and the mascot standing in
// it, a friend at a chosen game spot, walks between scenes and into the games. Every
// scene load goes to the trace as a "scene" event {name}.
#pragma once

#include "engine/components/SchedulerComponent.h"
#include "engine/managers/gamestatemanager/ManagedGameState.h"
#include "game/WorldMap/LockedPlaces.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/time/TimerGroup.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SchedulerComponent;
class ViewComponent;
} // namespace engine

namespace game {

class CharacterView;
class NCPCharacterView;
class InteractiveComponent;
class ZuliView;

class WorldMapGameState : public engine::ManagedGameState {
public:
    static constexpr const char* PLACE_ANIMATION = worldmap::PLACE_ANIMATION;
    static constexpr const char* PLACE_WORLD_MAP = worldmap::PLACE_WORLD_MAP;
    static constexpr const char* PLACE_HOUSE = worldmap::PLACE_HOUSE;
    static constexpr const char* PLACE_PETSHOP = worldmap::PLACE_PETSHOP;
    static constexpr const char* PLACE_SALON = worldmap::PLACE_SALON;
    static constexpr const char* PLACE_CASTLE = worldmap::PLACE_CASTLE;
    static constexpr const char* BTN_EXIT = worldmap::BTN_EXIT;
    static constexpr double ANIMATION_FADE_TIME = 0.5; // seconds
    static constexpr uint32_t CHANGE_MAP_DELAY = 1000; // ms
    // After a place has come, when its games' friend is made (unseen) for the first press.
    static constexpr uint32_t FRIEND_AHEAD_DELAY = 700; // ms
    // After a place has come, when the map its exit leads to is built ahead.
    static constexpr uint32_t MAP_AHEAD_DELAY = 1500; // ms
    // After this long without a touch the scene hints at what to tap: the highlighted
    // place, else the next pressable spot in turn, hops with a soft sound.
    static constexpr uint32_t IDLE_HINT_DELAY = 15000; // ms
    // A screen left alone (the tablet put down) falls quiet after this many hints, until
    // the next touch.
    static constexpr int IDLE_HINTS_MAX = 4;
    // What the idle hint says of the spot it hints at ("Toque na casinha!"), and the name of
    // a place, said when the child sets off for it; "" for none.
    static std::string hintText(const std::string& spot);
    static std::string placeName(const std::string& place);
    // Every text the map says aloud of its own.
    static std::vector<std::string> voiceTexts();
    static constexpr int HINT_FRAMES = 24;       // three hops
    static constexpr double HINT_HOP = 18;       // stage units
    static constexpr int MASCOT_HOP_FRAMES = 12; // the mascot's hop when touched
    static constexpr double MASCOT_HOP = 26;

    static constexpr const char* GAME_HAND_ART = worldmap::GAME_HAND_ART;
    static constexpr const char* GAME_AVATAR = worldmap::GAME_AVATAR;
    static constexpr const char* GAME_ALBUM = worldmap::GAME_ALBUM;
    static constexpr const char* GAME_BEUTY_BATH = worldmap::GAME_BEUTY_BATH;
    static constexpr const char* GAME_CHANGE_LOOK = worldmap::GAME_CHANGE_LOOK;
    static constexpr const char* GAME_CAKE = worldmap::GAME_CAKE;
    static constexpr const char* GAME_SWEET_MEMORY = worldmap::GAME_SWEET_MEMORY;
    static constexpr const char* GAME_PUZZLE = worldmap::GAME_PUZZLE;
    static constexpr const char* GAME_SHOWER = worldmap::GAME_SHOWER;
    static constexpr const char* GAME_MANICURE = worldmap::GAME_MANICURE;
    static constexpr const char* GAME_MAKEUP = worldmap::GAME_MAKEUP;

    // The state a game spot starts, made at the press. Class-wide, filled by the screens
    // that provide the games (keyed by game id). A spot without an entry, or whose entry
    // answers none, is shown and animated but does not react to a press. The avatar spot
    // uses MainGameStateManager::avatarStateFactory(false) when it has no entry here.
    using GameStateFactory = std::function<engine::ManagedGameStatePtr()>;
    static std::map<std::string, GameStateFactory> gameStateFactories;

    using PressHandler = std::function<void()>;

    explicit WorldMapGameState(std::string loadPlace = PLACE_WORLD_MAP, bool runAnimation = false);
    ~WorldMapGameState() override;

    // For the tutorial.
    platform::ClipPtr scene; // the scene now shown; none before activation
    std::string highlight;   // a place the tutorial wants highlighted; cleared by setHighLight
    // A tap on the intro animation goes straight to the scene that follows it (set for a
    // returning child, who has seen the intro before).
    bool introSkippable = false;
    // A dark backdrop and a new welcome window on top of the scene; its OK removes it and
    // shows the scene's house tutorial box.
    void setIntroMessage();
    // When `highlight` names an interactive spot: every other spot is disabled and loses
    // its press target, the highlighted one rests in "overIn" (still pressable).
    void setHighLight();
    // A hover animation (sound "EffectMakeup") for the scene's child of that name.
    void setInteractive(const std::string& name);
    // A press on the scene's child of that name calls the handler; a clip shows the hand
    // pointer, a button is enabled. A missing child is ignored.
    void setWaypoint(const std::string& name, PressHandler handler);
    void removeWaypoint(const std::string& name);

    // Removes everything of the shown scene and builds the named one (the intro
    // animation instead while runAnimation is set).
    void loadScene(const std::string& place);

    const std::string& loadPlace() const { return _loadPlace; }
    bool runAnimation() const { return _runAnimation; }
    const std::string& currPlace() const { return _currPlace; }
    bool lockWalk() const { return _lockWalk; }
    const std::shared_ptr<CharacterView>& avatar() const { return _avatar; }
    const std::shared_ptr<engine::SchedulerComponent>& scheduler() const { return _scheduler; }
    const std::map<std::string, std::shared_ptr<InteractiveComponent>>& interactiveData() const {
        return _interactiveData;
    }
    bool hasWaypoint(const std::string& name) const { return _waypointData.count(name) > 0; }
    const platform::ClipPtr& message() const { return _message; }
    // Whether the mascot is in the middle of its hop.
    bool mascotHopping() const { return mascotHop.frame > 0; }
    // The spot hopping now ("" when none).
    const std::string& hinting() const { return hint.name; }
    // The places the tour keeps locked in this scene.
    const LockedPlaces& lockedPlaces() const { return locked; }
    // How long the mascot's word on a locked place stays in its speech box.
    static constexpr uint32_t LOCKED_SPEECH_MS = 4000;

protected:
    void onLoad() override;
    // The scene to show is built while the loading picture covers the screen and put on
    // the stage under it a piece a pulse (the scene with its character, then its mascot,
    // each dressed in a pulse of its own), so that the picture's fade shows the place and
    // the activation, which brings it to life, neither builds nor draws it.
    void onReady() override;
    void onActivate() override;
    void onUnload() override;
    void onUpdate() override;

private:
    struct Waypoint {
        PressHandler handler;
        platform::DisplayObjectPtr child;
        platform::ListenerId listener = 0;
    };

    void setUpScene();
    // What a scene shows before anything of it is pressed: its tutorial boxes hidden, its
    // friend spots empty.
    static void setUpLook(const platform::ClipPtr& in);
    // The build pieces of a change of screen: the scene built ahead put on the stage with
    // the child standing in it, then its mascot dressed.
    void stageScene();
    // The cast of the scene built ahead, each in a frame of its own: the child's character
    // dressed, her outline, then the mascot made and dressed. They wait, attached but unseen (or
    // under the loading picture), for the scene's loadScene, which takes them up as they are.
    void dressAhead();
    void outlineAhead(); // her outline, where the scene has one
    void mascotAhead();
    // dressAhead, outlineAhead and mascotAhead on the three frames after this one, then,
    // when asked, the scene given to the renderer to rasterise.
    void castAhead(bool thenPrepare);
    // The cast dressed ahead leaves (another scene is built ahead).
    void dropCastAhead();
    void setUpSpots(const std::vector<std::string>& games);
    void addDecorations();
    // The child's character, the one given (dressed ahead) or a new one, takes her poses
    // and comes into view in the scene's default spot.
    void addCharacter(const std::shared_ptr<CharacterView>& dressed);
    // The child's character in a scene's default spot, dressed (attached), the other
    // character spots emptied and faded out; the default spot is left as it was.
    std::shared_ptr<CharacterView> makeCharacter(const platform::ClipPtr& in,
                                                 const std::string& place, bool outline = true);
    // Whether the cast of a scene is outlined (the map's and the castle's).
    static bool outlined(const std::string& place);
    void addMascot();
    void showCharacterAt(const std::string& area);
    void walkToPlace(const std::string& place);
    // Builds on the walk's frames what the place's loadScene would build in one: its
    // scene and its spots at rest (its cast follows, castAhead).
    void buildAhead(const std::string& place);
    // The hover animation of a clip of the scene, the one built ahead for it when there is
    // one.
    std::shared_ptr<InteractiveComponent> interactiveFor(const platform::ClipPtr& clip);
    // The mascot of a scene of the place, in its default spot, the others emptied.
    static std::shared_ptr<ZuliView> makeMascot(const platform::ClipPtr& in,
                                                const std::string& place);
    void enterGame(const std::string& gameId);
    void startAmbient();
    void stopAmbient();
    void tryBird();
    void onMascotButton();
    void watchTouches();
    void unwatchTouches(); // the touch watch leaves the stage
    // A tap on a place the tour keeps locked: the padlock wobbles, the mascot hops and
    // says in its speech box when the place opens.
    void onLockedPlace(const std::string& place);
    void sayForAWhile(const std::string& text);
    void onMascotTouched();
    void updateMascotHop();
    // A press on a bubble's speaker button says the bubble's text again.
    void wireSpeaker(const std::shared_ptr<platform::Container>& bubble);
    void updateHint();
    void startHint();
    void stopHint();
    void clearWaypoints();
    // After `ms` on a platform timer that belongs to the scene now shown: loading another
    // scene, or leaving the state, cancels it (cancelWalk).
    void later(uint32_t ms, std::function<void(WorldMapGameState&)> fn);
    // The friend the place's games call, made ahead: made now, her pose the next frame,
    // her look and dressing the one after; unseen until a game calls her.
    void prepareFriend();
    void poseFriend();
    void dressFriend();
    // A game's friend comes into view in its spot, made now if she was not (over the next
    // two frames), and PlayerData's client gets her.
    void callFriend(const std::shared_ptr<platform::Container>& spot);
    void showFriend();
    // Ends the walk under way, if any: its timers are forgotten, so that no scene or game it
    // was heading for opens later, and the friend it called is forgotten too.
    void cancelWalk();
    engine::ManagedGameStatePtr makeGameState(const std::string& gameId) const;
    std::vector<platform::DisplayObjectPtr> childrenStartingWith(const std::string& prefix) const;
    static std::vector<platform::DisplayObjectPtr> childrenStartingWith(const platform::ClipPtr& in,
                                                                        const std::string& prefix);

    std::string _loadPlace;
    bool _runAnimation;
    platform::TimerGroup walkTimers;           // the pending timers of the scene's walk
    bool friendCalled = false;                 // the walk into a game wrote PlayerData's client
    std::shared_ptr<NCPCharacterView> _friend; // made ahead, unseen until called
    bool _friendDressed = false;
    std::shared_ptr<platform::Container> _friendSpot; // where she was called, none before
    std::string _currPlace;
    bool _lockWalk = false;
    bool watchingAnimation = false;
    bool introTapped = false;
    std::shared_ptr<engine::ViewComponent> view;
    std::shared_ptr<CharacterView> _avatar;
    platform::DisplayObjectPtr _nextScene; // built ahead by a walk, shown by its loadScene
    // _nextScene already stands on the stage with its character and mascot (put there under
    // the loading picture): loadScene takes them up as they are.
    bool _staged = false;
    // The character dressed ahead for _nextScene, and the components it and the mascot
    // dressed ahead filed here, kept by its loadScene.
    std::shared_ptr<CharacterView> _nextAvatar;
    std::vector<engine::ComponentPtr> _nextCast;
    // The hover animations of the scene built ahead, by clip, and its mascot.
    std::map<const platform::Clip*, std::shared_ptr<InteractiveComponent>> _nextSpots;
    std::shared_ptr<ZuliView> _nextMascot;
    std::shared_ptr<engine::SchedulerComponent> _scheduler;
    std::map<std::string, std::shared_ptr<InteractiveComponent>> _interactiveData;
    std::map<std::string, Waypoint> _waypointData;
    platform::ClipPtr _message;
    int messageTalkFrame = 0; // frames its mascot has been speaking
    platform::ListenerId messageOkListener = 0;
    platform::ListenerId mascotListener = 0;
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> birdListeners;
    struct Hint {
        std::string name; // the spot hopping, "" when none
        platform::DisplayObjectPtr spot;
        double restY = 0;
        int frame = 0;
    };
    Hint hint;
    struct Hop {
        platform::DisplayObjectPtr holder;
        double restY = 0;
        int frame = 0; // 0 when resting
    };
    Hop mascotHop;
    uint32_t lastTouch = 0;
    size_t nextHint = 0; // which pressable spot hints next when nothing is highlighted
    int hintsSinceTouch = 0;
    std::string highlighted;
    LockedPlaces locked;
    // The speech box saying why a place is locked, and what it said before.
    struct Speech {
        platform::DisplayObjectPtr box;
        std::string text;
        bool visible = false;
        engine::SchedulerComponent::TaskPtr restore;
    };
    Speech lockedSpeech;
    platform::ListenerId touchListener = 0;
    std::weak_ptr<platform::Stage> touchStage; // where touchListener listens
};

using WorldMapGameStatePtr = std::shared_ptr<WorldMapGameState>;

} // namespace game
