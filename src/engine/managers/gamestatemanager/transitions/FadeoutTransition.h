// The engine's default transition: the old screen fades to a solid colour, the colour
// stays while the new state loads, then fades away to show the new screen.
#pragma once

#include "engine/managers/gamestatemanager/transitions/BaseTransition.h"

#include <cstdint>

namespace engine {

class FadeoutTransition : public BaseTransition {
public:
    // color: 0xRRGGBB, black by default.
    explicit FadeoutTransition(uint32_t aColor = 0) : color(aColor) {}

    uint32_t color;
    std::shared_ptr<platform::Bitmap> solidScreen;

protected:
    void onStart() override;
    bool onUpdateExit() override;
    bool onUpdateEntry() override;

private:
    // Kept here rather than read back from the pictures: display opacity stops at 0,
    // and the phases end only once it has gone below.
    double exitAlpha = 1;
    double entryAlpha = 1;
};

} // namespace engine
