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
#include "platform/Threads.h"
#include "platform/automation/Log.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Time.h"
#include "platform/tween/DisplayTween.h"

#include <algorithm>
#include <system_error>

namespace game {

using platform::Value;

AlbumComponent::AlbumComponent(std::string userId, HudSource hud)
    : userId_(std::move(userId)), hud_(std::move(hud)) {}

AlbumComponent::~AlbumComponent() {
    *alive_ = false;
    if (decodeTimer_) platform::clearTimeout(decodeTimer_);
    if (notifierListener_) {
        if (auto notifier = PirulandaConnectManager::manager())
            notifier->removeEventListener(notifierListener_);
    }
}

void AlbumComponent::onDetach() {
    if (decodeTimer_) platform::clearTimeout(decodeTimer_);
    decodeTimer_ = 0;
    toDecode_.clear();
    decoding_.reset();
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
    // Ownership stays with the component, so the pointer must not outlive it.
    return connect_.get();
}

// ---- loading the album ----

void AlbumComponent::loadAlbum(const std::string& phpFile) {
    photoList_.clear();
    toDecode_.clear();
    decoding_.reset(); // waits for a read still under way; its picture is not wanted
    if (decodeTimer_) platform::clearTimeout(decodeTimer_);
    decodeTimer_ = 0;
    completionDue_ = false;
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
    size_t count = rows.isList() ? rows.size() : 0;
    if (count == 0) {
        sendComplete();
        return;
    }
    photoList_.reserve(count);
    for (size_t i = 0; i < count; ++i)
        photoList_.push_back(std::make_shared<PhotoData>(rows.at(i)));
    completionDue_ = true;
    showPage(shownPage_);
}

std::vector<PhotoDataPtr> AlbumComponent::photosOfPages(int32_t first, int32_t last) const {
    if (photoPerPage <= 0)
        return first <= 0 && last >= 0 ? photoList_ : std::vector<PhotoDataPtr>{};
    std::vector<PhotoDataPtr> out;
    for (int32_t page = std::max(0, first); page <= last; ++page) {
        std::vector<PhotoDataPtr> photos = getPage(page);
        out.insert(out.end(), photos.begin(), photos.end());
    }
    return out;
}

void AlbumComponent::showPage(int32_t page) {
    // Kept as asked while the album is not listed yet: the completion waits for that page.
    shownPage_ = std::max(0, page);
    if (!photoList_.empty()) shownPage_ = std::min(shownPage_, std::max(0, totalPages() - 1));
    // Pictures beyond the pages kept go; those of the page shown and the next are asked for.
    std::vector<PhotoDataPtr> kept = keptPhotos();
    for (const PhotoDataPtr& photo : photoList_)
        if (photo->bitmap && std::find(kept.begin(), kept.end(), photo) == kept.end())
            photo->bitmap = nullptr;
    toDecode_.clear();
    for (const PhotoDataPtr& photo : photosOfPages(shownPage_, shownPage_ + 1))
        if (!photo->bitmap) toDecode_.push_back(photo);
    scheduleDecode();
}

std::vector<PhotoDataPtr> AlbumComponent::keptPhotos() const {
    int32_t reach = (PAGES_KEPT - 1) / 2;
    return photosOfPages(shownPage_ - reach, shownPage_ + reach);
}

size_t AlbumComponent::decodedCount() const {
    return size_t(std::count_if(photoList_.begin(), photoList_.end(),
                                [](const PhotoDataPtr& photo) { return bool(photo->bitmap); }));
}

bool AlbumComponent::pageShownDecoded() const {
    for (const PhotoDataPtr& photo : photosOfPages(shownPage_, shownPage_))
        if (!photo->bitmap) return false;
    return true;
}

void AlbumComponent::scheduleDecode() {
    if (decodeTimer_ || (!decoding_ && toDecode_.empty())) return;
    std::weak_ptr<bool> alive = alive_;
    // At the start of the next tick, as a background load completes.
    decodeTimer_ = platform::setTimeout(0, [this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        decodeTimer_ = 0;
        decodeStep();
    });
}

void AlbumComponent::decodeStep() {
    bool changed = false;
    if (decoding_) {
        takeUpDecode();
        changed = true;
    }
    if (completionDue_ && pageShownDecoded()) {
        completionDue_ = false;
        changed = false;
        sendComplete();
    }
    startDecode();
    if (changed && !completionDue_) {
        platform::Event pictures(ON_PICTURES);
        dispatchEvent(pictures);
    }
    scheduleDecode();
}

void AlbumComponent::startDecode() {
    while (!toDecode_.empty() && !decoding_) {
        PhotoDataPtr photo = toDecode_.front();
        toDecode_.pop_front();
        if (photo->bitmap ||
            std::find(photoList_.begin(), photoList_.end(), photo) == photoList_.end())
            continue;
        std::string path;
        try {
            path =
                LocalAlbumService::photoPath(photo->game, photo->userId, photo->fileName).string();
        } catch (const std::exception&) {
            // A name that leads out of the photos' folder is never read.
            std::promise<platform::BitmapDataPtr> refused;
            refused.set_exception(std::current_exception());
            decoding_ = std::make_unique<Decode>(Decode{photo, refused.get_future()});
            break;
        }
        auto read = [path] { return platform::BitmapData::loadPng(path); };
        // Without threads (the browser) the picture is read when taken up. That is decided
        // before asking: libc++'s std::async waits, on its way out, for a thread it could
        // not start, so a launch refused there would never return.
        std::future<platform::BitmapDataPtr> picture;
        if (platform::HAS_THREADS) {
            try {
                picture = std::async(std::launch::async, read);
            } catch (const std::system_error&) {
                // No thread to be had just now: read when taken up.
                picture = std::async(std::launch::deferred, read);
            }
        } else {
            picture = std::async(std::launch::deferred, read);
        }
        decoding_ = std::make_unique<Decode>(Decode{photo, std::move(picture)});
    }
}

void AlbumComponent::takeUpDecode() {
    std::unique_ptr<Decode> done = std::move(decoding_);
    try {
        platform::BitmapDataPtr picture = done->picture.get();
        // The child may have turned the pages meanwhile: a picture far from them is not kept.
        std::vector<PhotoDataPtr> kept = keptPhotos();
        if (std::find(kept.begin(), kept.end(), done->photo) != kept.end()) {
            done->photo->bitmap = std::move(picture);
            done->photo->smoothing = true;
        }
    } catch (const std::exception& e) {
        platform::debugLog(std::string("Uma imagem não pode ser carregada. ") + e.what());
        std::erase(photoList_, done->photo);
        // The photos after it move up a place: the pages shown are asked for again.
        showPage(shownPage_);
    }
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
    // The forced way skips the question, the price and the flash, and leaves the upload address as
    // it was.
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
    // The flash covers the stage while it fades, and must not catch presses meant for what lies
    // under it.
    flash->setMouseEnabled(false);
    flash->graphics().beginFill(0xFFFFFF, 1);
    // The stage's own size: the render manager's stage width is that of its content,
    // which the places' bleed makes wider than the screen.
    auto stage = renderer->getStage();
    flash->graphics().drawRect(0, 0, stage->stageWidth(), stage->stageHeight());
    flash->graphics().endFill();
    canvas->addChild(flash);
    // A weak pointer keeps the callback from holding the shape alive; the parent test covers a
    // flash that was already taken off the canvas.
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
    // Rounds up in whole numbers: 7 photos at 3 per page give (7 + 2) / 3 = 3 pages, and an empty
    // album gives 0.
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
