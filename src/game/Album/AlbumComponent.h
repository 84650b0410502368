// The component through which a screen takes, stores, lists and deletes the player's
// photos. A photo costs 5 stars (taken through the HUD) unless the caller forces it free;
// photos are PNG files under uploads/<game>/<user>/ in the storage folder, listed by the
// "loadAlbum" service and loaded back as pictures.
#pragma once

#include "engine/components/Component.h"
#include "game/Album/PhotoData.h"
#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ConnectManager;
class HUDWindow;

class AlbumComponent : public engine::Component {
public:
    using Callback = std::function<void(const platform::Value& response)>;

    // The size of the fading flash and of the stage it covers.
    static constexpr double FLASH_SECONDS = 2.0;
    static constexpr int32_t PHOTO_PRICE = 5;
    static constexpr const char* CONFIRM_TITLE = "Tirar Foto";
    static constexpr const char* CONFIRM_TEXT = "Cada foto custa 5 estrelinhas. Deseja confirmar?";
    static constexpr const char* NO_STARS_TEXT =
        "Que pena! Você não tem estrelinhas suficientes para tirar uma foto.";

    // Where a paid photo finds the HUD that holds the stars (the screen's owner answers it:
    // the HUD may be made after this component). Without one, no photo can be paid for.
    using HudSource = std::function<std::shared_ptr<HUDWindow>()>;

    explicit AlbumComponent(std::string userId = "", HudSource hud = {});
    ~AlbumComponent() override;

    // Reloads the album; sends ConnectEvent "ConnectEvent.onComplete" named "loadAlbum"
    // (without data) on this component's channel once every photo has loaded or failed.
    // Subscribe first: an empty album completes within the call. Images load in the
    // background (they complete on later ticks).
    void loadAlbum(const std::string& phpFile = "");
    // Takes a photo: forced, it goes to "SaveAlbum" at once and free; otherwise the child
    // confirms, pays 5 stars through the HUD (refused with a message below 5) and sees a
    // flash. info: {game, user}.
    void addPicture(const platform::BitmapDataPtr& bitmap, const std::string& phpFile = "",
                    const platform::Value& info = {}, bool force = false);
    // Calls "deleteImage" for the photo; the callback gets the reply.
    void deletePicture(const PhotoData& photo, const std::string& phpFile = "",
                       Callback callback = {});

    // 1 with photoPerPage 0, else ceil(photos / photoPerPage).
    int32_t totalPages() const;
    // The photos of page n (all of them with photoPerPage 0).
    std::vector<PhotoDataPtr> getPage(int32_t page = 0) const;
    void setUser(const std::string& userId) { userId_ = userId; }
    const std::string& getUser() const { return userId_; }
    // The client used for the upload address's query text; made on first use, none when
    // the program has no HTTP client.
    ConnectManager* getConnect();

    const std::vector<PhotoDataPtr>& photos() const { return photoList_; }
    // The server form of the last confirmed upload address (path + query of the info).
    const std::string& uploadAddress() const { return uploadAddress_; }

    int32_t photoPerPage = 0;
    std::string phpFileLoadAlbum;
    std::string phpFileAddImage;
    std::string phpFileDeleteAlbum;

protected:
    void onDetach() override;

private:
    void onAlbumListed(platform::Event& event);
    void loadImage(const PhotoDataPtr& photo);
    void imageDone(uint64_t load, bool ok, const platform::BitmapDataPtr& picture,
                   const std::string& code);
    void sendComplete();
    void onConfirm(bool yes, const platform::BitmapDataPtr& bitmap, const platform::Value& info);
    // Whether the photo was stored (the local services answer within the call).
    bool saveImage(const platform::BitmapDataPtr& bitmap, const platform::Value& info);
    void playFlash();

    std::string userId_;
    HudSource hud_;
    std::vector<PhotoDataPtr> photoList_;
    std::map<uint64_t, PhotoDataPtr> loads_;
    uint64_t nextLoad_ = 0;
    int32_t toLoad_ = 0;
    int32_t loaded_ = 0;
    platform::ListenerId notifierListener_ = 0;
    std::string uploadAddress_;
    std::unique_ptr<ConnectManager> connect_;
    // Cut when the component ends, so late image loads and answers find nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
