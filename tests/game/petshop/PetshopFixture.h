// The club in the test's process with the HUD made, ready to run one of the Petshop's
// games until it is active; pointer steps at exact stage points.
#pragma once

#include "support/MinigameFixture.h"

#include "platform/geom/Point.h"

namespace petshoptest {

class PetshopFixture : public minigametest::MinigameFixture {
protected:
    // Requests the game and runs until it is active and its transition has ended.
    template <class Game> std::shared_ptr<Game> run(std::shared_ptr<Game> game) {
        manager()->setActiveState(game);
        EXPECT_TRUE(framesUntil([&] { return game->isActive(); })) << "the game never started";
        frames(45);
        events.clear();
        return game;
    }
    void down(platform::Point p) {
        host.pointerMove(p);
        host.pointerDown(p);
        host.frame();
    }
    void move(platform::Point p) {
        host.pointerMove(p);
        host.frame();
    }
    void up(platform::Point p) {
        host.pointerUp(p);
        host.frame();
    }
    static platform::Point centreOf(const platform::DisplayObject& object) {
        platform::Rect b = object.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
};

} // namespace petshoptest
