// The loading screen of the service facade: prepared from the core's asset manager with a
// backdrop behind it, shown on the external canvas around every service call and hidden
// again, and absent (calls still answered) when there is no library for it.
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/TempFolder.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using platform::Value;

namespace {

// The screen comes with one child of its own, so the count of two in the test proves that a
// backdrop was added. Any other class name raises an error, which would expose a request for
// something else.
class FakeAssets : public engine::BaseAssetManager {
public:
    Asset getAssetByClassName(const std::string& className, const std::string&) override {
        if (className != "LoadingScreen") throw platform::Error("sem classe " + className);
        auto screen = std::make_shared<platform::Sprite>();
        screen->addChild(std::make_shared<platform::Sprite>()); // its own content
        return screen;
    }
};

// The stage size given here is the size the backdrop has to cover, and the canvas is a public
// member so that the test can look at what was put on it.
class FakeRenderer : public engine::BaseRenderManager {
public:
    Canvas getExternalCanvas() override { return external; }
    uint32_t getStageWidth() override { return 1088; }
    uint32_t getStageHeight() override { return 680; }
    Canvas external = std::make_shared<platform::Sprite>();
};

class LoadingTest : public ::testing::Test {
protected:
    testsupport::TempFolder storage{"loading"};
    game::Runtime runtime{testsupport::runtimeOptions(storage.path())};
};

} // namespace

TEST_F(LoadingTest, ShownDuringTheCallAndHiddenAfter) {
    auto core = engine::GameCore::getInstance();
    core->setAssetManager(std::make_shared<FakeAssets>());
    auto renderer = std::make_shared<FakeRenderer>();
    core->setRenderManager(renderer);
    game::PirulandaConnectManager::init();
    auto screen = std::dynamic_pointer_cast<platform::Container>(
        game::PirulandaConnectManager::loadingScreen());
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->numChildren(), 2);
    auto backdrop = std::dynamic_pointer_cast<platform::Shape>(screen->getChildAt(0));
    ASSERT_TRUE(backdrop); // the rearmost child

    bool visibleInCallback = false;
    game::PirulandaConnectManager::loadService(
        "getManicureData", "manicure/getList.php", Value(),
        [&](const Value&) { visibleInCallback = screen->visible(); });
    EXPECT_TRUE(visibleInCallback);
    EXPECT_FALSE(screen->visible());
    EXPECT_EQ(renderer->external->numChildren(), 1); // it stays on the canvas
    auto bounds = backdrop->getBounds(backdrop.get());
    EXPECT_DOUBLE_EQ(bounds.width, 1088);
    EXPECT_DOUBLE_EQ(bounds.height, 680);
}

TEST_F(LoadingTest, WithoutTheLibraryCallsAreStillAnswered) {
    game::PirulandaConnectManager::init(); // the core has no asset manager
    EXPECT_FALSE(game::PirulandaConnectManager::loadingScreen());
    Value reply;
    game::PirulandaConnectManager::loadService("getManicureData", "", Value(),
                                               [&](const Value& r) { reply = r; });
    EXPECT_EQ(reply.get("status").asText(), "success");
}
