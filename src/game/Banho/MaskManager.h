// Rubbing a picture away with the pointer, and measuring how much of it is gone. The front
// picture shows through an alpha mask (opaque white at the start); pointer strokes, a
// thick blurred line, erase the mask where the child rubs. After strokes the manager
// counts the uncovered share and sends it as a MaskManagerEvent: the full count reads
// every pixel, the fast count a square grid of samples.
//
// The stroke raster is built step by step: a stroke step rasterises only its new segment
// and blurs and erases only the area that segment reaches, so a step costs the same after
// ten minutes of rubbing as after one second. redrawStrokeLayer() builds the same rasters
// the long way, from the whole stroke layer, for comparison.
//
// A pixel counts as white when its red, green and blue are all 255, whatever its alpha: a
// mask pixel keeps covering the picture until a stroke has erased it completely.
#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Filters.h"
#include "platform/display/Shape.h"
#include "platform/events/EventDispatcher.h"
#include "platform/render/BitmapData.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class SoundEffect;
}

namespace game {

class MaskManager : public platform::EventDispatcher {
public:
    static constexpr uint32_t STROKE_COLOR = 0x00FF00;

    // The canvas receives the pictures and drives the manager with its pointer events.
    // Not initialised until init(); strokes erase (isMaskActive) and the fast check is off.
    MaskManager(std::shared_ptr<platform::Container> canvas,
                platform::DisplayObjectPtr backgroundImage = nullptr,
                platform::DisplayObjectPtr frontImage = nullptr, bool manicure = false);
    ~MaskManager() override;

    void setBlur(int blurX, int blurY, int quality);
    void setLineSize(int size) { lineSize = size; }
    void setBackgroundImage(platform::DisplayObjectPtr image) { background = std::move(image); }
    void setFrontImage(platform::DisplayObjectPtr image) { front = std::move(image); }
    // fastTotal becomes precision²; init counts the samples that lie on picture content.
    void setFastCheck(bool on, int precision = 10);
    void setMaskActive(bool active) { isMaskActive = active; }
    void setSoundEffect(std::shared_ptr<engine::SoundEffect> sound) {
        soundEffect = std::move(sound);
    }

    // Builds the rasters, puts the pictures on the canvas (background, mask, front on top)
    // and starts listening to the canvas. Throws ArgumentError without both pictures.
    void init();
    // Stops the sound, takes the pictures and the mask off the canvas and stops listening.
    // The rasters stay as they are.
    void stop();
    // Clears the stroke layer and puts the pen at the pointer.
    void reset();
    // The whole front picture disappears: its area is stroked out and the mask emptied.
    void clean();

    // The release handler; also called from outside.
    void onMouseUp(platform::MouseEvent& event);

    // The counts, each sending its event; they return the share they sent.
    double fastCount();
    double fullCount();

    // The rasters built the long way from the whole stroke layer (clear, draw the layer
    // with its blur, refill the mask and erase it).
    void redrawStrokeLayer();

    bool isMouseDown = false;
    bool isMaskActive = true;
    // Given every pointer move on the canvas, after the stroke step.
    std::function<void(platform::MouseEvent&)> beforeMaskMove;

    const platform::BitmapDataPtr& maskRaster() const { return mask; }
    const platform::BitmapDataPtr& strokeRaster() const { return strokes; }
    const platform::BitmapDataPtr& snapshotRaster() const { return snapshot; }
    const std::shared_ptr<platform::Shape>& strokeLayer() const { return layer; }
    uint32_t getFastTotal() const { return fastTotal; }
    uint32_t getTotalPoints() const { return totalPoints; }
    int getFastPrecision() const { return fastPrecision; }
    bool initialised() const { return listening; }

    // One stroke step to (x, y) in the front picture's coordinates, as a move with the
    // button held does (benchmarks and tests drive it directly).
    void strokeTo(double x, double y);

private:
    void onMouseMove(platform::MouseEvent& event);
    void onMouseDown(platform::MouseEvent& event);
    void onMouseOver(platform::MouseEvent& event);
    void onMouseOut(platform::MouseEvent& event);
    platform::Point toFront(double stageX, double stageY) const;
    void applyLineStyle();
    void penAtPointer();
    // Blurs the sharp strokes into the stroke raster and erases the mask, within the area
    // that changes when `area` of the sharp strokes changed (pixels of the stroke raster).
    void eraseArea(const platform::Rect& area);
    void countAfterRelease();

    std::shared_ptr<platform::Container> canvas;
    platform::DisplayObjectPtr background;
    platform::DisplayObjectPtr front;
    bool manicure;

    platform::BitmapDataPtr mask;     // the front picture's alpha mask
    platform::BitmapDataPtr strokes;  // the stroke layer rasterised with its blur
    platform::BitmapDataPtr sharp;    // the stroke layer rasterised without blur
    platform::BitmapDataPtr snapshot; // the front picture on opaque white
    std::shared_ptr<platform::Bitmap> maskView;
    std::shared_ptr<platform::Shape> layer; // the stroke layer, in the front's coordinates
    std::shared_ptr<platform::Shape> segment;
    platform::BlurFilter blur{15, 15, 2};
    int lineSize = 1;
    int margin = 0; // of the sharp strokes around the stroke raster
    platform::Point pen;

    uint32_t totalPoints = 0;
    uint32_t lastFrame = UINT32_MAX;
    bool fastCheck = false;
    int fastPrecision = 0;
    double fastCellWidth = 0, fastCellHeight = 0;
    uint32_t fastTotal = 0;
    std::shared_ptr<engine::SoundEffect> soundEffect;

    bool listening = false;
    std::vector<std::pair<std::string, platform::ListenerId>> listeners;
};

} // namespace game
