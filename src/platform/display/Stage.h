// The root of the display tree. The host feeds it pointer and key reports and one
// frame per tick; the stage finds the topmost pointer target and sends it the pointer
// events (bubbling through its parents), tracks what the pointer is over, advances the
// playing clips, broadcasts the frame event and tells the host which cursor is wanted.
#pragma once

#include "platform/display/Container.h"

#include <string>
#include <vector>

namespace platform {

enum class CursorShape { Arrow, Hand };

class Stage : public Container {
public:
    Stage(int width = 1088, int height = 680);

    // The design size: the stage shows this area of its content, fitted to the window.
    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    void setStageSize(int w, int h);
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) {
        color_ = rgb;
        invalidate(Dirty::CONTENT);
    }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    // "low", "medium", "high", "best": how much the renderer may smooth.
    const std::string& quality() const { return quality_; }
    void setQuality(std::string q) { quality_ = std::move(q); }

    // Host reports, in stage coordinates.
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    void pointerMove(double x, double y);
    // The press under way ends without a release: no "mouseUp" and no "click" (a finger
    // that goes on resting while a newer one takes the pointer).
    void cancelPress();
    // The press under way ends where the pointer is: a "mouseUp" there and no "click" (the
    // program goes to the background with a finger down). Nothing without a press.
    void letGo();
    void keyDown(uint32_t keyCode, uint32_t charCode = 0);
    void keyUp(uint32_t keyCode, uint32_t charCode = 0);
    // Text typed, as UTF-8: a TextEvent of type TEXT_INPUT.
    void textInput(const std::string& text);
    // Background (false) and foreground (true): "deactivate" and "activate" events.
    void setActive(bool active);
    bool isActiveApp() const { return active_; }

    // One frame: advances the playing clips on the stage, then sends "enterFrame" to every
    // object of the tree that listens for it (stage first, then depth first).
    void advanceFrame();
    uint64_t frameCount() const { return frames_; }

    double mouseX() const { return pointer_.x; }
    double mouseY() const { return pointer_.y; }
    bool pointerPressed() const { return pressed_; }
    // The topmost pointer target at a stage point (the stage itself when nothing else).
    DisplayObjectPtr pointerTargetAt(Point p);
    // The cursor that the object under the pointer asks for.
    CursorShape requestedCursor() const { return cursor_; }

    // An object about to be shown (a scene built ahead of its entrance): the renderer
    // rasterises its caches over the coming frames, within its per-frame budget, as it
    // will stand at the stage's origin, so that its first frame blits rather than draws.
    // Kept weakly, and forgotten once it is on the stage; one put on the stage under the
    // cover (below) is warmed where it stands until the cover leaves.
    void prepare(const DisplayObjectPtr& object) { prepared_.push_back(object); }
    std::vector<std::weak_ptr<DisplayObject>>& prepared() { return prepared_; }
    // An object on the stage that has not been drawn with its caches yet (one shown under
    // the loading picture, whose screen was drawn straight): the renderer rasterises its
    // caches where it stands, within the same budget after the objects about to be shown,
    // so that the first change over it blits them. Kept weakly, and forgotten once a frame
    // finds nothing of it left to cache or it has left the stage.
    void warmWhereItStands(const DisplayObjectPtr& object) { standing_.push_back(object); }
    std::vector<std::weak_ptr<DisplayObject>>& standing() { return standing_; }

    // A picture that covers the whole stage opaquely while what lies under it changes (a
    // loading picture over a screen being built): while it is opaque the renderer does not
    // draw what lies under it. Once asked (drawUnderCover: what lies under it is complete),
    // the renderer draws that into a picture of its own, a band of rows a frame over
    // COVER_BANDS frames, and from then on shows that picture under the cover, redrawing
    // into it only what changes there: the cover's fade costs a blit a step, not the
    // screen. It keeps the picture up to the frame after the cover has left the stage.
    // Kept weakly; none ends it.
    static constexpr int COVER_BANDS = 6;
    void setCover(const DisplayObjectPtr& cover) {
        cover_ = cover;
        coverPicture_ = false;
    }
    DisplayObjectPtr cover() const { return cover_.lock(); }
    void drawUnderCover() { coverPicture_ = true; }
    bool drawsUnderCover() const { return coverPicture_; }

    const char* typeName() const override { return "Stage"; }

private:
    void updateOver(const DisplayObjectPtr& target);
    void sendMouse(const DisplayObjectPtr& target, const char* type, bool bubbles);
    void updateCursor(const DisplayObjectPtr& target);
    static void collectClips(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& out,
                             std::vector<std::shared_ptr<DisplayObject>>& listeners);

    int width_, height_;
    uint32_t color_ = 0x000000;
    double frameRate_ = 30;
    std::string quality_ = "high";
    Point pointer_;
    bool pressed_ = false;
    bool active_ = true;
    uint64_t frames_ = 0;
    std::weak_ptr<DisplayObject> pressTarget_;
    std::vector<std::weak_ptr<DisplayObject>> overChain_; // target first, then its ancestors
    CursorShape cursor_ = CursorShape::Arrow;
    std::vector<std::weak_ptr<DisplayObject>> prepared_;
    std::vector<std::weak_ptr<DisplayObject>> standing_;
    std::weak_ptr<DisplayObject> cover_;
    bool coverPicture_ = false;
};

using StagePtr = std::shared_ptr<Stage>;

} // namespace platform
