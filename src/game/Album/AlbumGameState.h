// The photo album screen, opened from the house: the player's photos eight to a page in two
// rows of four, a tap enlarges one (a second tap, or a tap on another, shrinks it back),
// the bin deletes the enlarged photo after a confirmation, the arrows turn pages and the
// home button returns to the house. It awards no stars.
//
// Presses that would act twice are ignored: a tap on a photo while a photo moves, the bin
// and a second "yes" while a deletion is on its way.
#pragma once

#include "game/Album/PhotoData.h"
#include "game/MainGameStates/MinigameGameState.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/geom/Point.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AlbumGameState : public MinigameGameState {
public:
    static constexpr double IMAGE_ZOOM = 3;
    static constexpr int32_t IMAGES_PER_LINE = 4;
    static constexpr int32_t IMAGES_PER_PAGE = 8;
    static constexpr double ZOOM_SECONDS = 0.5;
    // The centre of an enlarged photo.
    static constexpr double ZOOM_CENTER_X = 540, ZOOM_CENTER_Y = 335;
    static constexpr const char* GAME_ID = "album";
    static constexpr const char* PHOTO_HOLDER = "photoHolder";
    static constexpr const char* LOAD_LINK = "album/getAlbum.php";
    static constexpr const char* DELETE_LINK = "album/deleteImage.php";
    static constexpr const char* DELETE_TITLE = "Álbum";
    static constexpr const char* DELETE_QUESTION = "Deseja realmente excluir essa imagem?";

    AlbumGameState();
    ~AlbumGameState() override;

    // A photo frame on screen, with its photo and resting place.
    struct Frame {
        std::shared_ptr<platform::Container> frame;
        PhotoDataPtr photo;
        platform::Point restPosition;
        double restScale = 1;
        double restWidth = 0, restHeight = 0;
        bool selected = false;
        bool pictured = false; // its photo's picture is in place
    };

    // Reading the screen (tests, the benchmark).
    const std::shared_ptr<platform::Container>& getWindow() const { return window_; }
    int32_t getPage() const { return page_; }
    const std::vector<Frame>& frames() const { return frames_; }
    // The frame now enlarged, or none.
    const Frame* enlarged() const;
    bool isBusy() const { return moving_ > 0 || deleting_; }

    // What the controls do (also reached by a press on them).
    void previousPage();
    void nextPage();
    void pressFrame(size_t index);
    void deletePressed();
    void answerDelete(bool yes);
    void backPressed();

protected:
    void onLoad() override;
    void onReady() override;

private:
    void buildAlbum();
    void onAlbumLoaded();
    void loadPage();
    // Says the empty album's notice (when it shows, and at a press on its speaker).
    void sayMessage();
    // The photo's picture into the frame's photoSnap, fitted to its mask (once it is read).
    void placePicture(Frame& frame);
    void onPictures();
    void updateArrows();
    void enlarge(Frame& frame);
    void shrink(Frame& frame);
    void moveFrame(Frame& frame, double x, double y, double scale);
    void onDeleted();
    void setExcludeFrame(int frame);
    void onPress(const platform::DisplayObjectPtr& object, std::function<void(AlbumGameState&)> fn);

    std::shared_ptr<platform::Container> window_;
    std::shared_ptr<platform::Container> photoHolder_;
    std::shared_ptr<platform::Clip> exclude_;
    platform::DisplayObjectPtr prev_, next_, message_;
    platform::Point origin_, step_;
    int32_t page_ = 0;
    std::vector<Frame> frames_;
    int moving_ = 0;
    bool deleting_ = false;
    bool leaving_ = false;
    platform::ListenerId albumListener_ = 0;
    platform::ListenerId picturesListener_ = 0;
};

} // namespace game
