// The fade to a solid colour and back.
#include "engine/managers/gamestatemanager/transitions/FadeoutTransition.h"

#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/render/BitmapData.h"

#include <algorithm>

namespace engine {

void FadeoutTransition::onStart() {
    int width = previousScreen ? previousScreen->bitmapData()->width() : 1;
    int height = previousScreen ? previousScreen->bitmapData()->height() : 1;
    // The mask drops any bits above the 24 of the colour and the alpha is forced to full: 0x336699
    // becomes 0xFF336699.
    solidScreen = std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(
        width, height, false, 0xFF000000u | (color & 0xFFFFFFu)));
    exitAlpha = entryAlpha = 1;
    if (previousScreen) previousScreen->setAlpha(1);
    auto canvas = transitionCanvas();
    if (!canvas) return;
    // The colour goes in first and the old screen above it, so lowering the old screen's opacity
    // uncovers the colour.
    canvas->addChild(solidScreen);
    if (previousScreen) canvas->addChild(previousScreen);
}

bool FadeoutTransition::onUpdateExit() {
    exitAlpha -= 0.1;
    if (previousScreen) previousScreen->setAlpha(std::max(0.0, exitAlpha));
    // Zero does not end the phase: ten steps of 0.1 bring the value from 1 to about 0, and the
    // eleventh takes it below and returns true.
    if (exitAlpha >= 0) return false;
    if (auto canvas = transitionCanvas();
        canvas && previousScreen && canvas->contains(previousScreen.get()))
        canvas->removeChild(previousScreen);
    return true;
}

bool FadeoutTransition::onUpdateEntry() {
    entryAlpha -= 0.1;
    if (solidScreen) solidScreen->setAlpha(std::max(0.0, entryAlpha));
    if (entryAlpha >= 0) return false;
    // Empties the whole canvas, including whatever prepare() put there, so nothing is left over
    // the new screen.
    if (auto canvas = transitionCanvas()) canvas->removeChildren();
    return true;
}

} // namespace engine
