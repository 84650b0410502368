// The world map and its places: see WorldMapGameState.h.
#include "game/WorldMap/WorldMapGameState.h"

#include "engine/components/SchedulerComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameObject.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Character/CharacterView.h"
#include "game/Character/NCPCharacterView.h"
#include "game/Character/ZuliView.h"
#include "game/Components/InteractiveComponent.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PlayerData.h"
#include "game/Manager/TutorialManager.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/AlbumContract.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Time.h"
#include "platform/tween/DisplayTween.h"

#include <algorithm>
#include <cmath>

namespace game {

const platform::ClassWideReset resetsGameFactories("WorldMapGameState::gameStateFactories", [] {
    WorldMapGameState::gameStateFactories.clear();
});

// Looked up by makeGameState at each press, so an entry added after a scene was built still takes
// effect.
std::map<std::string, WorldMapGameState::GameStateFactory> WorldMapGameState::gameStateFactories;

namespace {

constexpr const char* HOVER_SOUND = MainGameStateManager::SOUND_MAKEUP;
constexpr double WATERFALL_VOLUME = 0.2;
constexpr uint32_t FIRST_BIRD_DELAY = 5000;
constexpr uint32_t BIRD_DELAY = 5000;
constexpr uint32_t BIRD_DELAY_RANDOM = 5000;
constexpr double HINT_VOLUME = 0.5;

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A running alpha tween is killed first, so that two opposite fades of one object do not both
// write its alpha. The last call decides the final value.
void fade(const platform::DisplayObjectPtr& object, double to) {
    platform::Tweener::shared().killTweensOf(object.get(), "alpha");
    platform::tweenDisplay(object, {{"alpha", to}}, WorldMapGameState::ANIMATION_FADE_TIME);
}

void emptyContainer(const platform::DisplayObjectPtr& object) {
    if (auto container = std::dynamic_pointer_cast<platform::Container>(object))
        container->removeChildren();
}

// The game spots of a place.
std::vector<std::string> gamesOf(const std::string& place) {
    auto list = [](const auto& games) {
        return std::vector<std::string>(games.begin(), games.end());
    };
    if (place == WorldMapGameState::PLACE_HOUSE) return list(worldmap::HOUSE_GAMES);
    if (place == WorldMapGameState::PLACE_CASTLE) return list(worldmap::CASTLE_GAMES);
    if (place == WorldMapGameState::PLACE_PETSHOP) return list(worldmap::PETSHOP_GAMES);
    if (place == WorldMapGameState::PLACE_SALON) return list(worldmap::SALON_GAMES);
    return {};
}

} // namespace

// Only stores the choice; no scene exists until onActivate calls loadScene.
WorldMapGameState::WorldMapGameState(std::string loadPlace, bool runAnimation)
    : _loadPlace(std::move(loadPlace)), _runAnimation(runAnimation) {}

WorldMapGameState::~WorldMapGameState() {
    unwatchTouches();
}

void WorldMapGameState::onLoad() {
    if (auto* manager = gameStateManager()) {
        manager->loadLibrary(album::LIBRARY);
        manager->loadLibrary(ZuliView::LIBRARY);
    }
}

void WorldMapGameState::onReady() {
    engine::ManagedGameState::onReady();
    // The intro waits at its first frame under the picture and plays from the activation.
    buildAhead(_runAnimation ? PLACE_ANIMATION : _loadPlace);
    if (!std::dynamic_pointer_cast<platform::Clip>(_nextScene)) return; // loadScene reports it
    // The loading picture covers the stage until the last piece has run: the renderer draws
    // the place under it, in bands, and its fade shows the place.
    buildLater([this] { stageScene(); });
    buildLater([this] { outlineAhead(); });
    buildLater([this] { mascotAhead(); });
}

void WorldMapGameState::stageScene() {
    auto next = std::dynamic_pointer_cast<platform::Clip>(_nextScene);
    if (!next) return;
    if (next->className() == PLACE_ANIMATION) next->gotoAndStop(1);
    view = std::make_shared<engine::ViewComponent>(next, 0);
    addComponent(view);
    view->show();
    next->setVisible(true);
    _staged = true;
    _nextCast.push_back(view);
    dressAhead();
    // She stands there as the picture fades: her fade-in is the picture's.
    if (auto spot = next->getChildByName(worldmap::CHARACTER_DEFAULT)) spot->setAlpha(1);
    // Its caches are made while the picture covers it, so that the screen after the fade
    // draws what moves from them.
    if (auto stage = engine::GameCore::getInstance()->getStage()) stage->prepare(next);
}

void WorldMapGameState::dressAhead() {
    auto next = std::dynamic_pointer_cast<platform::Clip>(_nextScene);
    if (!next || _nextAvatar) return;
    setUpLook(next);
    // What the character's attach files (she and her pose scheduler) stays with her.
    size_t before = components().size();
    _nextAvatar = makeCharacter(next, next->className(), false);
    for (size_t i = before; i < components().size(); ++i)
        _nextCast.push_back(components()[i].second);
}

void WorldMapGameState::outlineAhead() {
    if (_nextAvatar && _nextScene && outlined(_nextScene->className()))
        _nextAvatar->lineFilter(true);
}

void WorldMapGameState::mascotAhead() {
    auto next = std::dynamic_pointer_cast<platform::Clip>(_nextScene);
    if (!next || !_nextAvatar) return;
    if (!_nextMascot) _nextMascot = makeMascot(next, next->className());
    if (_nextMascot->isAttached()) return;
    addComponent(_nextMascot); // dressed
    _nextCast.push_back(_nextMascot);
}

void WorldMapGameState::dropCastAhead() {
    for (const engine::ComponentPtr& component : _nextCast)
        removeComponent(component);
    _nextCast.clear();
    _nextAvatar.reset();
}

void WorldMapGameState::onActivate() {
    _interactiveData.clear();
    clearWaypoints();
    watchTouches();
    loadScene(_loadPlace);
}

void WorldMapGameState::onUnload() {
    cancelWalk();
    stopAmbient();
    stopHint();
    clearWaypoints();
    unwatchTouches();
}

// ---- scenes ----

void WorldMapGameState::loadScene(const std::string& place) {
    cancelWalk();
    stopHint();
    highlighted.clear();
    locked.clear();
    lockedSpeech = {};
    lastTouch = platform::getTimer();
    std::string name = _runAnimation ? PLACE_ANIMATION : place;
    // The scene a walk built ahead, when it is the one asked for; put on the stage already,
    // with its cast, by a change of screen.
    bool ahead = _nextScene && _nextScene->className() == name;
    bool staged = ahead && _staged;
    _staged = false;
    // Her character and mascot, when they were dressed ahead for it, stay as they are.
    std::vector<engine::ComponentPtr> cast = std::move(_nextCast);
    std::shared_ptr<CharacterView> avatar = std::move(_nextAvatar);
    _nextCast.clear();
    if (!ahead || !avatar) {
        removeAllComponents();
        cast.clear();
        avatar.reset();
    } else {
        std::vector<engine::ComponentPtr> gone;
        for (const auto& [alias, component] : components())
            if (std::find(cast.begin(), cast.end(), component) == cast.end())
                gone.push_back(component);
        for (const engine::ComponentPtr& component : gone)
            removeComponent(component);
    }
    _friend.reset();
    _friendDressed = false;
    _friendSpot.reset();
    _interactiveData.clear();
    clearWaypoints();
    stopAmbient();
    if (scene && mascotListener) {
        if (auto zulio = scene->getChildByName(worldmap::MASCOT_BUTTON))
            zulio->removeEventListener(mascotListener);
    }
    mascotListener = 0;
    messageOkListener = 0;
    _message.reset();

    _scheduler = std::make_shared<engine::SchedulerComponent>();
    addComponent(_scheduler);

    _lockWalk = false;
    watchingAnimation = false;

    platform::DisplayObjectPtr asset =
        ahead ? _nextScene
              : engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(name);
    _nextScene.reset();
    if (!ahead) {
        _nextSpots.clear();
        _nextMascot.reset();
    }
    scene = std::dynamic_pointer_cast<platform::Clip>(asset);
    if (!scene)
        throw platform::ArgumentError("WorldMapGameState: a cena " + name + " não é um clipe");
    if (!staged) {
        view = std::make_shared<engine::ViewComponent>(scene, 0);
        addComponent(view);
        view->show();
        scene->setVisible(true);
    }
    _currPlace = name;
    platform::Trace::emit("scene", platform::Value::object({{"name", name}}));

    setUpScene();
    addDecorations();
    addCharacter(avatar);
    addMascot();
    _nextSpots.clear();
    if (!childrenStartingWith(worldmap::FRIEND_SPOT_PREFIX).empty())
        later(FRIEND_AHEAD_DELAY, [](WorldMapGameState& state) { state.prepareFriend(); });
    // The way out of a place is the map: it is built and rasterised ahead, as a walk into
    // a place builds the place, so that the press on the exit only shows it.
    // The scene the intro ends in likewise, while it plays.
    if (_currPlace == PLACE_ANIMATION)
        later(MAP_AHEAD_DELAY, [](WorldMapGameState& state) {
            state.buildAhead(state._loadPlace);
            state.castAhead(true);
        });
    if (_currPlace != PLACE_WORLD_MAP && _currPlace != PLACE_ANIMATION)
        later(MAP_AHEAD_DELAY, [](WorldMapGameState& state) {
            // Its cast first, then its caches: the dressing and the warm-up's first frame
            // are not the same frame.
            state.buildAhead(PLACE_WORLD_MAP);
            state.castAhead(true);
        });
}

void WorldMapGameState::setUpLook(const platform::ClipPtr& in) {
    for (const char* box : {worldmap::HOUSE_TUTORIAL_BOX, worldmap::SALON_TUTORIAL_BOX,
                            worldmap::CASTLE_TUTORIAL_BOX})
        if (auto child = in->getChildByName(box)) child->setVisible(false);
    for (const auto& spot : childrenStartingWith(in, worldmap::FRIEND_SPOT_PREFIX))
        emptyContainer(spot);
}

void WorldMapGameState::setUpScene() {
    setUpLook(scene);
    // The tutorial boxes stay hidden until the tutorial shows them. A press on one goes to
    // what lies beneath, but for its speaker button, which says its text again.
    for (const char* box : {worldmap::HOUSE_TUTORIAL_BOX, worldmap::SALON_TUTORIAL_BOX,
                            worldmap::CASTLE_TUTORIAL_BOX}) {
        auto child = scene->getChildByName(box);
        if (!child) continue;
        child->setMouseEnabled(false);
        auto bubble = std::dynamic_pointer_cast<platform::Container>(child);
        if (!bubble) continue;
        auto speaker = bubble->getChildByName(worldmap::BUTTON_SPEAK);
        bubble->setMouseChildren(speaker != nullptr);
        for (const auto& part : bubble->children())
            if (part != speaker) part->setMouseEnabled(false);
        wireSpeaker(bubble);
    }

    if (_currPlace == PLACE_ANIMATION) {
        MainGameStateManager::playSoundTrack(MainGameStateManager::MUSIC_MAP);
        _runAnimation = false;
        watchingAnimation = true;
        introTapped = false;
        scene->gotoAndPlay(1);
        // The skip waits for the next update: the scene is not removed inside its own event.
        if (introSkippable)
            scene->addEventListener(platform::EventType::MOUSE_DOWN,
                                    [this](platform::Event&) { introTapped = true; });
        return;
    }
    if (_currPlace == PLACE_WORLD_MAP) {
        MainGameStateManager::playSoundTrack(MainGameStateManager::MUSIC_MAP);
        for (const char* place : worldmap::MAP_PLACES) {
            if (!scene->getChildByName(place)) continue; // the petshop is optional
            setInteractive(place);
            std::string target = place;
            setWaypoint(place, [this, target] { walkToPlace(target); });
        }
        startAmbient();
        TutorialManager::setTutorial(*this);
        return;
    }
    MainGameStateManager::playSoundTrack(MainGameStateManager::MUSIC_HOUSE);
    setWaypoint(BTN_EXIT, [this] { loadScene(PLACE_WORLD_MAP); });
    setUpSpots(gamesOf(_currPlace));
    if (_currPlace == PLACE_HOUSE) {
        if (auto zulio = std::dynamic_pointer_cast<platform::Clip>(
                scene->getChildByName(worldmap::MASCOT_BUTTON))) {
            zulio->setButtonMode(true);
            zulio->setUseHandCursor(true);
            mascotListener = zulio->addEventListener(
                platform::EventType::MOUSE_DOWN, [this](platform::Event&) { onMascotButton(); });
        }
        TutorialManager::setHouseTutorial(*this);
    } else if (_currPlace == PLACE_CASTLE) {
        if (auto front = scene->getChildByName(worldmap::FRONT_ANIM)) {
            front->setMouseEnabled(false);
            if (auto container = std::dynamic_pointer_cast<platform::Container>(front))
                container->setMouseChildren(false);
        }
        TutorialManager::setCastleTutorial(*this);
    } else if (_currPlace == PLACE_SALON) {
        TutorialManager::setSalonTutorial(*this);
    }
}

// Each game gets both a hover animation and a press target. Names without a matching child in the
// scene are skipped by the two calls.
void WorldMapGameState::setUpSpots(const std::vector<std::string>& games) {
    for (const std::string& game : games) {
        setInteractive(game);
        setWaypoint(game, [this, game] { enterGame(game); });
    }
}

void WorldMapGameState::onUpdate() {
    locked.update();
    updateHint();
    updateMascotHop();
    // The welcome card's mascot speaks its words.
    if (_message)
        if (auto mascot = std::dynamic_pointer_cast<platform::Clip>(
                _message->getChildByName(worldmap::WIN_BEM_VINDO_MASCOT))) {
            bool speaking = Voice::isSpeaking();
            messageTalkFrame = speaking ? messageTalkFrame + 1 : 0;
            ZuliView::moveMouth(*mascot, speaking, messageTalkFrame - 1);
        }
    if (!watchingAnimation || !scene) return;
    if (introTapped || scene->currentFrame() >= scene->totalFrames()) {
        watchingAnimation = false;
        loadScene(_loadPlace);
    }
}

// ---- spots ----

void WorldMapGameState::setInteractive(const std::string& name) {
    auto clip =
        std::dynamic_pointer_cast<platform::Clip>(scene ? scene->getChildByName(name) : nullptr);
    if (!clip) return;
    auto spot = interactiveFor(clip);
    spot->soundOver = HOVER_SOUND;
    addComponent(spot);
    _interactiveData[name] = spot;
}

void WorldMapGameState::setWaypoint(const std::string& name, PressHandler handler) {
    platform::DisplayObjectPtr child = scene ? scene->getChildByName(name) : nullptr;
    if (!child) return;
    removeWaypoint(name);
    if (auto button = std::dynamic_pointer_cast<platform::SimpleButton>(child)) {
        button->setEnabled(true);
    } else {
        child->setButtonMode(true);
        child->setUseHandCursor(true);
    }
    Waypoint waypoint{std::move(handler), child, 0};
    waypoint.listener =
        child->addEventListener(platform::EventType::MOUSE_DOWN, [this, name](platform::Event&) {
            auto found = _waypointData.find(name);
            if (found == _waypointData.end()) return;
            // A copy: the handler may load a scene, which clears the table.
            PressHandler onPress = found->second.handler;
            onPress();
        });
    _waypointData[name] = std::move(waypoint);
}

// Undoes setWaypoint in full: listener, button state or hand pointer, and table entry. An unknown
// name is ignored.
void WorldMapGameState::removeWaypoint(const std::string& name) {
    auto found = _waypointData.find(name);
    if (found == _waypointData.end()) return;
    const platform::DisplayObjectPtr& child = found->second.child;
    child->removeEventListener(found->second.listener);
    if (auto button = std::dynamic_pointer_cast<platform::SimpleButton>(child)) {
        button->setEnabled(false);
    } else {
        child->setButtonMode(false);
        child->setUseHandCursor(false);
    }
    // Must stay last: child refers into this entry, and clearWaypoints passes the entry's own key
    // as name, so neither may be used after the erase.
    _waypointData.erase(found);
}

void WorldMapGameState::clearWaypoints() {
    while (!_waypointData.empty())
        removeWaypoint(_waypointData.begin()->first);
}

std::shared_ptr<InteractiveComponent>
WorldMapGameState::interactiveFor(const platform::ClipPtr& clip) {
    auto found = _nextSpots.find(clip.get());
    if (found == _nextSpots.end()) return std::make_shared<InteractiveComponent>(clip);
    auto spot = found->second;
    _nextSpots.erase(found);
    return spot;
}

std::vector<platform::DisplayObjectPtr>
WorldMapGameState::childrenStartingWith(const std::string& prefix) const {
    return childrenStartingWith(scene, prefix);
}

std::vector<platform::DisplayObjectPtr>
WorldMapGameState::childrenStartingWith(const platform::ClipPtr& in, const std::string& prefix) {
    std::vector<platform::DisplayObjectPtr> out;
    if (!in) return out;
    for (const auto& child : in->children())
        if (startsWith(child->name(), prefix)) out.push_back(child);
    return out;
}

void WorldMapGameState::addDecorations() {
    for (const auto& child : childrenStartingWith(worldmap::DECORATION_PREFIX)) {
        auto clip = std::dynamic_pointer_cast<platform::Clip>(child);
        if (!clip) continue;
        auto holder = std::make_shared<engine::GameObject>();
        addComponent(holder);
        holder->addComponent(interactiveFor(clip)); // no hover sound
    }
}

// ---- the cast ----

void WorldMapGameState::addCharacter(const std::shared_ptr<CharacterView>& dressed) {
    _avatar = dressed ? dressed : makeCharacter(scene, _currPlace);
    _avatar->setActivePose();
    showCharacterAt(worldmap::DEFAULT_SPOT);
}

bool WorldMapGameState::outlined(const std::string& place) {
    return place == PLACE_WORLD_MAP || place == PLACE_CASTLE;
}

std::shared_ptr<CharacterView> WorldMapGameState::makeCharacter(const platform::ClipPtr& in,
                                                                const std::string& place,
                                                                bool outline) {
    for (const auto& spot : childrenStartingWith(in, worldmap::CHARACTER_SPOT_PREFIX)) {
        platform::Tweener::shared().killTweensOf(spot.get());
        spot->setAlpha(0);
        emptyContainer(spot);
        // The child only stands in the scene: a press on her reaches the spot behind her
        // (the House's album table stands behind her shoulder).
        spot->setMouseEnabled(false);
        if (auto container = std::dynamic_pointer_cast<platform::Container>(spot))
            container->setMouseChildren(false);
    }
    auto spot = std::dynamic_pointer_cast<platform::Container>(
        in->getChildByName(worldmap::CHARACTER_DEFAULT));
    auto character = std::make_shared<CharacterView>(0, 0, spot);
    addComponent(character);
    if (outline && outlined(place)) character->lineFilter(true);
    return character;
}

// The character fades out where it stood and comes into view at the spot.
void WorldMapGameState::showCharacterAt(const std::string& area) {
    for (const auto& spot : childrenStartingWith(worldmap::CHARACTER_SPOT_PREFIX))
        fade(spot, 0);
    auto target = std::dynamic_pointer_cast<platform::Container>(
        scene->getChildByName(worldmap::characterSpot(area)));
    if (!target || !_avatar) return;
    _avatar->setParent(target);
    fade(target, 1);
}

std::shared_ptr<ZuliView> WorldMapGameState::makeMascot(const platform::ClipPtr& in,
                                                        const std::string& place) {
    for (const auto& spot : childrenStartingWith(in, worldmap::MASCOT_SPOT_PREFIX))
        emptyContainer(spot);
    auto spot = std::dynamic_pointer_cast<platform::Container>(
        in->getChildByName(worldmap::MASCOT_DEFAULT));
    auto mascot = std::make_shared<ZuliView>(0, 0, spot);
    if (place == PLACE_HOUSE) mascot->setActivePose(ZuliView::POSE_2);
    if (outlined(place)) mascot->lineFilter(true);
    return mascot;
}

void WorldMapGameState::addMascot() {
    std::shared_ptr<ZuliView> mascot = std::move(_nextMascot); // leaves it empty
    if (!mascot) mascot = makeMascot(scene, _currPlace);
    if (!mascot->isAttached()) addComponent(mascot); // a staged one is dressed already
    // Touched, the mascot hops with a giggle (the scene and its listener go together).
    mascotHop = {mascot->holder, mascot->holder->y(), 0};
    mascot->holder->setButtonMode(true);
    mascot->holder->addEventListener(platform::EventType::MOUSE_DOWN,
                                     [this](platform::Event&) { onMascotTouched(); });
}

// ---- walks ----

void WorldMapGameState::later(uint32_t ms, std::function<void(WorldMapGameState&)> fn) {
    auto self = std::weak_ptr<WorldMapGameState>(
        std::static_pointer_cast<WorldMapGameState>(shared_from_this()));
    walkTimers.after(ms, [self, fn = std::move(fn)] {
        auto state = self.lock();
        // A state that was replaced meanwhile no longer acts.
        if (state && state->gameStateManager()) fn(*state);
    });
}

void WorldMapGameState::cancelWalk() {
    walkTimers.cancel();
    if (friendCalled) {
        friendCalled = false;
        if (auto persistence = engine::GameCore::getInstance()->getPersistenceManager())
            persistence->data().remove(PlayerData::CLIENT);
    }
}

void WorldMapGameState::walkToPlace(const std::string& place) {
    if (_lockWalk) return;
    _lockWalk = true;
    Voice::say(placeName(place));
    showCharacterAt(place);
    std::string target = place;
    // The place's scene is built on the walk's second frame (the first draws the walk's
    // start), its cast a frame each after it, and its pictures are rasterised over the
    // walk's frames that follow, so that the place appears without a stutter.
    later(0, [target](WorldMapGameState& state) {
        state.later(0, [target](WorldMapGameState& walking) {
            if (walking._runAnimation) return;
            walking.buildAhead(target);
            walking.castAhead(true);
        });
    });
    later(CHANGE_MAP_DELAY, [target](WorldMapGameState& state) { state.loadScene(target); });
}

void WorldMapGameState::castAhead(bool thenPrepare) {
    later(0, [thenPrepare](WorldMapGameState& state) {
        state.dressAhead();
        state.later(0, [thenPrepare](WorldMapGameState& place) {
            place.outlineAhead();
            place.later(0, [thenPrepare](WorldMapGameState& last) {
                last.mascotAhead();
                auto stage = engine::GameCore::getInstance()->getStage();
                if (thenPrepare && stage && last._nextScene) stage->prepare(last._nextScene);
            });
        });
    });
}

void WorldMapGameState::buildAhead(const std::string& place) {
    dropCastAhead();
    _nextSpots.clear();
    _nextMascot.reset();
    _nextScene = engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(place);
    auto next = std::dynamic_pointer_cast<platform::Clip>(_nextScene);
    if (!next) return; // loadScene reports it
    // The spots rest as their hover animations will leave them, so that the children
    // rasterised ahead are the ones shown. A spot that cannot is left for loadScene, which
    // reports it.
    auto prepareSpot = [this](const platform::DisplayObjectPtr& child) {
        auto clip = std::dynamic_pointer_cast<platform::Clip>(child);
        if (!clip) return;
        auto spot = std::make_shared<InteractiveComponent>(clip);
        try {
            spot->prepare();
        } catch (const platform::ArgumentError&) {
            return;
        }
        _nextSpots[clip.get()] = spot;
    };
    for (const std::string& game : gamesOf(place))
        prepareSpot(next->getChildByName(game));
    if (place == PLACE_WORLD_MAP)
        for (const char* spot : worldmap::MAP_PLACES)
            prepareSpot(next->getChildByName(spot));
    for (const auto& child : childrenStartingWith(next, worldmap::DECORATION_PREFIX))
        prepareSpot(child);
    // Its mascot is made with its cast (mascotAhead), or by its loadScene.
}

engine::ManagedGameStatePtr WorldMapGameState::makeGameState(const std::string& gameId) const {
    if (auto found = gameStateFactories.find(gameId);
        found != gameStateFactories.end() && found->second)
        return found->second();
    if (gameId == GAME_AVATAR && MainGameStateManager::avatarStateFactory)
        return MainGameStateManager::avatarStateFactory(false);
    return nullptr;
}

void WorldMapGameState::enterGame(const std::string& gameId) {
    if (_lockWalk) return;
    engine::ManagedGameStatePtr next = makeGameState(gameId);
    if (!next) {
        platform::debugLog("WorldMapGameState: o jogo " + gameId + " ainda não existe");
        return;
    }
    _lockWalk = true;

    uint32_t extra = 0;
    if (auto spot = std::dynamic_pointer_cast<platform::Container>(
            scene->getChildByName(worldmap::friendSpot(gameId)))) {
        callFriend(spot);
        friendCalled = true;
        extra = CHANGE_MAP_DELAY;
    }

    if (extra == 0) {
        showCharacterAt(gameId);
    } else {
        later(extra, [gameId](WorldMapGameState& state) { state.showCharacterAt(gameId); });
    }
    later(CHANGE_MAP_DELAY + extra, [next](WorldMapGameState& state) {
        state.friendCalled = false; // the game reads and clears it
        if (auto* manager = state.gameStateManager()) manager->setActiveState(next);
    });
}

// The friend is an outlined character made, posed and dressed (her look): each has a frame
// of its own, a while after the place has come, and she waits unseen.
void WorldMapGameState::prepareFriend() {
    if (_friend) return;
    std::shared_ptr<platform::Container> spot;
    for (const auto& child : childrenStartingWith(worldmap::FRIEND_SPOT_PREFIX))
        if ((spot = std::dynamic_pointer_cast<platform::Container>(child))) break;
    if (!spot) return;
    _friend = std::make_shared<NCPCharacterView>(0, 0, spot);
    _friend->holder->setVisible(false);
    _friend->getFirstContent()->setAlpha(0);
    later(0, [](WorldMapGameState& state) { state.poseFriend(); });
}

void WorldMapGameState::poseFriend() {
    if (!_friend || _friendDressed) return;
    _friend->setRandomPose();
    _friend->getFirstContent()->setAlpha(0);
    later(0, [](WorldMapGameState& state) { state.dressFriend(); });
}

void WorldMapGameState::dressFriend() {
    if (!_friend || _friendDressed) return;
    addComponent(_friend); // her look is drawn and she is dressed
    _friendDressed = true;
    if (_friendSpot) showFriend();
}

void WorldMapGameState::callFriend(const std::shared_ptr<platform::Container>& spot) {
    _friendSpot = spot;
    if (_friendDressed) {
        showFriend();
    } else if (!_friend) {
        // Called before she was made: her two frames follow the press's (a timer set now
        // would run in this frame's pass).
        later(0, [](WorldMapGameState& state) {
            state.later(0, [](WorldMapGameState& place) { place.prepareFriend(); });
        });
    } // else her dressing comes next frame and shows her
}

void WorldMapGameState::showFriend() {
    _friend->setParent(_friendSpot);
    _friend->holder->setVisible(true);
    _friend->getFirstContent()->setAlpha(0);
    fade(_friend->getFirstContent(), 1);
    if (auto persistence = engine::GameCore::getInstance()->getPersistenceManager())
        persistence->data().set(PlayerData::CLIENT,
                                platform::Value::object({{"avatar", _friend->getAvatar()},
                                                         {"itens", _friend->getItens()}}));
}

void WorldMapGameState::onMascotButton() {
    auto zulio =
        std::dynamic_pointer_cast<platform::Clip>(scene->getChildByName(worldmap::MASCOT_BUTTON));
    // The animation ends back at its rest frame; presses while it plays are ignored.
    if (!zulio || zulio->currentFrame() != worldmap::MASCOT_BUTTON_REST_FRAME) return;
    zulio->gotoAndPlay(worldmap::MASCOT_BUTTON_PLAY_FRAME);
}

// ---- ambient sounds of the map ----

void WorldMapGameState::startAmbient() {
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_WATERFALL, WATERFALL_VOLUME,
                                          true);
    if (auto birds = std::dynamic_pointer_cast<platform::Container>(
            scene->getChildByName(worldmap::BIRDS))) {
        const std::pair<const char*, const char*> notices[] = {
            {worldmap::NOTICE_BIRD_1, MainGameStateManager::SOUND_BIRD1},
            {worldmap::NOTICE_BIRD_2, MainGameStateManager::SOUND_BIRD2},
            {worldmap::NOTICE_BIRD_3, MainGameStateManager::SOUND_BIRD3},
        };
        for (const auto& bird : birds->children())
            for (const auto& [notice, sound] : notices) {
                std::string name = sound;
                birdListeners.emplace_back(
                    bird, bird->addEventListener(notice, [name](platform::Event& e) {
                        e.stopPropagation(); // one sound per notice, heard on the bird itself
                        MainGameStateManager::playSoundEffect(name);
                    }));
            }
    }
    _scheduler->setTimeout([this] { tryBird(); }, FIRST_BIRD_DELAY);
}

void WorldMapGameState::stopAmbient() {
    if (MainGameStateManager::globalSoundTrack())
        MainGameStateManager::stopSoundEffect(MainGameStateManager::SOUND_WATERFALL);
    for (auto& [bird, id] : birdListeners)
        bird->removeEventListener(id);
    birdListeners.clear();
}

void WorldMapGameState::tryBird() {
    auto birds = std::dynamic_pointer_cast<platform::Container>(
        scene ? scene->getChildByName(worldmap::BIRDS) : nullptr);
    if (!birds) return; // without birds the first try ends the series
    auto& random = platform::Random::global();
    std::vector<platform::ClipPtr> resting;
    for (const auto& child : birds->children())
        if (auto bird = std::dynamic_pointer_cast<platform::Clip>(child))
            if (bird->currentFrame() == 1 || bird->currentFrame() == bird->totalFrames())
                resting.push_back(bird);
    // The birds keep quiet while the voice speaks, so that their song never drowns a prompt.
    if (!resting.empty() && !Voice::isSpeaking()) {
        const auto& bird = resting[random.nextInt(uint32_t(resting.size()))];
        bird->gotoAndPlay(1);
    }
    uint32_t next = BIRD_DELAY + uint32_t(std::floor(random.next() * BIRD_DELAY_RANDOM));
    _scheduler->setTimeout([this] { tryBird(); }, next);
}

// ---- for the tutorial ----

void WorldMapGameState::wireSpeaker(const std::shared_ptr<platform::Container>& bubble) {
    auto speaker = bubble->getChildByName(worldmap::BUTTON_SPEAK);
    if (!speaker) return;
    std::weak_ptr<platform::Container> weak = bubble;
    speaker->addEventListener(platform::EventType::MOUSE_DOWN, [weak](platform::Event& e) {
        e.stopPropagation(); // the press is the speaker's, not the spot's beneath
        if (auto box = weak.lock())
            if (auto field = box->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT))
                Voice::say(field->text());
    });
}

void WorldMapGameState::setIntroMessage() {
    if (!scene) return;
    auto window = std::dynamic_pointer_cast<platform::Clip>(
        engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(
            worldmap::WIN_BEM_VINDO));
    if (!window) return;
    window->addChildAt(Assets::getStageSprite(0, 0.5), 0);
    scene->addChild(window);
    _message = window;
    wireSpeaker(window);
    if (auto field = window->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT))
        Voice::say(field->text());
    if (auto ok = window->getChildByName(worldmap::WIN_BEM_VINDO_OK)) {
        messageOkListener =
            ok->addEventListener(platform::EventType::MOUSE_DOWN, [this](platform::Event&) {
                if (!_message) return;
                if (auto okButton = _message->getChildByName(worldmap::WIN_BEM_VINDO_OK))
                    okButton->removeEventListener(messageOkListener);
                messageOkListener = 0;
                if (_message->parent()) _message->parent()->removeChild(_message);
                _message.reset();
                if (auto box = scene->getChildByName(worldmap::HOUSE_TUTORIAL_BOX)) {
                    box->setVisible(true);
                    TutorialManager::sayBox(*box);
                }
            });
    }
}

void WorldMapGameState::setHighLight() {
    std::string wanted = highlight;
    highlight.clear();
    auto found = _interactiveData.find(wanted);
    if (wanted.empty() || found == _interactiveData.end()) return;
    for (const auto& [name, spot] : _interactiveData) {
        if (name == wanted) continue;
        spot->disable();
        removeWaypoint(name);
        // Locked, and a tap on it says why.
        std::string place = name;
        locked.lock(scene, name, [this, place] { onLockedPlace(place); });
    }
    found->second->disable();
    found->second->setToLabel(found->second->labelOverIn);
    highlighted = wanted;
}

void WorldMapGameState::onLockedPlace(const std::string& place) {
    locked.wobble(place);
    onMascotTouched();
    std::string text = TutorialManager::lockedText(place);
    if (!text.empty()) sayForAWhile(text);
}

void WorldMapGameState::sayForAWhile(const std::string& text) {
    if (!scene) return;
    if (!lockedSpeech.box) {
        // The box the tutorial shows now, else the one of its stage.
        for (const char* name : {worldmap::SALON_TUTORIAL_BOX, worldmap::HOUSE_TUTORIAL_BOX})
            if (auto box = scene->getChildByName(name); box && box->visible())
                lockedSpeech.box = box;
        if (!lockedSpeech.box)
            lockedSpeech.box =
                scene->getChildByName(TutorialManager::stage() <= 0 ? worldmap::HOUSE_TUTORIAL_BOX
                                                                    : worldmap::SALON_TUTORIAL_BOX);
        auto container = std::dynamic_pointer_cast<platform::Container>(lockedSpeech.box);
        auto field = container
                         ? container->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT)
                         : nullptr;
        if (!field) {
            lockedSpeech = {};
            return;
        }
        lockedSpeech.text = field->text();
        lockedSpeech.visible = lockedSpeech.box->visible();
    }
    auto container = std::static_pointer_cast<platform::Container>(lockedSpeech.box);
    container->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT)->setText(text);
    container->setVisible(true);
    if (lockedSpeech.restore && _scheduler) _scheduler->clearTimeOut(lockedSpeech.restore);
    if (!_scheduler) return;
    std::weak_ptr<engine::Component> weak = weak_from_this();
    lockedSpeech.restore = _scheduler->setTimeout(
        [weak] {
            auto me = std::static_pointer_cast<WorldMapGameState>(weak.lock());
            if (!me || !me->lockedSpeech.box) return;
            auto box = std::static_pointer_cast<platform::Container>(me->lockedSpeech.box);
            box->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT)
                ->setText(me->lockedSpeech.text);
            box->setVisible(me->lockedSpeech.visible);
            me->lockedSpeech = {};
        },
        LOCKED_SPEECH_MS);
}

// ---- the mascot ----

void WorldMapGameState::onMascotTouched() {
    if (!mascotHop.holder || mascotHop.frame > 0) return; // one hop at a time
    mascotHop.frame = 1;
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_MASCOT);
}

void WorldMapGameState::updateMascotHop() {
    if (!mascotHop.holder || mascotHop.frame == 0) return;
    double t = double(mascotHop.frame) / MASCOT_HOP_FRAMES;
    mascotHop.holder->setY(mascotHop.restY - MASCOT_HOP * std::sin(t * 3.14159265358979));
    if (++mascotHop.frame > MASCOT_HOP_FRAMES) {
        mascotHop.frame = 0;
        mascotHop.holder->setY(mascotHop.restY);
    }
}

// ---- the idle hint ----

void WorldMapGameState::watchTouches() {
    auto stage = engine::GameCore::getInstance()->getStage();
    if (!stage || touchListener) return;
    // In the capture phase: a window that stops the report still counts as a touch.
    // The stage outlives the map (a club ended without unloading it leaves the listener
    // behind), so the listener holds the map weakly.
    std::weak_ptr<engine::Component> weak = weak_from_this();
    touchStage = stage;
    touchListener = stage->addEventListener(
        platform::EventType::MOUSE_DOWN,
        [weak](platform::Event&) {
            auto me = std::static_pointer_cast<WorldMapGameState>(weak.lock());
            if (!me) return;
            me->lastTouch = platform::getTimer();
            me->hintsSinceTouch = 0;
            me->stopHint();
        },
        true);
}

void WorldMapGameState::unwatchTouches() {
    if (auto stage = touchStage.lock(); stage && touchListener)
        stage->removeEventListener(touchListener);
    touchListener = 0;
}

void WorldMapGameState::updateHint() {
    if (!hint.name.empty()) {
        if (++hint.frame >= HINT_FRAMES) {
            stopHint();
            lastTouch = platform::getTimer(); // the next hint after another quiet spell
            return;
        }
        double phase = std::fmod(double(hint.frame) / (HINT_FRAMES / 3.0), 1.0);
        hint.spot->setY(hint.restY - HINT_HOP * std::sin(phase * 3.14159265358979));
        return;
    }
    if (!scene || watchingAnimation || _lockWalk || _message) return;
    if (hintsSinceTouch >= IDLE_HINTS_MAX) return;
    if (platform::getTimer() - lastTouch >= IDLE_HINT_DELAY) startHint();
}

void WorldMapGameState::startHint() {
    std::string name = highlighted;
    if (name.empty()) {
        // The pressable spots in turn, the way out last of all.
        std::vector<std::string> spots;
        for (const auto& [spotName, waypoint] : _waypointData)
            if (spotName != BTN_EXIT) spots.push_back(spotName);
        if (spots.empty()) return;
        name = spots[nextHint++ % spots.size()];
    }
    auto spot = scene->getChildByName(name);
    if (!spot) return;
    hint = {name, spot, spot->y(), 0};
    ++hintsSinceTouch;
    MainGameStateManager::playSoundEffect(MainGameStateManager::SOUND_HINT, HINT_VOLUME);
    Voice::say(hintText(name));
}

namespace {

// The names of the places as their signs show them, and what the idle hint says of each.
struct PlaceWords {
    const char* place;
    const char* name;
    const char* hint;
};
constexpr PlaceWords PLACE_WORDS[] = {
    {worldmap::PLACE_HOUSE, "Casa", "Toque na casinha!"},
    {worldmap::PLACE_SALON, "Salão", "Toque no salão de beleza!"},
    {worldmap::PLACE_CASTLE, "Castelo", "Toque no castelo!"},
    {worldmap::PLACE_PETSHOP, "Petshop", "Toque no petshop!"},
};
// A game spot of a place, hinted at while nothing is highlighted.
constexpr const char* GAME_SPOT_HINT = "Toque em uma brincadeira!";

} // namespace

std::string WorldMapGameState::hintText(const std::string& spot) {
    for (const PlaceWords& words : PLACE_WORDS)
        if (spot == words.place) return words.hint;
    return spot == BTN_EXIT ? "" : GAME_SPOT_HINT;
}

std::string WorldMapGameState::placeName(const std::string& place) {
    for (const PlaceWords& words : PLACE_WORDS)
        if (place == words.place) return words.name;
    return "";
}

std::vector<std::string> WorldMapGameState::voiceTexts() {
    std::vector<std::string> texts{GAME_SPOT_HINT};
    for (const PlaceWords& words : PLACE_WORDS) {
        texts.push_back(words.name);
        texts.push_back(words.hint);
    }
    return texts;
}

void WorldMapGameState::stopHint() {
    if (hint.spot) hint.spot->setY(hint.restY);
    hint = {};
}

} // namespace game
