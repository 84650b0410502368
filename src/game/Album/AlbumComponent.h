// The component through which a screen takes, stores, lists and deletes the player's
// photos. A photo costs 5 stars (taken through the HUD) unless the caller forces it free;
// photos are PNG files under uploads/<game>/<user>/ in the storage folder, listed by the
// "loadAlbum" service and loaded back as pictures.
//
// Only the photos near the page shown are decoded: that page and the next, one photo a
// tick, each read and decoded beside the frame thread and taken up at the next tick, so
// that an album of 800 photos opens and turns its pages as one of 8 does. At most
// PAGES_KEPT pages of pictures are held: the one shown, the one before and the one after.
#pragma once

#include "engine/components/Component.h"
#include "game/Album/PhotoData.h"
#include "platform/dyn/Value.h"
#include "platform/render/BitmapData.h"
#include "platform/time/Time.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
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
    // Sent (a plain event) after the album's completion whenever a picture of the pages
    // asked for arrives or a photo whose file cannot be read is left out.
    static constexpr const char* ON_PICTURES = "AlbumComponent.onPictures";
    // Pages whose pictures are kept decoded: the one shown and its two neighbours.
    static constexpr int32_t PAGES_KEPT = 3;

    // Where a paid photo finds the HUD that holds the stars (the screen's owner answers it:
    // the HUD may be made after this component). Without one, no photo can be paid for.
    using HudSource = std::function<std::shared_ptr<HUDWindow>()>;

    explicit AlbumComponent(std::string userId = "", HudSource hud = {});
    ~AlbumComponent() override;

    // Reloads the album; sends ConnectEvent "ConnectEvent.onComplete" named "loadAlbum"
    // (without data) on this component's channel once every photo of the page shown has
    // loaded or failed (a photo that failed is left out). Subscribe first: an empty album
    // completes within the call. Images load in the background (they complete on later
    // ticks); the next page's follow.
    void loadAlbum(const std::string& phpFile = "");
    // The page now shown (0 until told): its photos and the next page's are decoded, those
    // of pages farther than one away give their pictures back. Also before loadAlbum, for
    // the page the completion waits for.
    void showPage(int32_t page);
    int32_t shownPage() const { return shownPage_; }
    // How many photos hold a decoded picture now.
    size_t decodedCount() const;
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
    // The photos of pages first to last (cut at the album's ends).
    std::vector<PhotoDataPtr> photosOfPages(int32_t first, int32_t last) const;
    // The photos whose pictures may stay: those of the pages kept around the one shown.
    std::vector<PhotoDataPtr> keptPhotos() const;
    bool pageShownDecoded() const;
    // One tick of decoding: the picture started at the last tick is taken up, the next
    // one started.
    void decodeStep();
    void scheduleDecode();
    void startDecode();
    void takeUpDecode();
    void sendComplete();
    void onConfirm(bool yes, const platform::BitmapDataPtr& bitmap, const platform::Value& info);
    // Whether the photo was stored (the local services answer within the call).
    bool saveImage(const platform::BitmapDataPtr& bitmap, const platform::Value& info);
    void playFlash();

    std::string userId_;
    HudSource hud_;
    std::vector<PhotoDataPtr> photoList_;
    int32_t shownPage_ = 0;
    // The album's completion waits for the page shown.
    bool completionDue_ = false;
    // Photos whose pictures are wanted, in order (the page shown first).
    std::deque<PhotoDataPtr> toDecode_;
    // The picture being read and decoded beside the frame thread.
    struct Decode {
        PhotoDataPtr photo;
        std::future<platform::BitmapDataPtr> picture;
    };
    std::unique_ptr<Decode> decoding_;
    platform::TimerId decodeTimer_ = 0;
    platform::ListenerId notifierListener_ = 0;
    std::string uploadAddress_;
    std::unique_ptr<ConnectManager> connect_;
    // Cut when the component ends, so late image loads and answers find nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
