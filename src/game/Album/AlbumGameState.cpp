// The photo album screen: see AlbumGameState.h.
#include "game/Album/AlbumGameState.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/rendermanager/DefaultRenderManager.h"
#include "game/Album/AlbumComponent.h"
#include "game/ConnectEvent.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/contracts/AlbumContract.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::Value;

namespace {

// Looks up a named part that the screen can't work without. A missing one throws with its name, so
// callers use the result without a null check.
platform::DisplayObjectPtr child(const platform::Container& parent, const std::string& name) {
    auto c = parent.getChildByName(name);
    if (!c)
        throw platform::IllegalOperationError("[AlbumGameState] falta " + name +
                                              " na janela do álbum");
    return c;
}

} // namespace

AlbumGameState::AlbumGameState() = default;

AlbumGameState::~AlbumGameState() {
    // The move tweens set values through bare pointers to these frames, so they are stopped while
    // frames_ still holds the frames.
    for (const Frame& f : frames_)
        platform::Tweener::shared().killTweensOf(f.frame.get());
}

// The library is requested here because onReady takes the window and the photo frames from it by
// class name.
void AlbumGameState::onLoad() {
    MinigameGameState::onLoad();
    gameStateManager()->loadLibrary(album::LIBRARY);
}

void AlbumGameState::onReady() {
    MinigameGameState::onReady();
    auto core = engine::GameCore::getInstance();
    window_ = std::dynamic_pointer_cast<platform::Container>(
        core->getAssetManager()->getAssetByClassName(album::WINDOW));
    if (!window_)
        throw platform::IllegalOperationError("[AlbumGameState] WindowAlbum não é um contêiner");
    engine::DefaultRenderManager::installed().changeCanvas(0, window_);

    // The grid: the first marker is its origin, the second and fifth give the steps.
    auto first = child(*window_, album::HOLDERS[0]);
    // The markers are only measured and then hidden. Photos are placed from origin_ and step_, so
    // moving these three markers in the artwork moves the whole grid.
    origin_ = {first->x(), first->y()};
    step_ = {child(*window_, album::HOLDERS[1])->x() - first->x(),
             child(*window_, album::HOLDERS[IMAGES_PER_LINE])->y() - first->y()};
    for (const char* holder : album::HOLDERS)
        child(*window_, holder)->setVisible(false);
    message_ = child(*window_, album::MESSAGE);
    message_->setVisible(false);
    if (auto notice = std::dynamic_pointer_cast<platform::Container>(message_))
        if (auto speaker = notice->getChildByName(album::MESSAGE_SPEAK))
            speaker->addEventListener(platform::EventType::MOUSE_DOWN,
                                      [this](platform::Event&) { sayMessage(); });
    photoHolder_ = std::make_shared<platform::Container>();
    photoHolder_->setName(PHOTO_HOLDER);
    window_->addChild(photoHolder_);
    // The cast leaves exclude_ null when the button is not a Clip, while child() still throws if
    // it is missing altogether. Code that changes its frame or cursor therefore checks for null,
    // and the press listener below is put on the plain child.
    exclude_ = std::dynamic_pointer_cast<platform::Clip>(child(*window_, album::BUTTON_EXCLUDE));
    prev_ = child(*window_, album::BUTTON_PREV);
    next_ = child(*window_, album::BUTTON_NEXT);

    setArea(PLACE_HOUSE);
    gameId = GAME_ID;
    page_ = 0;
    // An empty album can complete inside this call and run loadPage at once, so the message, the
    // photo holder and both arrows must already be set.
    buildAlbum();

    if (exclude_) {
        exclude_->setButtonMode(true);
        exclude_->setUseHandCursor(true);
    }
    onPress(child(*window_, album::BUTTON_EXCLUDE),
            [](AlbumGameState& self) { self.deletePressed(); });
    onPress(prev_, [](AlbumGameState& self) { self.previousPage(); });
    onPress(next_, [](AlbumGameState& self) { self.nextPage(); });
    onPress(child(*window_, album::BUTTON_BACK), [](AlbumGameState& self) { self.backPressed(); });
    activate();
}

// The listener holds only a weak reference to the screen, so a button does not keep it alive and a
// press after its end does nothing. The screen must already be owned by a shared_ptr when this is
// called.
void AlbumGameState::onPress(const platform::DisplayObjectPtr& object,
                             std::function<void(AlbumGameState&)> fn) {
    std::weak_ptr<Component> weak = weak_from_this();
    object->addEventListener(platform::EventType::MOUSE_DOWN, [weak, fn](platform::Event&) {
        if (auto self = std::static_pointer_cast<AlbumGameState>(weak.lock())) fn(*self);
    });
}

// ---- the album and its pages ----

void AlbumGameState::buildAlbum() {
    // The frame's own album component serves the screen: eight photos a page.
    album->setUser(PlayerData::record().get(PlayerData::USER_ID).asText());
    // Set before showPage below: with 0 photos per page the component counts the whole album as
    // one page and would cut page_ back to 0.
    album->photoPerPage = IMAGES_PER_PAGE;
    // This method runs again after each deletion. Dropping the earlier listener keeps one
    // completion from laying out the page twice.
    if (albumListener_) album->removeEventListener(albumListener_);
    std::weak_ptr<Component> weak = weak_from_this();
    albumListener_ = album->addEventListener(ConnectEvent::ON_COMPLETE, [weak](platform::Event& e) {
        auto* event = dynamic_cast<ConnectEvent*>(&e);
        if (!event || event->name != PirulandaConnectManager::SERVICE_ALBUM_LOAD) return;
        if (auto self = std::static_pointer_cast<AlbumGameState>(weak.lock()))
            self->onAlbumLoaded();
    });
    if (!picturesListener_)
        picturesListener_ =
            album->addEventListener(AlbumComponent::ON_PICTURES, [weak](platform::Event&) {
                if (auto self = std::static_pointer_cast<AlbumGameState>(weak.lock()))
                    self->onPictures();
            });
    // The completion waits for the pictures of the page the child is on.
    album->showPage(page_);
    // Called last, since the completion may be sent before this returns and would be missed by a
    // listener added later.
    album->loadAlbum(LOAD_LINK);
}

void AlbumGameState::onAlbumLoaded() {
    deleting_ = false;
    setExcludeFrame(album::EXCLUDE_FRAME_IDLE);
    // A deletion can empty the last page. With 9 photos and page_ 1, deleting one leaves 8 and one
    // page, so page_ becomes 0. An empty album has 0 pages, and the inner max keeps the upper
    // limit at 0 instead of -1.
    page_ = std::clamp(page_, 0, std::max(0, album->totalPages() - 1));
    loadPage();
}

void AlbumGameState::setExcludeFrame(int frame) {
    if (exclude_) exclude_->gotoAndStop(frame);
}

void AlbumGameState::sayMessage() {
    if (auto notice = std::dynamic_pointer_cast<platform::Container>(message_))
        if (auto text = notice->getChildAs<platform::TextField>(album::MESSAGE_TEXT))
            Voice::say(text->text());
}

void AlbumGameState::loadPage() {
    platform::debugLog("Loading page " + std::to_string(page_));
    // Its pictures and the next page's are decoded; those far away are given back.
    album->showPage(page_);
    // Tweens are stopped before the frames go, because their setters point straight at them. The
    // count of moves then starts again from 0, or taps on the new page would stay blocked.
    for (const Frame& f : frames_)
        platform::Tweener::shared().killTweensOf(f.frame.get());
    moving_ = 0;
    photoHolder_->removeChildren();
    frames_.clear();
    // A page comes with nothing enlarged: the delete button rests unlit.
    setExcludeFrame(album::EXCLUDE_FRAME_IDLE);
    std::vector<PhotoDataPtr> photos = album->getPage(page_);
    // The notice is spoken only when it goes from hidden to visible, so laying out an empty page
    // again does not repeat it.
    bool wasShown = message_->visible();
    message_->setVisible(photos.empty());
    if (photos.empty() && !wasShown) sayMessage();

    auto assets = engine::GameCore::getInstance()->getAssetManager();
    for (size_t i = 0; i < photos.size(); ++i) {
        const PhotoDataPtr& photo = photos[i];
        auto frame = std::dynamic_pointer_cast<platform::Container>(
            assets->getAssetByClassName(album::PHOTO_FRAME));
        if (!frame)
            throw platform::IllegalOperationError(
                "[AlbumGameState] btnWindowAlbum não é um contêiner");
        frame->setName("photo" + std::to_string(i + 1));
        // The remainder gives the column and the quotient the row. With four to a line, i = 6
        // lands in column 2 of row 1, the third place of the second line.
        frame->setPosition(origin_.x + step_.x * double(i % IMAGES_PER_LINE),
                           origin_.y + step_.y * double(i / IMAGES_PER_LINE));
        auto photoSnap =
            std::dynamic_pointer_cast<platform::Container>(child(*frame, album::PHOTO_SNAP));
        Frame f{frame, photo, {frame->x(), frame->y()}, frame->scaleX(), 0, 0, false};
        placePicture(f);
        if (photoSnap) photoSnap->setMouseChildren(false);
        frame->setMouseChildren(false);
        // Measured in the frame's own coordinates, so its scale does not count, and after
        // placePicture, so a picture already decoded does. enlarge uses this size to centre the
        // frame.
        platform::Rect bounds = frame->getBounds(frame.get());
        f.restWidth = bounds.width;
        f.restHeight = bounds.height;
        photoHolder_->addChild(frame);
        // The vector stores a copy, so the picture flag and the rest size must be filled in before
        // this.
        frames_.push_back(f);
        onPress(frame, [i](AlbumGameState& self) { self.pressFrame(i); });
    }
    updateArrows();
}

// Called when the page is laid out and again whenever pictures arrive. The pictured flag keeps a
// frame from getting a second bitmap, and a photo not decoded yet is left for a later call.
void AlbumGameState::placePicture(Frame& f) {
    const PhotoData& photo = *f.photo;
    if (f.pictured || !photo.bitmap) return;
    auto photoSnap =
        std::dynamic_pointer_cast<platform::Container>(child(*f.frame, album::PHOTO_SNAP));
    if (!photoSnap) return;
    f.pictured = true;
    auto area = child(*f.frame, album::PHOTO_AREA);
    auto picture = std::make_shared<platform::Bitmap>(photo.bitmap);
    picture->setSmoothing(photo.smoothing);
    double w = picture->width(), h = picture->height();
    if (w > 0 && h > 0) {
        // The smaller ratio fits the whole picture in the area, and 0.01 less leaves a thin
        // margin. A 400 by 200 picture in a 100 by 100 area gets min(0.25, 0.5) - 0.01 = 0.24, so
        // it is 96 by 48 and sits at (-48, -24), centred on the holder's origin.
        double s = std::min(area->width() / w, area->height() / h) - 0.01;
        picture->setScale(s);
        picture->setPosition(-w * s / 2, -h * s / 2);
    }
    picture->setMouseEnabled(false);
    photoSnap->addChild(picture);
}

void AlbumGameState::onPictures() {
    // A photo that could not be read left the album: the page is laid out again (unless a
    // photo is on its way, which the next page shown takes along).
    std::vector<PhotoDataPtr> photos = album->getPage(page_);
    // Compares the photo objects themselves, in order, so a photo that moved up from the next page
    // counts as a change even when the number stays the same.
    bool same = photos.size() == frames_.size();
    for (size_t i = 0; same && i < photos.size(); ++i)
        same = photos[i] == frames_[i].photo;
    if (!same && moving_ == 0 && !enlarged()) {
        loadPage();
        return;
    }
    // Pictures that came after the page was shown (a page turned before they were read).
    for (Frame& f : frames_)
        placePicture(f);
    // Photos left out can lower the number of pages, so the next arrow is worked out again even
    // without a new layout.
    updateArrows();
}

void AlbumGameState::updateArrows() {
    prev_->setVisible(page_ != 0);
    // With 17 photos at 8 a page there are 3 pages: page_ 1 shows the arrow (3 > 2) and page_ 2
    // hides it (3 > 3 fails).
    next_->setVisible(album->totalPages() > page_ + 1);
}

void AlbumGameState::previousPage() {
    if (page_ > 0) --page_;
    loadPage();
}

void AlbumGameState::nextPage() {
    // The limit is checked here too and does not rely on the arrow being hidden.
    if (album->totalPages() > page_ + 1) ++page_;
    loadPage();
}

// ---- enlarging ----

const AlbumGameState::Frame* AlbumGameState::enlarged() const {
    for (const Frame& f : frames_)
        if (f.selected) return &f;
    return nullptr;
}

void AlbumGameState::pressFrame(size_t index) {
    // A photo on its way grows or shrinks to its end before another tap counts.
    if (index >= frames_.size() || moving_ > 0 || deleting_) return;
    Frame& tapped = frames_[index];
    // Another enlarged photo shrinks first, so at most one stays selected. The order also matters
    // for the delete button: shrink sets it idle, then enlarge lights it. Both moves count, so
    // moving_ is 2 until they end.
    for (Frame& other : frames_)
        if (&other != &tapped && other.selected) shrink(other);
    // The last child is drawn on top, so the tapped photo passes over its neighbours while it
    // moves.
    photoHolder_->setChildIndex(tapped.frame.get(), photoHolder_->numChildren() - 1);
    if (!tapped.selected)
        enlarge(tapped);
    else
        shrink(tapped);
}

void AlbumGameState::enlarge(Frame& frame) {
    setExcludeFrame(album::EXCLUDE_FRAME_ENLARGED);
    // Half the enlarged size is taken from the zoom centre to get the frame's position, cut to
    // whole pixels. A frame 100 wide at a zoom of 3 would start 150 left of the centre.
    double x = std::trunc(ZOOM_CENTER_X - frame.restWidth * IMAGE_ZOOM / 2);
    double y = std::trunc(ZOOM_CENTER_Y - frame.restHeight * IMAGE_ZOOM / 2);
    moveFrame(frame, x, y, IMAGE_ZOOM);
    // Set as the move starts, not when it ends, so the photo already counts as enlarged for the
    // delete button while it grows.
    frame.selected = true;
}

void AlbumGameState::shrink(Frame& frame) {
    setExcludeFrame(album::EXCLUDE_FRAME_IDLE);
    moveFrame(frame, frame.restPosition.x, frame.restPosition.y, frame.restScale);
    frame.selected = false;
}

void AlbumGameState::moveFrame(Frame& frame, double x, double y, double scale) {
    platform::DisplayObject* target = frame.frame.get();
    // Each move adds one and its completion takes one away. pressFrame ignores taps until the
    // count is back at 0, and the max keeps it from going below that.
    ++moving_;
    std::weak_ptr<Component> weak = weak_from_this();
    platform::TweenOptions options;
    options.onComplete = [weak] {
        if (auto self = std::static_pointer_cast<AlbumGameState>(weak.lock()))
            self->moving_ = std::max(0, self->moving_ - 1);
    };
    platform::Tweener::shared().to(
        frame.frame,
        {{"x", [target] { return target->x(); }, [target](double v) { target->setX(v); }, x},
         {"y", [target] { return target->y(); }, [target](double v) { target->setY(v); }, y},
         {"scaleX", [target] { return target->scaleX(); },
          [target](double v) { target->setScaleX(v); }, scale},
         {"scaleY", [target] { return target->scaleY(); },
          [target](double v) { target->setScaleY(v); }, scale}},
        ZOOM_SECONDS, platform::Ease::Linear, options);
}

// ---- deleting and leaving ----

void AlbumGameState::deletePressed() {
    if (deleting_ || leaving_) return;
    if (!enlarged()) {
        playSoundEffect(MainGameStateManager::SOUND_FAIL);
        return;
    }
    std::weak_ptr<Component> weak = weak_from_this();
    Windows::showConfirm(this, DELETE_QUESTION, DELETE_TITLE, [weak](bool yes, const Value&) {
        if (auto self = std::static_pointer_cast<AlbumGameState>(weak.lock()))
            self->answerDelete(yes);
    });
}

void AlbumGameState::answerDelete(bool yes) {
    // Checked again because the state may have changed while the question was open. The enlarged
    // photo is also looked up afresh, since a new page layout replaces the frames.
    if (!yes || deleting_ || leaving_) return;
    const Frame* frame = enlarged();
    if (!frame) return;
    // Set before the request: if the reply and the reload finish within the call, onAlbumLoaded
    // has already cleared the flag, and setting it afterwards would block further taps.
    deleting_ = true;
    // This copy keeps the photo alive through the call, as a reload started by the reply clears
    // both the album's list and frames_.
    PhotoDataPtr photo = frame->photo;
    std::weak_ptr<Component> weak = weak_from_this();
    album->deletePicture(*photo, DELETE_LINK, [weak](const Value&) {
        if (auto self = std::static_pointer_cast<AlbumGameState>(weak.lock())) self->onDeleted();
    });
}

void AlbumGameState::onDeleted() {
    // The album is read again; its completion ends the deletion and shows the page.
    buildAlbum();
}

void AlbumGameState::backPressed() {
    if (leaving_) return;
    // Set before the state ends, so a second tap on the back button or a late answer to the delete
    // question does nothing.
    leaving_ = true;
    endState();
}

} // namespace game
