// The loading picture of the first switch: one logo only (the picture's own), and the bar
// full once everything is loaded, while the picture fades.
#include "support/ClubFixture.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/MainGameStates/LoadingTransition.h"
#include "game/contracts/LoadingContract.h"
#include "platform/display/TextField.h"

using namespace clubtest;

namespace {

class LoadingPicture : public ClubFixture {};

TEST_F(LoadingPicture, OneLogoAndTheBarFillsBeforeItFades) {
    start();
    std::shared_ptr<platform::Container> canvas;
    ASSERT_TRUE(framesUntil([&] {
        auto core = engine::GameCore::getInstance();
        canvas = core && core->getRenderManager() ? core->getRenderManager()->getTransitionCanvas()
                                                  : nullptr;
        return canvas && canvas->getChildByName(game::loading::PRE_LOADING);
    }));
    double lastBarX = 0;
    int framesSeen = 0;
    while (auto picture = std::dynamic_pointer_cast<platform::Container>(
               canvas->getChildByName(game::loading::PRE_LOADING))) {
        for (const auto& child : canvas->children()) {
            if (child == picture || dynamic_cast<platform::TextField*>(child.get())) continue;
            EXPECT_FALSE(child->visible()) << child->className() << " shows beside the picture";
        }
        auto win = picture->getChildAs<platform::Container>(game::loading::PRE_LOADING_WIN);
        ASSERT_TRUE(win);
        lastBarX = win->getChildByName(game::loading::PRE_LOADING_BAR)->x();
        host.frame();
        ASSERT_LT(++framesSeen, 900);
    }
    EXPECT_DOUBLE_EQ(lastBarX, game::LoadingTransition::END_X);
}

} // namespace
