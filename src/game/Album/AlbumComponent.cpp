// The photo album component: see AlbumComponent.h.
#include "game/Album/AlbumComponent.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/ConnectEvent.h"
#include "game/ConnectManager.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/SoundContract.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Time.h"
#include "platform/tween/DisplayTween.h"

namespace game {

using platform::Value;

AlbumComponent::AlbumComponent(std::string userId, HudSource hud)
    : userId_(std::move(userId)), hud_(std::move(hud)) {}

AlbumComponent::~AlbumComponent() {
    *alive_ = false;
    if (notifierListener_) {
        if (auto notifier = PirulandaConnectManager::manager())
            notifier->removeEventListener(notifierListener_);
    }
}

void AlbumComponent::onDetach() {
    if (notifierListener_) {
        if (auto notifier = PirulandaConnectManager::manager())
            notifier->removeEventListener(notifierListener_);
        notifierListener_ = 0;
    }
}

ConnectManager* AlbumComponent::getConnect() {
    // The client reads its configuration when made, so it is made only when asked for and
    // only when the program has an HTTP client.
    if (!connect_ && platform::HttpClient::shared()) connect_ = std::make_unique<ConnectManager>();
    return connect_.get();
}

// ---- loading the album ----

void AlbumComponent::loadAlbum(const std::string& phpFile) {
    photoList_.clear();
    loads_.clear();
    toLoad_ = 0;
    loaded_ = 0;
    if (!phpFile.empty()) phpFileLoadAlbum = phpFile;
    if (phpFileLoadAlbum.empty()) {
        platform::debugLog(
            "Adicione a url para pegar os dados do algum antes de chamar o loadAlbum.");
        return;
    }
    auto notifier = PirulandaConnectManager::manager();
    if (!notifier)
        throw platform::IllegalOperationError("AlbumComponent.loadAlbum: serviços não iniciados");
    if (notifierListener_) notifier->removeEventListener(notifierListener_);
    std::weak_ptr<bool> alive = alive_;
    notifierListener_ =
        notifier->addEventListener(ConnectEvent::ON_COMPLETE, [this, alive](platform::Event& e) {
            if (auto a = alive.lock(); a && *a) onAlbumListed(e);
        });
    PirulandaConnectManager::loadService(PirulandaConnectManager::SERVICE_ALBUM_LOAD,
                                         phpFileLoadAlbum, Value::object({{"user", userId_}}));
}

void AlbumComponent::onAlbumListed(platform::Event& event) {
    if (auto notifier = PirulandaConnectManager::manager())
        notifier->removeEventListener(notifierListener_);
    notifierListener_ = 0;
    auto& done = static_cast<ConnectEvent&>(event);
    if (done.name != PirulandaConnectManager::SERVICE_ALBUM_LOAD) {
        // Another service finished first: ask again.
        loadAlbum(phpFileLoadAlbum);
        return;
    }
    Value rows = done.data.get("data");
    toLoad_ = rows.isList() ? static_cast<int32_t>(rows.size()) : 0;
    if (toLoad_ == 0) {
        sendComplete();
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        auto photo = std::make_shared<PhotoData>(rows.at(i));
        loadImage(photo);
        photoList_.push_back(photo);
    }
}

void AlbumComponent::loadImage(const PhotoDataPtr& photo) {
    uint64_t load = ++nextLoad_;
    loads_[load] = photo;
    std::weak_ptr<bool> alive = alive_;
    // Decoded at the start of a later tick, as a background load would complete.
    platform::setTimeout(0, [this, alive, load, photo] {
        if (auto a = alive.lock(); !a || !*a) return;
        if (!loads_.count(load)) return; // a newer loadAlbum started over
        try {
            auto path = LocalAlbumService::photoPath(photo->game, photo->userId, photo->fileName);
            imageDone(load, true, platform::BitmapData::loadPng(path.string()), "");
        } catch (const std::exception& e) {
            imageDone(load, false, nullptr, e.what());
        }
    });
}

void AlbumComponent::imageDone(uint64_t load, bool ok, const platform::BitmapDataPtr& picture,
                               const std::string& code) {
    auto it = loads_.find(load);
    if (it == loads_.end()) return;
    PhotoDataPtr photo = it->second;
    if (ok) {
        photo->bitmap = picture;
        photo->smoothing = true;
    } else {
        platform::debugLog("Uma imagem não pode ser carregada. " + code);
        std::erase(photoList_, photo);
    }
    loads_.erase(it);
    if (++loaded_ == toLoad_) sendComplete();
}

void AlbumComponent::sendComplete() {
    ConnectEvent complete(ConnectEvent::ON_COMPLETE, PirulandaConnectManager::SERVICE_ALBUM_LOAD);
    dispatchEvent(complete);
}

// ---- taking a photo ----

void AlbumComponent::addPicture(const platform::BitmapDataPtr& bitmap, const std::string& phpFile,
                                const Value& info, bool force) {
    if (!phpFile.empty()) phpFileAddImage = phpFile;
    if (phpFileAddImage.empty()) {
        platform::debugLog("Adicione uma url antes de adicionar uma imagem.");
        return;
    }
    if (force) {
        saveImage(bitmap, info);
        return;
    }
    // The address a server-backed build posts the PNG to.
    uploadAddress_ = phpFileAddImage + ConnectManager::objToGet(info).value_or("");
    std::weak_ptr<bool> alive = alive_;
    Windows::showConfirm(getOwner(), CONFIRM_TEXT, CONFIRM_TITLE,
                         [this, alive, bitmap, info](bool yes, const Value&) {
                             if (auto a = alive.lock(); a && *a) onConfirm(yes, bitmap, info);
                         });
}

void AlbumComponent::onConfirm(bool yes, const platform::BitmapDataPtr& bitmap, const Value& info) {
    if (!yes) return;
    const auto hud = hud_ ? hud_() : nullptr;
    if (!hud || hud->stars() < PHOTO_PRICE) {
        Windows::showMessage(getOwner(), NO_STARS_TEXT, nullptr, true, CONFIRM_TITLE);
        return;
    }
    ClubSounds::playSoundEffect(sounds::SOUND_PHOTO_FLASH);
    playFlash();
    // Paid only once stored: a photo the storage refused costs nothing (the child has been
    // told by the shared error window).
    if (!saveImage(bitmap, info)) return;
    hud->addStars(-PHOTO_PRICE);
    PirulandaPersistenceManager::installed().saveScore();
}

bool AlbumComponent::saveImage(const platform::BitmapDataPtr& bitmap, const Value& info) {
    bool stored = false;
    PirulandaConnectManager::loadService(
        PirulandaConnectManager::SERVICE_ALBUM_SAVE, phpFileAddImage,
        Value::object({{"bitData", Value()}, {"info", info}}),
        [&stored](const Value& reply) {
            stored = reply.get("status").asText() == "success";
            platform::debugLog(reply.get("message").asText());
        },
        std::nullopt, bitmap);
    return stored;
}

void AlbumComponent::playFlash() {
    auto renderer = engine::GameCore::getInstance()->getRenderManager();
    auto canvas = renderer ? renderer->getWorldCanvas() : nullptr;
    if (!canvas) return;
    auto flash = std::make_shared<platform::Shape>();
    flash->setName("photoFlash");
    flash->setMouseEnabled(false);
    flash->graphics().beginFill(0xFFFFFF, 1);
    // The stage's own size: the render manager's stage width is that of its content,
    // which the places' bleed makes wider than the screen.
    auto stage = renderer->getStage();
    flash->graphics().drawRect(0, 0, stage->stageWidth(), stage->stageHeight());
    flash->graphics().endFill();
    canvas->addChild(flash);
    std::weak_ptr<platform::Shape> weak = flash;
    platform::TweenOptions options;
    options.onComplete = [weak] {
        if (auto shape = weak.lock(); shape && shape->parent()) shape->parent()->removeChild(shape);
    };
    platform::tweenDisplay(flash, {{"alpha", 0}}, FLASH_SECONDS, platform::Ease::CircOut, options);
}

// ---- deleting and pages ----

void AlbumComponent::deletePicture(const PhotoData& photo, const std::string& phpFile,
                                   Callback callback) {
    if (!phpFile.empty()) phpFileDeleteAlbum = phpFile;
    PirulandaConnectManager::loadService(PirulandaConnectManager::SERVICE_ALBUM_DELETE,
                                         phpFileDeleteAlbum,
                                         Value::object({{"id", photo.userId},
                                                        {"fileId", photo.id},
                                                        {"fileName", photo.fileName},
                                                        {"game", photo.game}}),
                                         std::move(callback));
}

int32_t AlbumComponent::totalPages() const {
    if (photoPerPage <= 0) return 1;
    auto n = static_cast<int32_t>(photoList_.size());
    return (n + photoPerPage - 1) / photoPerPage;
}

std::vector<PhotoDataPtr> AlbumComponent::getPage(int32_t page) const {
    if (photoPerPage <= 0) return photoList_;
    std::vector<PhotoDataPtr> out;
    if (page < 0) return out;
    size_t from = static_cast<size_t>(page) * static_cast<size_t>(photoPerPage);
    for (size_t i = from; i < photoList_.size() && i < from + static_cast<size_t>(photoPerPage);
         ++i)
        out.push_back(photoList_[i]);
    return out;
}

} // namespace game
