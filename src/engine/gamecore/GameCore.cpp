// The one core: its managers, the frame listener on the stage, the pulse, state changes,
// the pause facility and the reset of the managers between states.
#include "engine/gamecore/GameCore.h"

#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/colisionmanager/base/BaseCollisionManager.h"
#include "engine/managers/inputmanager/DefaultInputManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"
#include "platform/Errors.h"
#include "platform/display/Stage.h"

#include <cmath>

namespace engine {

std::shared_ptr<GameCore> GameCore::_instance;
// std::make_shared needs a public constructor, so this flag is what keeps the core single: the
// constructor throws unless getInstance() has raised it.
bool GameCore::allowInstance = false;

std::shared_ptr<GameCore> GameCore::getInstance() {
    if (!_instance) {
        allowInstance = true;
        try {
            _instance = std::make_shared<GameCore>();
        } catch (...) {
            // Without this, a failed construction would leave the flag raised and a later direct
            // construction would pass the check.
            allowInstance = false;
            throw;
        }
        allowInstance = false;
    }
    return _instance;
}

void GameCore::destroyInstance() {
    // The local pointer keeps the core alive through the steps below, while _instance is already
    // empty.
    std::shared_ptr<GameCore> core = std::move(_instance);
    _instance.reset();
    if (!core) return;
    // The listener captures a plain this pointer, so it has to leave the stage before the core can
    // be freed.
    core->stopFrameListener();
    // Detaching the managers takes their canvases and listeners off the stage, so that a
    // test can make a new core on the same stage.
    core->removeAllComponents();
    // The states are only released here; their unload() is not called.
    core->activeState.reset();
    core->nextState.reset();
    core->pauseState.reset();
}

GameCore::GameCore() {
    if (!allowInstance)
        throw platform::Error(
            "[GameCore] You cannot create intances of GameCore. Use GameCore.instance instead.");
    trace("constructor");
    hideActivityTraces = true;
    eventDispatcher = std::make_shared<platform::EventDispatcher>();
    activate();
}

GameCore::~GameCore() {
    stopFrameListener();
}

void GameCore::trace(const std::string& text) const {
    if (!hideTraces) traceLine("[GameCore] " + text);
}

void GameCore::stopFrameListener() {
    // An id of 0 means that no listener is installed, which makes a repeated call harmless.
    if (stage && frameListener) stage->removeEventListener(frameListener);
    frameListener = 0;
}

void GameCore::start(std::shared_ptr<platform::Stage> aStage, GameStatePtr initialState,
                     const std::string& gameId) {
    activityTrace(*this, *this, "create");
    trace("start");
    // This must run before stage is replaced: the listener id belongs to the old stage, which
    // would otherwise go on driving update() beside the new one.
    stopFrameListener();
    stage = std::move(aStage);
    if (!stage) throw platform::Error("[GameCore.start] Parameter stage cannot be null.");

    // Each manager is made only if its alias yields none, so a program can install its own before
    // start() and have it kept.
    if (!getRenderManager()) {
        trace("Criando RenderManager");
        setRenderManager(std::make_shared<DefaultRenderManager>(stage));
    }
    if (!getInputManager()) {
        trace("Criando InputManager");
        setInputManager(std::make_shared<DefaultInputManager>(stage));
    }
    if (!getAssetManager()) {
        trace("Criando AssetManager");
        setAssetManager(std::make_shared<SecondGenerationAssetManager>(
            SecondGenerationAssetManager::MODE_SAME_FOLDER));
    }
    if (!getPersistenceManager()) {
        trace("Criando PersistenceManager");
        auto persistenceManager = std::make_shared<PersistenceManager>();
        // gameId reaches only a persistence manager made here; one installed earlier keeps its own
        // id.
        persistenceManager->gameid = gameId;
        setPersistenceManager(persistenceManager);
    }

    // The frame rate is read once, at start: 25 frames per second give 40 ms per frame, and both
    // conversions below use that figure from then on.
    milisecondsPerFrame = 1000.0 / stage->frameRate();
    currentFrame = 0;
    // This only queues the state. Its load() runs in the first pulse that is not paused, after
    // resetManagers().
    setActiveState(std::move(initialState));

    // The core is held class-wide and removes this listener when it goes, so a plain
    // pointer is safe here.
    frameListener = stage->addEventListener("enterFrame", [this](platform::Event&) { update(); });
    trace("enterFrame registrado no stage.");
}

// A null state cancels a queued change and leaves the active state running, because onUpdate()
// acts only on a non-null nextState.
void GameCore::setActiveState(GameStatePtr state) {
    if (state) trace("troca de GameState sinalizada. Novo GameState: " + state->toString());
    nextState = std::move(state);
}

void GameCore::onUpdate() {
    // While paused, the frame count stands still and a queued state change waits; only the pause
    // state is updated.
    if (paused) {
        if (pauseState && pauseState->isActive()) pauseState->update();
        return;
    }
    ++currentFrame;
    // The change comes before the update, so a state loaded in this pulse can also get its first
    // update in it.
    if (nextState) applyStateChange();
    if (activeState && activeState->isActive()) activeState->update();
}

// The order is unload, reset, load: the old state unloads with its managers still in place, and
// the new one loads with the reset ones. Throughout, activeState is empty, so getActiveState()
// answers null to code called from these steps. The local pointer keeps the old state alive until
// the end.
void GameCore::applyStateChange() {
    // Copied, not moved, so that the comparison at the end can tell whether load() queued another
    // state.
    GameStatePtr next = nextState;
    GameStatePtr current = std::move(activeState);
    activeState.reset();
    if (current) {
        trace("Descarrega GameState atual (UNLOAD).");
        activityTrace(*this, *current, "unload");
        current->unload();
    }
    trace("Reseta os managers.");
    resetManagers();
    trace("Carrega GameState novo (LOAD).");
    next->load();
    activeState = next;
    // A request made while the new state loaded is kept for the next pulse.
    if (nextState == next) nextState.reset();
}

void GameCore::setPauseState(GameStatePtr state) {
    pauseState = std::move(state);
    if (pauseState) pauseState->load();
}

// The two states change places only when there is a pause state. Without one, just the flag is
// set: the active state gets no more updates from the pulse, but its pause() is not called.
void GameCore::pause() {
    trace("pause.");
    paused = true;
    if (pauseState) {
        if (activeState) activeState->pause();
        pauseState->resume();
    }
}

void GameCore::resume() {
    trace("resume.");
    paused = false;
    if (pauseState) {
        pauseState->pause();
        if (activeState) activeState->resume();
    }
}

uint32_t GameCore::milisecondsToFrames(double miliseconds) const {
    return static_cast<uint32_t>(std::floor(miliseconds / milisecondsPerFrame + 0.5));
}

uint32_t GameCore::framesToMiliseconds(double frames) const {
    return static_cast<uint32_t>(std::floor(frames * milisecondsPerFrame + 0.5));
}

void GameCore::resetManagers() {
    trace("resetManagers");
    // The children are collected first and removed afterwards, so that none is removed while
    // components() is being walked.
    std::vector<std::pair<std::string, ComponentPtr>> secondary;
    for (const auto& [alias, child] : components()) {
        // The core managers are picked out by class, not by alias. A collision manager is not
        // among these classes, so it counts as secondary and is made anew.
        if (std::dynamic_pointer_cast<BaseRenderManager>(child) ||
            std::dynamic_pointer_cast<PersistenceManager>(child) ||
            std::dynamic_pointer_cast<BaseAssetManager>(child) ||
            std::dynamic_pointer_cast<BaseInputManager>(child))
            continue;
        secondary.emplace_back(alias, child);
    }
    for (const auto& entry : secondary)
        removeComponent(entry.second);

    // A fresh channel leaves behind the listeners that the last state put on the old one. The kept
    // managers get it before their reset(), so the reset already runs on the new channel.
    eventDispatcher = std::make_shared<platform::EventDispatcher>();
    auto render = getRenderManager();
    auto persistenceManager = getPersistenceManager();
    auto assetManager = getAssetManager();
    auto inputManager = getInputManager();
    if (render) render->setEventDispatcher(eventDispatcher);
    if (persistenceManager) persistenceManager->setEventDispatcher(eventDispatcher);
    if (assetManager) assetManager->setEventDispatcher(eventDispatcher);
    if (inputManager) inputManager->setEventDispatcher(eventDispatcher);
    if (render) render->reset();
    if (inputManager) inputManager->reset();

    // The secondary managers return under their old aliases only now, when the render and input
    // managers have been reset and the new channel is in place.
    for (const auto& [alias, old] : secondary) {
        // A class that cannot be made without arguments keeps its object (re-attached).
        ComponentPtr fresh = old->newInstance();
        addComponent(fresh ? fresh : old, alias);
    }
}

namespace {
// Answers null both for an empty alias and for a child of another class, so start() treats either
// case as a missing manager.
template <class T> std::shared_ptr<T> managerUnder(const GameCore& core, const char* alias) {
    return std::dynamic_pointer_cast<T>(core.getComponentByAlias(alias));
}
} // namespace

void GameCore::setRenderManager(std::shared_ptr<BaseRenderManager> manager) {
    addComponent(manager, RENDER_MANAGER);
}
std::shared_ptr<BaseRenderManager> GameCore::getRenderManager() const {
    return managerUnder<BaseRenderManager>(*this, RENDER_MANAGER);
}
void GameCore::setInputManager(std::shared_ptr<BaseInputManager> manager) {
    addComponent(manager, INPUT_MANAGER);
}
std::shared_ptr<BaseInputManager> GameCore::getInputManager() const {
    return managerUnder<BaseInputManager>(*this, INPUT_MANAGER);
}
void GameCore::setAssetManager(std::shared_ptr<BaseAssetManager> manager) {
    addComponent(manager, ASSET_MANAGER);
}
std::shared_ptr<BaseAssetManager> GameCore::getAssetManager() const {
    return managerUnder<BaseAssetManager>(*this, ASSET_MANAGER);
}
void GameCore::setPersistenceManager(std::shared_ptr<PersistenceManager> manager) {
    addComponent(manager, PERSISTENCE_MANAGER);
}
std::shared_ptr<PersistenceManager> GameCore::getPersistenceManager() const {
    return managerUnder<PersistenceManager>(*this, PERSISTENCE_MANAGER);
}
void GameCore::setCollisionManager(std::shared_ptr<BaseCollisionManager> manager) {
    addComponent(manager, COLLISION_MANAGER);
}
std::shared_ptr<BaseCollisionManager> GameCore::getCollisionManager() const {
    return managerUnder<BaseCollisionManager>(*this, COLLISION_MANAGER);
}

} // namespace engine
