// The loading picture of the first switch: one logo only (the picture's own), and the bar
// full once everything is loaded, while the picture fades.
#include "support/ClubFixture.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "game/contracts/LoadingContract.h"
#include "platform/display/TextField.h"

using namespace clubtest;

namespace {

class LoadingPicture : public ClubFixture {};

TEST_F(LoadingPicture, OneLogoAndTheBarFillsBeforeItFades) {
    start();
    std::shared_ptr<platform::Container> canvas;
    std::shared_ptr<game::LoadingTransition> loading;
    // The picture stands on the canvas in a holder of its own.
    auto shown = [&]() -> std::shared_ptr<platform::Container> {
        // Null both before the stand is put on the canvas and after it is taken off, so the same
        // check ends the wait below and later the loop. It reads the two captured pointers, which
        // only the wait refreshes.
        if (!canvas || !loading || !loading->stand || loading->stand->parent() != canvas.get())
            return nullptr;
        return std::dynamic_pointer_cast<platform::Container>(loading->bgLoading);
    };
    // Both pointers are looked up anew at each try, since the core, its render manager or the
    // state manager may not exist yet in the first frames.
    ASSERT_TRUE(framesUntil([&] {
        auto core = engine::GameCore::getInstance();
        canvas = core && core->getRenderManager() ? core->getRenderManager()->getTransitionCanvas()
                                                  : nullptr;
        auto main = game::MainGameStateManager::current();
        loading =
            main ? std::dynamic_pointer_cast<game::LoadingTransition>(main->transition()) : nullptr;
        return shown() != nullptr;
    }));
    double lastBarX = 0;
    int framesSeen = 0;
    while (auto picture = shown()) {
        EXPECT_EQ(picture->name(), game::loading::PRE_LOADING);
        // Hidden children may stay on the canvas, and text fields are let through; anything else
        // visible beside the stand fails.
        for (const auto& child : canvas->children()) {
            if (child == loading->stand || dynamic_cast<platform::TextField*>(child.get()))
                continue;
            EXPECT_FALSE(child->visible()) << child->className() << " shows beside the picture";
        }
        auto win = picture->getChildAs<platform::Container>(game::loading::PRE_LOADING_WIN);
        ASSERT_TRUE(win);
        // Read before the frame runs, as that frame may take the picture away: the value left
        // after the loop is from the last frame it stood.
        lastBarX = win->getChildByName(game::loading::PRE_LOADING_BAR)->x();
        host.frame();
        // Ends the test at the 900th frame if the picture never leaves, instead of looping
        // forever.
        ASSERT_LT(++framesSeen, 900);
    }
    EXPECT_DOUBLE_EQ(lastBarX, game::LoadingTransition::END_X);
}

} // namespace
