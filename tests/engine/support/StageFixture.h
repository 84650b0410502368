// A stage with a fresh game core and its render manager, an active scene owner to put
// game objects in, and helpers that make views of plain squares. Shared by the tests of
// views, bodies, targets, cursors and the render and input managers.
#pragma once

#include "engine/components/Body.h"
#include "engine/components/ComponentOwner.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameObject.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <memory>

namespace enginetest {

// A filled square sprite (a rectangle of w by h at 0,0).
inline std::shared_ptr<platform::Sprite> square(double w, double h = -1,
                                                uint32_t color = 0x3366CC) {
    auto s = std::make_shared<platform::Sprite>();
    s->graphics().beginFill(color, 1);
    s->graphics().drawRect(0, 0, w, h < 0 ? w : h);
    s->graphics().endFill();
    return s;
}

// A game object (own channel) with a view and, when asked, a body.
struct Actor {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<engine::ViewComponent> view;
    std::shared_ptr<engine::Body> body;
};

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameCore::destroyInstance();
        stage = std::make_shared<platform::Stage>();
        core = engine::GameCore::getInstance();
        renderer = std::make_shared<engine::DefaultRenderManager>(stage);
        core->setRenderManager(renderer);
        scene = std::make_shared<engine::ComponentOwner>();
        scene->activate();
    }
    void TearDown() override {
        scene->removeAllComponents();
        engine::GameCore::destroyInstance();
    }

    // A game object holding a view of `content` on the level, with a body at (x, y) when
    // withBody; filed in the scene (so its view shows and comes to the front).
    Actor addActor(platform::DisplayObjectPtr content, int32_t level, double x = 0, double y = 0,
                   bool withBody = true) {
        Actor a;
        a.object = std::make_shared<engine::GameObject>();
        a.view = std::make_shared<engine::ViewComponent>(std::move(content), level);
        a.object->addComponent(a.view, "view");
        if (withBody) {
            a.body = std::make_shared<engine::Body>(x, y, 100, 100);
            a.object->addComponent(a.body, "body");
        }
        scene->addComponent(a.object);
        return a;
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<engine::GameCore> core;
    std::shared_ptr<engine::DefaultRenderManager> renderer;
    std::shared_ptr<engine::ComponentOwner> scene;
};

} // namespace enginetest
