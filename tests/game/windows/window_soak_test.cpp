// Screens that open the shared windows again and again: a child who asks a hundred times
// how a prize is won in the shop, or opens and dismisses the album's question a hundred
// times, must find the screen as light as after the first few. A window answered leaves
// the stage and the input manager at once and ends with what it held.
#include "support/DisplayTree.h"
#include "support/ScreenFixture.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/inputmanager/DefaultInputManager.h"
#include "game/Album/AlbumGameState.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/Vestir/DressupGameState.h"
#include "game/contracts/WindowsContract.h"
#include "platform/render/BitmapData.h"

#include <malloc.h>

namespace {

namespace shared = game::windows::shared;
using K = game::DressupGameState::Kind;

using testsupport::treeSize;

// What a screen holds between two windows: everything a window left behind would grow.
struct Load {
    size_t objects = 0; // display objects on the stage
    size_t targets = 0; // pointer targets the input manager orders every frame
    size_t heap = 0;    // bytes in use on the heap
};

template <class Screen> class WindowSoak : public clubtest::ScreenFixture<Screen> {
protected:
    using Base = clubtest::ScreenFixture<Screen>;

    Load load() {
        Load l;
        l.objects = treeSize(this->host.stage());
        auto input = std::dynamic_pointer_cast<engine::DefaultInputManager>(
            engine::GameCore::getInstance()->getInputManager());
        l.targets = input ? input->getTargets().size() : 0;
        l.heap = mallinfo2().uordblks;
        return l;
    }
    // Answers the open shared window with its button and runs the frames that deliver it.
    void answer(const std::string& button) {
        auto window = game::Windows::window();
        ASSERT_TRUE(window);
        auto object = window->findChild(button);
        ASSERT_TRUE(object) << button;
        std::weak_ptr<engine::WindowObject2> gone = window;
        window.reset();
        this->tapAtCentre(*object);
        object.reset();
        ASSERT_FALSE(game::Windows::window()) << "the window stayed open";
        EXPECT_TRUE(gone.expired()) << "an answered window is still held";
    }
    // Opens and answers `times` windows; the load after the first `settle` of them and
    // after all of them.
    void soak(int settle, int times, const std::function<void()>& openOne, const char* button,
              Load& early, Load& late) {
        for (int i = 0; i < times; ++i) {
            if (i == settle) early = load();
            openOne();
            if (this->HasFatalFailure()) return;
            answer(button);
            if (this->HasFatalFailure()) return;
        }
        this->frames(5);
        late = load();
    }
    void expectFlat(const Load& early, const Load& late) {
        EXPECT_LE(late.objects, early.objects) << "the display tree grew";
        EXPECT_LE(late.targets, early.targets) << "pointer targets piled up";
        // Each window held 125-390 KB while it stayed: ninety of them would show.
        EXPECT_LT(double(late.heap), double(early.heap) + 2 * 1024 * 1024) << "memory grew";
    }
};

using ShopWindowSoak = WindowSoak<game::DressupGameState>;

TEST_F(ShopWindowSoak, AHundredMessagesLeaveTheShopAsItWas) {
    openScreen("DressupGameState", [] { return true; });
    if (HasFatalFailure()) return;
    const auto& thumbs = screen->thumbnails(K::ACC);
    size_t secret = thumbs.size();
    for (size_t i = 0; i < thumbs.size(); ++i)
        if (thumbs[i].entry.get("item_alias").text() == "F_bolsa") secret = i;
    ASSERT_LT(secret, thumbs.size()) << "no blocked accessory";
    Load early, late;
    soak(
        10, 100,
        [&] {
            screen->pressThumb(K::ACC, secret);
            frames(1);
        },
        shared::BUTTON_OK, early, late);
    expectFlat(early, late);
}

using AlbumWindowSoak = WindowSoak<game::AlbumGameState>;

TEST_F(AlbumWindowSoak, AHundredQuestionsLeaveTheAlbumAsItWas) {
    auto picture = std::make_shared<platform::BitmapData>(120, 90, false, 0xFF3A86FFu);
    game::PirulandaConnectManager::loadService(
        game::PirulandaConnectManager::SERVICE_ALBUM_SAVE, "album/uploadImage.php",
        platform::Value::object(
            {{"info", platform::Value::object({{"game", "makeup"}, {"user", "1"}})}}),
        {}, {}, picture);
    openScreen("AlbumGameState", [this] { return screen->frames().size() == 1; });
    if (HasFatalFailure()) return;
    screen->pressFrame(0);
    frames(20); // the photo grows to its full size
    ASSERT_TRUE(screen->enlarged());
    Load early, late;
    soak(
        10, 100,
        [&] {
            screen->deletePressed();
            frames(1);
        },
        shared::BUTTON_NO, early, late);
    expectFlat(early, late);
    EXPECT_EQ(screen->frames().size(), 1u) << "no answer was a yes";
}

} // namespace
