// The mini-game base state: see MinigameGameState.h.
#include "game/MainGameStates/MinigameGameState.h"

#include "engine/components/SchedulerComponent.h"
#include "engine/components/ScreenshotComponent.h"
#include "engine/components/TargetComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "engine/managers/windowmanager2/WindowObject2.h"
#include "game/Album/AlbumComponent.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/WindowsContract.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/automation/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace result = windows::result;
using platform::DisplayObjectPtr;

namespace {

// Gives the mini-games their common frame: a dimmed backdrop, music, the result window and photos
// for the album. A game sets its area, runs, and calls endMiniGame, which builds the result window
// and queues the star labels; onUpdate then follows the star animation and plays a sound per label
// until the HUD takes over. The window's buttons either return to the world map at the current
// area or dispatch the restart event. Photos can be offered once the result window exists, since
// enablePicture adds its button there.
std::string playerId() {
    platform::Value id = PlayerData::record().get(PlayerData::USER_ID);
    return id.isNone() ? std::string() : id.asText();
}

// Prefers the manager that runs this state and falls back to the one the core runs. The result is
// null when there is no main manager or its HUD has not been created, so callers test it.
std::shared_ptr<HUDWindow> theHud(engine::GameStateManager* manager) {
    if (auto* main = dynamic_cast<MainGameStateManager*>(manager)) return main->hud();
    auto main = MainGameStateManager::current();
    return main ? main->hud() : nullptr;
}

} // namespace

MinigameGameState::MinigameGameState() {
    snap = std::make_shared<engine::ScreenshotComponent>();
    album = std::make_shared<AlbumComponent>(playerId(), [] {
        auto main = MainGameStateManager::current();
        return main ? main->hud() : nullptr;
    });
    addComponent(snap);
    addComponent(album);
}

MinigameGameState::~MinigameGameState() = default;

// ---- backdrop and sounds ----

void MinigameGameState::setArea(const std::string& place) {
    // Also remembered as the place onLoadState asks the world map to open at.
    currentArea = place;
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    DisplayObjectPtr art = assets->getAssetByClassName(worldmap::backdrop(place));
    auto holder = std::make_shared<platform::Container>();
    holder->addChild(art);
    // As large as the art, at the top-left corner of its bounds (in the holder's space).
    platform::Rect bounds = art->getBounds(holder.get());
    auto dim = std::make_shared<platform::Shape>();
    dim->graphics().beginFill(0x000000, BACKDROP_DIM);
    dim->graphics().drawRect(bounds.x, bounds.y, bounds.width, bounds.height);
    dim->graphics().endFill();
    // Added after the art so that it lies above it and darkens it.
    holder->addChild(dim);
    // Calling setArea again replaces the backdrop instead of stacking a second one.
    if (backdrop) removeComponent(backdrop);
    backdrop = std::make_shared<engine::ViewComponent>(holder, 0, 0);
    addComponent(backdrop, "backdrop");
    backdrop->show();
}

void MinigameGameState::playSoundtrack(const std::string& name) {
    MainGameStateManager::playSoundTrack(name);
}

void MinigameGameState::playSoundEffect(const std::string& name, double volume, bool loop) {
    MainGameStateManager::playSoundEffect(name, volume, loop);
}

// Without a HUD the points are dropped silently; addToStars does the same with stars.
void MinigameGameState::addToPoints(int32_t points) {
    if (auto hud = theHud(gameStateManager())) hud->addPoints(points);
}

void MinigameGameState::addToStars(int32_t amount, bool updateHud) {
    if (auto hud = theHud(gameStateManager())) hud->addStars(amount, updateHud);
}

// ---- life cycle ----

void MinigameGameState::activate() {
    ManagedGameState::activate();
    if (minigameStarted) return;
    minigameStarted = true;
    platform::Value members = platform::Value::object();
    if (!minigameWish.isNone()) members.set("wish", minigameWish);
    traceMinigame("start", members);
}

void MinigameGameState::deactivate() {
    commitScore();
    ManagedGameState::deactivate();
    if (!minigameStarted || minigameEnded) return;
    minigameEnded = true;
    traceMinigame("end");
}

void MinigameGameState::setMinigameWish(platform::Value wish) {
    minigameWish = std::move(wish);
}

void MinigameGameState::setMinigameWrong(std::vector<int32_t> items) {
    minigameWrong = std::move(items);
}

void MinigameGameState::traceMinigame(const char* phase, platform::Value members) {
    platform::Value line = platform::Value::object({{"name", gameId}, {"phase", phase}});
    for (const std::string& key : members.keys())
        line.set(key, members.get(key));
    platform::Trace::emit("minigame", line);
}

void MinigameGameState::onActivate() {
    ManagedGameState::onActivate();
    // Activation runs twice (the game's own call and the end of the transition): one
    // scheduler serves both, so that what a game scheduled at its ready step still runs;
    // the music is the same track and keeps playing.
    if (!scheduler) {
        scheduler = std::make_shared<engine::SchedulerComponent>();
        addComponent(scheduler, "scheduler");
        scheduler->setTimeout([this] { prepareResult(); }, RESULT_AHEAD_DELAY);
    }
    playSoundtrack(MainGameStateManager::MUSIC_MINIGAME);
}

platform::Rect MinigameGameState::playArea() const {
    auto stage = engine::GameCore::getInstance()->getStage();
    if (!stage) return {};
    return {0, 0, double(stage->stageWidth()), double(stage->stageHeight())};
}

void MinigameGameState::onUpdate() {
    clock.tick();
    if (scorePending) {
        platform::Host* host = platform::Host::installed();
        if (host && host->currentFrame() <= scoreFrame) return; // the result's own frame
        commitScore();
    }
    // While the stars come up, the shoe they win is made and rasterised for its opening.
    if (revealing) Windows::makeAhead();
    if (revealing && revealCounter >= stars && !resultStillComing()) {
        // Every star and mark is in: the windows wait for the HUD's count-up to end.
        auto hud = theHud(gameStateManager());
        if (!hud || !hud->isCounting()) endReveal();
    }
    if (starLabels.empty() || !starViewer || starViewer->numChildren() == 0) return;
    auto anim = std::dynamic_pointer_cast<platform::Clip>(starViewer->getChildAt(0));
    if (!anim) return;
    auto label = anim->currentFrameLabel();
    if (!label || *label != starLabels.front()) return;
    static constexpr const char* SOUNDS[] = {SOUND_ONE_STAR, SOUND_TWO_STAR, SOUND_THREE_STAR,
                                             SOUND_FOUR_STAR, SOUND_FIVE_STAR};
    auto index = static_cast<size_t>(
        std::find(result::STAR_LABELS.begin(), result::STAR_LABELS.end(), *label) -
        result::STAR_LABELS.begin());
    if (index < std::size(SOUNDS)) playSoundEffect(SOUNDS[index]);
    starLabels.pop_front();
    ++revealCounter;
    if (revealCounter == stars) {
        if (auto hud = theHud(gameStateManager())) {
            hud->playStars();
            hud->playPoints();
        }
    }
}

void MinigameGameState::endReveal() {
    revealing = false;
    Windows::release(*this);
}

// ---- results ----

std::shared_ptr<engine::WindowObject2>
MinigameGameState::endMiniGame(double starCount, const DisplayObjectPtr& resultPicture) {
    commitScore(); // a round before this one still waiting for its commit
    const bool scored = !std::isnan(starCount);
    stars = scored ? static_cast<int32_t>(std::clamp(starCount, -1e9, 1e9)) : 0;
    playSoundEffect(MainGameStateManager::SOUND_CONCLUSION);
    if (scored) stars = std::clamp(stars, result::MIN_STARS, result::MAX_STARS);

    if (winResult) {
        // A window's pointer target is only unregistered when the target itself is
        // removed, so it goes first: the input manager must not outlive its window's view.
        if (winResult->getTarget()) winResult->removeComponent(winResult->getTarget());
        removeComponent(winResult);
    }
    winResult = resultLayout
                    ? std::make_shared<engine::WindowObject2>(std::exchange(resultLayout, nullptr))
                    : std::make_shared<engine::WindowObject2>(result::CLASS);
    addComponent(winResult, "winResult");
    // The next round ("next" plays again) gets its own, a while after this one shows.
    if (scheduler) scheduler->setTimeout([this] { prepareResult(); }, RESULT_AHEAD_DELAY);
    starViewer =
        std::dynamic_pointer_cast<platform::Clip>(winResult->findChild(result::STAR_VIEWER));
    winResult->findChild(result::SAVE_ALBUM)->setVisible(false);

    // The comparison frames and their background stay hidden unless a comparison game
    // fills them; the holder of a single picture shows only with its picture.
    for (const char* frame : {result::EXPECTED_FRAME, result::RESULT_FRAME,
                              result::EXPECTED_FRAME_LIST, result::RESULT_FRAME_LIST}) {
        DisplayObjectPtr holder = winResult->findChild(frame);
        if (auto clip = std::dynamic_pointer_cast<platform::Clip>(holder)) clip->stop();
        holder->setVisible(false);
    }
    winResult->findChild(result::PINK_BACK)->setVisible(false);
    DisplayObjectPtr show = winResult->findChild(result::SHOW_FRAME);
    show->setVisible(resultPicture != nullptr);
    if (auto holder = std::dynamic_pointer_cast<platform::Container>(show); holder && resultPicture)
        holder->addChild(resultPicture);

    std::weak_ptr<Component> weak = weak_from_this();
    winResult->addButtonListener(result::BUTTON_BACK, [weak](engine::WindowButtonEvent2& e) {
        if (auto self = std::static_pointer_cast<MinigameGameState>(weak.lock())) self->onBack(e);
    });
    winResult->addButtonListener(result::BUTTON_NEXT, [weak](engine::WindowButtonEvent2& e) {
        if (auto self = std::static_pointer_cast<MinigameGameState>(weak.lock())) self->onNext(e);
    });
    // The result's title is said as the window opens, and again at a press on its speaker.
    std::string title;
    if (auto field =
            std::dynamic_pointer_cast<platform::TextField>(winResult->findChild(result::TITLE)))
        title = field->text();
    winResult->addButtonListener(windows::BUTTON_SPEAK,
                                 [title](engine::WindowButtonEvent2&) { Voice::say(title); });
    revealCounter = 0;
    starLabels.clear();
    winResult->show();
    Voice::say(title);
    // A shared window already open stays over the result until it is answered.
    Windows::raise();

    platform::Value traced = platform::Value::object();
    if (scored) traced.set("stars", stars);
    platform::Value wrong = platform::Value::list();
    for (int32_t item : minigameWrong)
        wrong.push(item);
    traced.set("wrong", wrong);
    minigameWrong.clear();
    traceMinigame("result", traced);

    if (!scored) {
        for (const char* name : {result::STAR_BACKGROUND, result::STARS_LINE, result::STAR_VIEWER})
            winResult->findChild(name)->setVisible(false);
        return winResult;
    }
    if (starViewer) starViewer->gotoAndStop(stars);
    starLabels.assign(result::STAR_LABELS.begin(), result::STAR_LABELS.end());
    // A shoe these points win is shown after the last star and the count-up.
    revealing = true;
    Windows::hold(*this);
    addToStars(stars, false);
    // The score is committed in the next frame, before anything else: the window's first
    // drawing and the save do not share a frame, and no star comes up, nor can the child
    // leave, before it is stored.
    platform::Host* host = platform::Host::installed();
    scorePending = true;
    scoreFrame = host ? host->currentFrame() : 0;
    if (!host) commitScore();
    return winResult;
}

void MinigameGameState::commitScore() {
    if (!scorePending) return;
    scorePending = false;
    PirulandaPersistenceManager::installed().saveScore();
}

void MinigameGameState::prepareResult() {
    if (resultLayout) return;
    auto core = engine::GameCore::getInstance();
    auto assets = core->getAssetManager();
    if (!assets) return;
    try {
        resultLayout = assets->getAssetByClassName(result::CLASS);
    } catch (const std::exception&) {
        return; // the result's own making reports it
    }
    if (auto stage = core->getStage()) stage->prepare(resultLayout);
}

void MinigameGameState::onBack(engine::WindowButtonEvent2&) {
    commitScore();
    playSoundEffect(MainGameStateManager::SOUND_CONFIRM);
    endState();
}

void MinigameGameState::onNext(engine::WindowButtonEvent2&) {
    commitScore();
    playSoundEffect(MainGameStateManager::SOUND_CONFIRM);
    dispatchEvent(MinigameEvent(MinigameEvent::RESTART_MINIGAME));
}

void MinigameGameState::endState() {
    playSoundEffect(MainGameStateManager::SOUND_CONFIRM);
    onLoadState();
}

void MinigameGameState::onLoadState(platform::Event*) {
    // Games hide the system pointer while a tool cursor is shown.
    if (platform::Host* host = platform::Host::installed()) host->setPointerVisible(true);
    // The state's own manager is asked first and the one the core runs second; with neither, no
    // switch is requested.
    if (auto* main = dynamic_cast<MainGameStateManager*>(gameStateManager()))
        main->requestWorldMapState(currentArea, loadAnimation);
    else if (auto current = MainGameStateManager::current())
        current->requestWorldMapState(currentArea, loadAnimation);
}

// ---- photos ----

void MinigameGameState::enablePicture(const DisplayObjectPtr& clip) {
    pictureMc = clip;
    if (!winResult) return;
    winResult->findChild(result::SAVE_ALBUM)->setVisible(true);
    std::weak_ptr<Component> weak = weak_from_this();
    winResult->addButtonListener(result::SAVE_ALBUM, [weak](engine::WindowButtonEvent2& e) {
        if (auto self = std::static_pointer_cast<MinigameGameState>(weak.lock()))
            self->onPictureButton(e);
    });
}

void MinigameGameState::onPictureButton(engine::WindowButtonEvent2&) {
    commitScore();
    if (pictureMc) takePictureAtOwnSize(*pictureMc);
}

void MinigameGameState::takePictureAtOwnSize(platform::DisplayObject& clip) {
    // Photographed at its own size, whatever size the result window shows it at.
    double scale = clip.scaleX();
    clip.setScale(1);
    try {
        takePicture(clip);
    } catch (...) {
        clip.setScale(scale);
        throw;
    }
    clip.setScale(scale);
}

void MinigameGameState::takePicture(const platform::DisplayObject& clip,
                                    std::optional<platform::Rect> area, bool force) {
    platform::BitmapDataPtr picture = snap->bitmapDataFromObject(clip, area);
    album->addPicture(picture, UPLOAD_PATH,
                      platform::Value::object({{"game", gameId}, {"user", playerId()}}), force);
}

void MinigameGameState::takePictureOfCanvas(const platform::Rect& area, int32_t canvas) {
    if (canvas != 0) return; // only the world canvas is handled
    auto renderer = engine::GameCore::getInstance()->getRenderManager();
    // The area limits the photo to a part of the world canvas, and the picture goes to the album
    // by the same path as a single clip.
    takePicture(*renderer->getWorldCanvas(), area, false);
}

} // namespace game
