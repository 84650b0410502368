// The service facade and the loading screen: see PirulandaConnectManager.h.
#include "game/Manager/PirulandaConnectManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/Manager/PirulandaLocalConnectManager.h"
#include "game/contracts/LoadingContract.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"

namespace game {

// Passes service calls on to PirulandaLocalConnectManager and keeps the one loading screen that is
// shown around them. initLoading builds the screen and its backdrop, openLoading and closeLoading
// toggle it for each call, and releaseLoading, registered here as a class-wide reset, forgets
// both. The two pointers are set and cleared together, so a test of loading_ also covers
// backdrop_.
const platform::ClassWideReset resetsLoading("PirulandaConnectManager loading screen",
                                             &PirulandaConnectManager::releaseLoading);

std::shared_ptr<platform::Container> PirulandaConnectManager::loading_;
std::shared_ptr<platform::Shape> PirulandaConnectManager::backdrop_;

// The local init makes a new notifier and then calls initLoading below, catching its platform
// errors so that the services start without the screen.
void PirulandaConnectManager::init() {
    PirulandaLocalConnectManager::init();
}

PirulandaConnectManager::Notifier PirulandaConnectManager::manager() {
    return PirulandaLocalConnectManager::manager();
}

PirulandaConnectManager::Notifier
PirulandaConnectManager::loadService(const std::string& name, const std::string& link,
                                     const platform::Value& data, Callback func,
                                     std::optional<platform::HttpHeader> header,
                                     std::shared_ptr<const platform::BitmapData> bitData) {
    return PirulandaLocalConnectManager::loadService(name, link, data, std::move(func),
                                                     std::move(header), std::move(bitData));
}

void PirulandaConnectManager::initLoading() {
    // The old screen goes first, so that an early return or a raise below leaves no screen instead
    // of a stale one.
    releaseLoading();
    auto core = engine::GameCore::getInstance();
    auto assets = core->getAssetManager();
    if (!assets) {
        platform::debugLog(
            "PirulandaConnectManager: sem gerenciador de recursos, tela de carregamento ausente");
        return;
    }
    auto screen = std::dynamic_pointer_cast<platform::Container>(
        assets->getAssetByClassName(loading::LOADING_SCREEN));
    // A null asset ends here too, since casting null gives null.
    if (!screen) throw platform::IllegalOperationError("LoadingScreen não é um contêiner");
    auto layer = std::make_shared<platform::Shape>();
    screen->addChildAt(layer, 0); // the rearmost child: the backdrop
    loading_ = screen;
    backdrop_ = layer;
}

void PirulandaConnectManager::openLoading() {
    if (!loading_) return;
    loading_->setVisible(true);
    auto renderer = engine::GameCore::getInstance()->getRenderManager();
    if (!renderer) return;
    renderer->getExternalCanvas()->addChild(loading_);
    platform::Graphics& g = backdrop_->graphics();
    // The backdrop is redrawn at each opening to fit the current stage size. Without the clear,
    // rectangles would pile up and darken: two layers at 0.8 let through 0.2 x 0.2 = 0.04 of the
    // picture instead of 0.2.
    g.clear();
    g.beginFill(0x000000, 0.8);
    g.drawRect(0, 0, renderer->getStageWidth(), renderer->getStageHeight());
    g.endFill();
}

void PirulandaConnectManager::closeLoading() {
    if (loading_) loading_->setVisible(false); // it stays on the external canvas
}

std::shared_ptr<platform::DisplayObject> PirulandaConnectManager::loadingScreen() {
    return loading_;
}

// Drops only this class's references; it does not take the screen off the external canvas.
void PirulandaConnectManager::releaseLoading() {
    loading_.reset();
    backdrop_.reset();
}

} // namespace game
