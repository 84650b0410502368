// The switch between managed states, the loading step and the readiness check.
#include "engine/managers/gamestatemanager/GameStateManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/AssetManagerEvent.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/transitions/FadeoutTransition.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "engine/managers/persistencemanager/PersistenceStrategyEvent.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/automation/Trace.h"
#include "platform/library/LibraryLoader.h"

#include <utility>

namespace engine {

namespace {
void traceState(const ManagedGameState& state, const char* phase) {
    platform::Trace::emit("state",
                          platform::Value::object({{"name", state.className()}, {"phase", phase}}));
}
} // namespace

// Safe to call repeatedly: an id of 0 means nothing is registered, and a channel that has already
// been destroyed is simply forgotten, since it is held weakly.
void GameStateManager::Registration::drop() {
    if (auto c = channel.lock(); c && id) c->removeEventListener(id);
    channel.reset();
    id = 0;
}

// The initial state is only recorded as a request here; its attach and load happen in
// checkNextState on the first pulse. A null initial state leaves no request pending.
GameStateManager::GameStateManager(ManagedGameStatePtr initialState, bool aLoadDataFromServer)
    : loadDataFromServer(aLoadDataFromServer) {
    setTransition(std::make_shared<FadeoutTransition>(0));
    setActiveState(std::move(initialState));
}

void GameStateManager::trace(const std::string& text) const {
    if (!hideTraces) traceLine("[GameStateManager] " + text);
}

// The transition gets a plain pointer back to this manager, which does not keep the manager alive.
// Null is accepted, and the switch code tests for it.
void GameStateManager::setTransition(std::shared_ptr<BaseTransition> transition) {
    _transition = std::move(transition);
    if (_transition) _transition->gameStateManager = this;
}

// Only stores the request, so a state may ask for its own replacement from inside its hooks
// without being torn down while it runs. Of several requests made before the next pulse, the last
// one wins; null leaves an earlier request in place.
void GameStateManager::setActiveState(ManagedGameStatePtr state) {
    if (!state) return;
    trace("setActiveState " + state->toString());
    activityTrace(*this, *state, "setActiveState");
    _nextState = std::move(state);
}

// Adds the path to the asset manager's table; loading starts when loadData calls loadAll. Without
// an asset manager the call does nothing.
void GameStateManager::loadLibrary(const std::string& path) {
    if (auto assets = GameCore::getInstance()->getAssetManager()) assets->addLibraryName(path);
}

void GameStateManager::load() {
    GameState::load();
    loadData();
}

// The switch comes first, so a state that is ready at once can have its transition moved on in the
// same pulse. Activation may be asked for at the entry phase and again when the transition ends;
// the second request returns early in activateNewState.
void GameStateManager::onUpdate() {
    checkNextState();
    buildReadied();
    if (_transition && _transition->isTransitioning()) {
        _transition->update();
        bool entering = _transition->transitionState == BaseTransition::TRANS_PHASE_2;
        if (entering && _transition->activatesAtEntry()) activateNewState();
        if (!_transition->isTransitioning()) {
            _transition->clear();
            activateNewState();
        }
    }
}

// Activates the current state once per switch. The mark is set before activate() is called, so a
// nested call returns at once, and checkNextState clears it so that the next state passes the
// test.
void GameStateManager::activateNewState() {
    if (!_activeState || activated == _activeState.get()) return;
    activated = _activeState.get();
    // Until the first screen answers only the loading picture shows, and large slices of
    // a library a frame make a quick start; from now on a child plays, and a slice leaves
    // room in its frame for the rest of it (a game's own ready comes in the last one).
    if (!anyActivated) {
        anyActivated = true;
        if (auto assets = GameCore::getInstance()->getAssetManager())
            assets->setSliceBytes(platform::LibraryLoader::PLAY_SLICE);
    }
    trace("Chamando ACTIVATE na nova fase.");
    activityTrace(*this, *_activeState, "activate");
    _activeState->activate();
    traceState(*_activeState, "activate");
}

void GameStateManager::checkNextState() {
    if (!_nextState) return;
    // Local shared pointers keep both states alive through the whole switch: the old one is still
    // handed to onChangeGameState after its removal, and a hook may replace _nextState meanwhile.
    ManagedGameStatePtr next = _nextState;
    ManagedGameStatePtr current = _activeState;
    auto core = GameCore::getInstance();
    trace("checkNextState " + next->toString());
    activityTrace(*this, *next, "checkNextState");

    if (current) {
        trace("Chamando DEACTIVATE ALL na fase atual.");
        activityTrace(*this, *current, "deactivateAll");
        current->deactivateAll();
        traceState(*current, "deactivate");
    }
    activityTrace(*this, *this, "onBeforeChangeGameState");
    onBeforeChangeGameState(current, next);

    if (_transition) {
        // The transition is prepared and started while the old state is deactivated but still
        // loaded and attached.
        _transition->prepare(core->getRenderManager());
        _transition->start();
    }

    if (current) {
        // What is left of its build is never run.
        current->endBuild();
        trace("Chamando UNLOAD na fase atual.");
        activityTrace(*this, *current, "unload");
        current->unload();
        traceState(*current, "unload");
        trace("Removendo a fase atual (DETACH).");
        activityTrace(*this, *current, "detach");
        removeComponent(current);
    }

    activityTrace(*this, *core, "resetManagers");
    // The reset falls between the old state's removal and the new one's attach, so what the new
    // state registers in its attach and load comes after it.
    core->resetManagers();
    activityTrace(*this, *this, "onChangeGameState");
    onChangeGameState(current, next);

    _activeState = next;
    activated = nullptr;
    building = nullptr;
    trace("Adicionando nova fase (ATTACH).");
    activityTrace(*this, *next, "attach");
    // Added inactive: the state waits for its data and for the transition before activateNewState
    // turns it on.
    addComponent(next, "", ADD_INACTIVE);
    trace("Chamando LOAD na nova fase.");
    activityTrace(*this, *next, "load");
    // Must precede loadData, so that libraries the state names while loading are in the table when
    // loadAll runs.
    next->load();
    traceState(*next, "load");
    loadData();

    onAfterChangeGameState(_activeState);
    // A request made during the switch (from onReady, say) starts a new switch next pulse.
    if (_nextState == next) _nextState.reset();
}

// Starts the loads and arranges for onDataLoaded to be reached, by events or directly. The
// listeners hold the manager weakly, so a late event after its destruction does nothing.
void GameStateManager::loadData() {
    trace("loadData");
    activityTrace(*this, *this, "loadData");
    auto core = GameCore::getInstance();
    auto assets = core->getAssetManager();
    auto persistence = core->getPersistenceManager();
    std::weak_ptr<Component> weak = weak_from_this();
    auto me = [weak] { return std::static_pointer_cast<GameStateManager>(weak.lock()); };

    // Dropping earlier registrations first keeps a repeated loadData from leaving two listeners
    // that answer the same event.
    assetRegistration.drop();
    persistenceRegistration.drop();
    if (assets) {
        trace("* Adicionando evento no asset manager.");
        assetRegistration.channel = assets->getEventDispatcher();
        assetRegistration.id =
            assets->addEventListener(AssetManagerEvent::LOADING_COMPLETE, [me](platform::Event& e) {
                if (auto self = me())
                    self->onAssetsLoaded("[AssetManagerEvent type=\"" + e.type() + "\"]");
            });
    }
    if (persistence) {
        trace("* Adicionando evento no persistence manager.");
        persistenceRegistration.channel = persistence->getEventDispatcher();
        persistenceRegistration.id = persistence->addEventListener(
            PersistenceStrategyEvent::LOADED, [me](platform::Event& e) {
                if (auto self = me())
                    self->onPersistenceLoaded("[PersistenceStrategyEvent type=\"" + e.type() +
                                              "\"]");
            });
    }

    activityTrace(*this, assets ? TraceName(*assets) : TraceName("AssetManager"), "loadAll");
    // The listeners are already in place here, so a completion sent from within loadAll is not
    // missed.
    bool loading = assets && assets->loadAll();
    if (loadDataFromServer && persistence) {
        trace("Salvando dados persistentes do servidor.");
        activityTrace(*this, *persistence, "syncData");
        persistence->loadData();
    }
    // With nothing to load, the completion step is called directly. If persistence is still busy,
    // onDataLoaded returns and the LOADED event brings control back later.
    if (!loading) {
        trace("Nenhuma biblioteca ou arquivo para carregar, disparando evento onAssetsLoaded.");
        onAssetsLoaded(std::string("[AssetManagerEvent type=\"") +
                       AssetManagerEvent::LOADING_COMPLETE + "\"]");
    } else {
        trace("Carregando bibliotecas e arquivos.");
    }
}

void GameStateManager::onAssetsLoaded(const std::string& eventText) {
    trace("Bibliotecas e arquivos carregados.");
    trace("* Removendo evento do asset manager.");
    assetRegistration.drop();
    onDataLoaded(eventText);
}

void GameStateManager::onPersistenceLoaded(const std::string& eventText) {
    trace("Dados persistentes salvos e atualizados no cliente.");
    trace("* Removendo evento do persistence manager.");
    persistenceRegistration.drop();
    onDataLoaded(eventText);
}

// The meeting point of both loads; whichever ends last gets through. For example, if assets finish
// while persistence is busy, the first call returns at the busy test and the call from
// onPersistenceLoaded goes on.
void GameStateManager::onDataLoaded(const std::string& eventText) {
    auto core = GameCore::getInstance();
    auto assets = core->getAssetManager();
    auto persistence = core->getPersistenceManager();
    bool assetsBusy = assets && assets->isBusy();
    bool persistenceBusy = persistence && persistence->isBusy();
    trace(std::string("onDataLoaded libs.isBusy=") + (assetsBusy ? "true" : "false") +
          ", pers.isBusy=" + (persistenceBusy ? "true" : "false") + ", " + eventText);
    activityTrace(*this, *this, "onDataLoaded");
    if (assetsBusy || persistenceBusy) return;

    // The manager readies and activates itself before its state. When load() runs before the first
    // switch, this part is done and the next test returns, because the initial state is still only
    // a request.
    if (!componentIsActive()) {
        activityTrace(*this, *this, "onReady");
        onReady();
        activityTrace(*this, *this, "activate");
        activate();
    }
    if (!_activeState || readied == _activeState.get()) return;
    ManagedGameStatePtr state = _activeState; // a request from its hooks must not drop it
    // Marked before ready() is called, so a second completion arriving meanwhile does not ready
    // the state twice.
    readied = state.get();
    trace("Todos dados carregados. Chamando READY da fase.");
    activityTrace(*this, *state, "ready");
    state->ready();
    // A state with building left over is finished across later pulses by buildReadied, and
    // finishReady waits until then.
    if (state->isBuilding()) {
        building = state.get();
        builtThisPulse = true;
        return;
    }
    finishReady(state);
}

// Runs one buildNext per pulse. If ready() was called during the switch in pulse 1, this call in
// pulse 1 only clears the flag; should isBuilding turn false after three calls, they fall in
// pulses 2, 3 and 4, and finishReady runs in pulse 4.
void GameStateManager::buildReadied() {
    if (!building || !_activeState || building != _activeState.get()) return;
    // The pulse that readied the state has paid for its onReady.
    if (std::exchange(builtThisPulse, false)) return;
    ManagedGameStatePtr state = _activeState;
    state->buildNext();
    if (state->isBuilding()) return;
    building = nullptr;
    finishReady(state);
}

// The state receives one update before the transition is told to continue, so it has run once
// before the transition goes on.
void GameStateManager::finishReady(const ManagedGameStatePtr& state) {
    state->endBuild();
    traceState(*state, "ready");
    trace("Emitindo um pulso para a nova fase (UPDATE).");
    activityTrace(*this, *state, "update");
    state->update();
    if (_transition) {
        _transition->cont();
        // A state that may answer during the entry does so from this frame on.
        if (_transition->activatesAtEntry() &&
            _transition->transitionState == BaseTransition::TRANS_WAITING) {
            // Moves the transition on and activates the state now, without waiting for onUpdate to
            // reach its transition step.
            _transition->update();
            activateNewState();
        }
    }
}

// The hooks from here on only write a trace line, so an override loses nothing else by not calling
// the base version.
void GameStateManager::onLoad() {
    trace("onLoad (sobreescrever)");
}
void GameStateManager::onReady() {
    trace("onReady (sobreescrever)");
}
void GameStateManager::onActivate() {
    trace("onActivate (sobreescrever)");
}
void GameStateManager::onDeactivate() {
    trace("onDeactivate (sobreescrever)");
}
void GameStateManager::onAttach() {
    trace("onAttach (sobreescrever)");
}
void GameStateManager::onDetach() {
    trace("onDetach (sobreescrever)");
}
// Called after the old state is deactivated and before the transition starts; the first argument
// is null on the first switch.
void GameStateManager::onBeforeChangeGameState(const ManagedGameStatePtr&,
                                               const ManagedGameStatePtr&) {
    trace("onBeforeChangeGameState (sobreescrever)");
}
// Called once the old state is detached and the managers are reset, but before the new state is
// attached.
void GameStateManager::onChangeGameState(const ManagedGameStatePtr&, const ManagedGameStatePtr&) {
    trace("onChangeGameState (sobreescrever)");
}
// Called after loadData, when the new state may already be ready or may still be waiting for its
// data.
void GameStateManager::onAfterChangeGameState(const ManagedGameStatePtr&) {
    trace("onAfterChangeGameState (sobreescrever)");
}

} // namespace engine
