// Runs one managed state at a time as the core's only active state. A switch, taken at
// the next pulse, deactivates and unloads the old state behind the transition, resets the
// core's managers, attaches and loads the new one, waits until its libraries and files
// (and, when asked, the persistence manager) have loaded, readies it, gives it one pulse,
// and activates it only when the transition has finished.
// Every state's life cycle also goes to the trace as "state" events.
#pragma once

#include "engine/gamecore/GameState.h"
#include "engine/managers/gamestatemanager/ManagedGameState.h"
#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"

#include <memory>
#include <string>

namespace engine {

class GameStateManager : public GameState {
public:
    explicit GameStateManager(ManagedGameStatePtr initialState = nullptr,
                              bool aLoadDataFromServer = true);

    // Requests a switch for the next pulse; the last request before it wins; none does nothing.
    void setActiveState(ManagedGameStatePtr state);
    const ManagedGameStatePtr& activeState() const { return _activeState; }
    const ManagedGameStatePtr& nextState() const { return _nextState; }
    // The transition of the switches, or none.
    const std::shared_ptr<BaseTransition>& transition() const { return _transition; }

    // Queues a library on the core's asset manager.
    void loadLibrary(const std::string& path);

    // onLoad(), then the manager's own data loading.
    void load() override;

    bool loadDataFromServer = true;
    bool hideTraces = true;

protected:
    // Children first (the current state once active, windows a subclass added), then the
    // pending switch and one step of the transition.
    void onUpdate() override;

    // Also points the transition's back-reference at this manager.
    void setTransition(std::shared_ptr<BaseTransition> transition);

    void onLoad() override;
    // The manager's own, run once: the first time its data has loaded.
    virtual void onReady();
    void onActivate() override;
    void onDeactivate() override;
    void onAttach() override;
    void onDetach() override;
    virtual void onBeforeChangeGameState(const ManagedGameStatePtr& current,
                                         const ManagedGameStatePtr& next);
    virtual void onChangeGameState(const ManagedGameStatePtr& current,
                                   const ManagedGameStatePtr& next);
    // Receives the state that has just become current.
    virtual void onAfterChangeGameState(const ManagedGameStatePtr& current);

    void trace(const std::string& text) const;

private:
    struct Registration {
        std::weak_ptr<platform::EventDispatcher> channel;
        platform::ListenerId id = 0;
        void drop();
    };

    void checkNextState();
    // Activates the state of the last change, once.
    void activateNewState();
    void loadData();
    void onAssetsLoaded(const std::string& eventText);
    void onPersistenceLoaded(const std::string& eventText);
    void onDataLoaded(const std::string& eventText);
    // One piece of the readied state's build a pulse; after the last, its first pulse.
    void buildReadied();
    // The trace of the readiness, the state's first pulse and the transition's go-ahead.
    void finishReady(const ManagedGameStatePtr& state);

    ManagedGameStatePtr _activeState;
    ManagedGameStatePtr _nextState;
    std::shared_ptr<BaseTransition> _transition;
    Registration assetRegistration;
    Registration persistenceRegistration;
    // The state last readied: both completions may pass the readiness check when the
    // persistence strategy answers at once and nothing is to load; the state is readied
    // only once then.
    ManagedGameState* readied = nullptr;
    // The state last activated after its transition: once, at the entry's start or end.
    ManagedGameState* activated = nullptr;
    // Whether a state has been activated yet: the launch is over.
    bool anyActivated = false;
    // The state readied whose build still has pieces left for later pulses.
    ManagedGameState* building = nullptr;
    bool builtThisPulse = false;
};

} // namespace engine
