// The phase machine of a screen transition: copy the screen, run an exit phase, wait until
// the game-state manager says the new state is ready, run an entry phase, then be idle.
// Everything a transition shows goes on the render manager's transition canvas.
#pragma once

#include <memory>

namespace platform {
class Bitmap;
class Container;
} // namespace platform

namespace engine {

class BaseRenderManager;
class GameStateManager;

class BaseTransition {
public:
    // The class of the logo shown during a transition, when a loaded library has it.
    static constexpr const char* LOGO_CLASS = "LogoLoader";

    static constexpr int TRANS_IDLE = 0;
    static constexpr int TRANS_PREPARED = 1;
    static constexpr int TRANS_WAITING = 2;
    static constexpr int TRANS_PHASE_1 = 3;
    static constexpr int TRANS_PHASE_2 = 4;

    virtual ~BaseTransition() = default;

    // Copies the world, window and HUD canvases (in that order) onto an opaque black
    // picture of the stage's size (for a transition that shows the copy), empties the
    // transition canvas and puts a "LogoLoader" object there when some loaded library has
    // that class.
    void prepare(std::shared_ptr<BaseRenderManager> renderManager);
    // From TRANS_PREPARED only: enters TRANS_PHASE_1 and runs onStart().
    void start();
    // Lets the waiting phase end.
    void cont() { transitionOkToContinue = true; }
    // One step; at most one phase change.
    void update();
    // Removes every child of the transition canvas.
    void clear();
    bool isTransitioning() const { return transitionState != TRANS_IDLE; }

    int transitionState = TRANS_IDLE;
    bool transitionOkToContinue = false;
    // For the next change only (start() takes it up): the new state is activated as the
    // entry phase begins, not when it ends, so that the child may press while the
    // transition's pictures fade away over it (an entry run so lets the pointer through).
    bool activateAtEntry = false;
    // Whether the running change activates its state at the entry's start.
    bool activatesAtEntry() const { return runningActivatesAtEntry; }
    // The copy of the screen made by prepare, shown as a bitmap.
    std::shared_ptr<platform::Bitmap> previousScreen;
    std::shared_ptr<BaseRenderManager> renderer;
    // Set by the manager that installs the transition; never owns.
    GameStateManager* gameStateManager = nullptr;

protected:
    // Whether the transition shows the copy of the screen: one that covers the screen with
    // a picture of its own skips the copy, a whole drawing of the screen in the frame of
    // the switch.
    virtual bool showsPreviousScreen() const { return true; }
    virtual void onStart() {}
    // true: the exit phase is over.
    virtual bool onUpdateExit() { return true; }
    // Every step of the waiting phase.
    virtual void onUpdateWait() {}
    // Whether the entry may begin once the manager has let the waiting phase end: a
    // transition may take a few more steps first.
    virtual bool readyToEnter() { return true; }
    // Once, as the entry phase begins (before the new state may be activated).
    virtual void onStartEntry() {}
    // true: the entry phase is over.
    virtual bool onUpdateEntry() { return true; }

    std::shared_ptr<platform::Container> transitionCanvas() const;

private:
    bool runningActivatesAtEntry = false;
};

} // namespace engine
