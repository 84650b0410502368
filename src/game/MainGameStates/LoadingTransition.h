// The transition of every state change: the loading picture "PreLoading" covers the
// screen at once (no exit phase), its progress bar follows the asset manager's loaded
// bytes after the first second, and once the new state is ready it fades away. Before it
// fades, the new screen is drawn under it in bands, a few frames, so that each step of
// the fade blends the picture over a finished image instead of drawing the screen again.
#pragma once

#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"

#include <cstdint>
#include <memory>

namespace platform {
class Container;
class DisplayObject;
} // namespace platform

namespace game {

class LoadingTransition : public engine::BaseTransition {
public:
    // The bar's x position inside `win` at 0 % and at 100 %.
    static constexpr double START_X = -300;
    static constexpr double END_X = 98.6;
    // The bar keeps the picture's own position for this long after the start.
    static constexpr uint32_t BAR_DELAY_MS = 1000;

    // The loading picture of every switch (none before the first start), and the stand it
    // is shown in on the transition canvas.
    std::shared_ptr<platform::DisplayObject> bgLoading;
    std::shared_ptr<platform::Container> stand;
    // Milliseconds since program start when the transition started.
    uint32_t startTime = 0;

protected:
    // The loading picture covers the screen: no copy of it is made.
    bool showsPreviousScreen() const override { return false; }
    // Raises the asset manager's error when no loaded library has "PreLoading".
    void onStart() override;
    bool onUpdateExit() override { return true; }
    void onUpdateWait() override;
    // Once the new screen is ready under the picture, the renderer takes COVER_BANDS
    // frames to make its picture of it (see platform::Stage::setCover) before the fade.
    bool readyToEnter() override;
    void onStartEntry() override;
    bool onUpdateEntry() override;

private:
    // The picture as it was made: opaque, taking presses, its bar where it was drawn.
    void restore();
    // The bar of the loading picture, none without one.
    std::shared_ptr<platform::DisplayObject> bar() const;
    // Kept here: the phase ends only once the opacity has gone below 0.
    double alpha = 1;
    // Where the picture has its bar as made.
    double barX = 0;
    // The steps waited since the picture was made the stage's cover; -1 before.
    int heldSteps = -1;
    // The bar shows everything loaded (from the step after the go-ahead).
    bool barFull = false;
};

} // namespace game
