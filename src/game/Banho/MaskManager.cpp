// Rubbing a picture away: see MaskManager.h.
#include "game/Banho/MaskManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/sound/SoundEffect.h"
#include "game/Banho/MaskManagerEvent.h"
#include "platform/Errors.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Lets the pointer rub a front picture away by erasing the bitmap that masks it. init builds the
// rasters and listens on the canvas; each accepted move goes through strokeTo, which draws one
// segment, and eraseArea, which blurs it and cuts it out of the mask. The same strokes are kept as
// vectors in layer, from which redrawStrokeLayer can rebuild the rasters. A count compares the
// mask with a snapshot of the picture taken in init, and reports the uncovered share by event.
// Settings come first, then init, then strokes, and stop at the end.
constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFF;
constexpr uint32_t TRANSPARENT_WHITE = 0x00FFFFFF;

bool isWhite(uint32_t argb) {
    // The alpha byte is left out of the test: 0x00FFFFFF counts as white just as 0xFFFFFFFF does.
    return (argb & 0xFFFFFF) == 0xFFFFFF;
}

// The size in whole pixels of what a picture draws from its own origin.
std::pair<int, int> ownSize(const platform::DisplayObject& picture) {
    // Uses the right and bottom edges, not the width and height, because the rasters start at the
    // picture's origin: a drawing from x 10 to 110 needs 110 pixels. The minimum of 1 keeps an
    // empty picture from asking for a bitmap without size.
    platform::Rect b = picture.getBounds(&picture);
    return {std::max(1, int(std::ceil(b.right()))), std::max(1, int(std::ceil(b.bottom())))};
}

} // namespace

MaskManager::MaskManager(std::shared_ptr<platform::Container> aCanvas,
                         platform::DisplayObjectPtr backgroundImage,
                         platform::DisplayObjectPtr frontImage, bool aManicure)
    : canvas(std::move(aCanvas)), background(std::move(backgroundImage)),
      front(std::move(frontImage)), manicure(aManicure) {}

// The handlers hold a bare this, so they must not stay on the canvas after the object is gone.
MaskManager::~MaskManager() {
    for (const auto& [type, id] : listeners)
        canvas->removeEventListener(id);
}

void MaskManager::setBlur(int blurX, int blurY, int quality) {
    // The raster margin is worked out from the blur in init, so choose the blur before that call.
    blur = platform::BlurFilter(blurX, blurY, quality);
    if (layer) layer->setFilters({blur.clone()});
}

void MaskManager::setFastCheck(bool on, int precision) {
    fastCheck = on;
    // A negative precision becomes 0, which leaves no samples. The total is the full grid here;
    // init takes the blank samples out of it, so this belongs before init.
    fastPrecision = std::max(precision, 0);
    fastTotal = uint32_t(fastPrecision) * uint32_t(fastPrecision);
    if (snapshot && fastPrecision > 0) {
        fastCellWidth = double(snapshot->width()) / fastPrecision;
        fastCellHeight = double(snapshot->height()) / fastPrecision;
    }
}

// ---- set-up ----

void MaskManager::init() {
    if (!front || !background)
        throw platform::ArgumentError("[MaskManager] init sem as duas imagens");
    auto [w, h] = ownSize(*front);
    mask = std::make_shared<platform::BitmapData>(w, h, true, OPAQUE_WHITE);
    totalPoints =
        uint32_t(std::lround(w * std::abs(front->scaleX()) * h * std::abs(front->scaleY())));

    auto [bw, bh] = ownSize(*background);
    strokes = std::make_shared<platform::BitmapData>(bw, bh, true, 0);
    // The sharp strokes reach past the stroke raster by the blur's reach, so that strokes
    // by the edge blur as the whole layer does (the layer is not cut at the edge).
    margin = int(std::ceil(-blur.reach({0, 0, 1, 1}).x));
    // Wider than strokes by margin on each side: a blur reaching 6.5 pixels gives a margin of 7,
    // and a 500 wide raster becomes 514.
    sharp = std::make_shared<platform::BitmapData>(bw + 2 * margin, bh + 2 * margin, true, 0);
    layer = std::make_shared<platform::Shape>();
    segment = std::make_shared<platform::Shape>();
    isMouseDown = false;
    canvas->addChild(background);

    // The picture is drawn on white, so what stays white is taken as having nothing to rub. White
    // parts of the picture itself fall under this too.
    snapshot = std::make_shared<platform::BitmapData>(w, h, true, OPAQUE_WHITE);
    snapshot->draw(*front);

    maskView = std::make_shared<platform::Bitmap>(mask);
    // Mask and picture share one matrix, so a pixel in the mask lies over the same point of the
    // picture, whatever its place or scale.
    maskView->setMatrix(front->matrix());
    canvas->addChild(maskView);
    front->setMask(maskView);
    layer->setX(front->x());
    layer->setY(front->y());
    canvas->addChild(front);

    layer->setFilters({blur.clone()});
    applyLineStyle();
    if (canvas->stage()) penAtPointer();

    // Blank samples leave the total, so that empty corners do not count as work: of 10000 samples
    // with 4000 white, 6000 remain. A picture 300 wide at precision 100 is sampled every 3 pixels.
    if (fastPrecision > 0) {
        fastCellWidth = double(snapshot->width()) / fastPrecision;
        fastCellHeight = double(snapshot->height()) / fastPrecision;
        for (int y = 0; y < fastPrecision; ++y)
            for (int x = 0; x < fastPrecision; ++x)
                if (isWhite(snapshot->getPixel32(int(x * fastCellWidth), int(y * fastCellHeight))))
                    --fastTotal;
    }

    auto listen = [this](const char* type, void (MaskManager::*handler)(platform::MouseEvent&)) {
        listeners.emplace_back(type,
                               canvas->addEventListener(type, [this, handler](platform::Event& e) {
                                   (this->*handler)(static_cast<platform::MouseEvent&>(e));
                               }));
    };
    listen(platform::EventType::MOUSE_MOVE, &MaskManager::onMouseMove);
    listen(platform::EventType::MOUSE_DOWN, &MaskManager::onMouseDown);
    listen(platform::EventType::MOUSE_UP, &MaskManager::onMouseUp);
    listen(platform::EventType::ROLL_OVER, &MaskManager::onMouseOver);
    listen(platform::EventType::ROLL_OUT, &MaskManager::onMouseOut);
    listening = true;
}

void MaskManager::stop() {
    // Each picture is removed only if the canvas is still its parent, and the id list is emptied,
    // so a second call has nothing left to take off.
    if (soundEffect) soundEffect->stop();
    for (const auto& object : {background, platform::DisplayObjectPtr(maskView), front})
        if (object && object->parent() == canvas.get()) canvas->removeChild(object);
    for (const auto& [type, id] : listeners)
        canvas->removeEventListener(id);
    listeners.clear();
    listening = false;
}

void MaskManager::applyLineStyle() {
    layer->graphics().lineStyle(lineSize, STROKE_COLOR, 1);
}

void MaskManager::penAtPointer() {
    platform::Stage* stage = canvas->stage();
    // Without a stage there is no pointer to ask, and the pen falls back to the origin.
    pen = stage ? toFront(stage->mouseX(), stage->mouseY()) : platform::Point{};
    layer->graphics().moveTo(pen.x, pen.y);
}

void MaskManager::reset() {
    layer->graphics().clear();
    applyLineStyle();
    // The rasters follow the emptied layer: nothing is rubbed any more.
    sharp->fillRect(sharp->rect(), 0);
    strokes->fillRect(strokes->rect(), 0);
    mask->fillRect(mask->rect(), OPAQUE_WHITE);
    penAtPointer();
}

void MaskManager::clean() {
    auto [w, h] = std::pair{mask->width(), mask->height()};
    auto& g = layer->graphics();
    // An empty line style keeps the filled rectangle from getting a thick outline; the stroke
    // style is put back afterwards. No count is made here, so no event tells listeners about the
    // change.
    g.lineStyle();
    g.beginFill(STROKE_COLOR, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
    applyLineStyle();
    platform::Rect all{0, 0, double(w), double(h)};
    sharp->fillRect({all.x + margin, all.y + margin, all.width, all.height}, 0xFF00FF00);
    strokes->fillRect(all, 0xFF00FF00);
    mask->fillRect(mask->rect(), TRANSPARENT_WHITE);
}

// ---- strokes ----

platform::Point MaskManager::toFront(double stageX, double stageY) const {
    return front->globalToLocal({stageX, stageY});
}

void MaskManager::strokeTo(double x, double y) {
    layer->graphics().lineTo(x, y);
    // Only the new segment is rasterised, into the sharp strokes.
    auto& g = segment->graphics();
    g.clear();
    g.lineStyle(lineSize, STROKE_COLOR, 1);
    g.moveTo(pen.x, pen.y);
    g.lineTo(x, y);
    // Half the line plus 2 pixels to spare: a line of 60 from (100, 50) to (140, 50) touches x 68
    // to 172 and y 18 to 82.
    double reach = lineSize / 2.0 + 2;
    platform::Rect area =
        platform::Rect::fromEdges(std::min(pen.x, x) - reach, std::min(pen.y, y) - reach,
                                  std::max(pen.x, x) + reach, std::max(pen.y, y) + reach)
            .roundedOut()
            .intersection(sharp->rect());
    // Moved on before the early return, so that a stroke leaving the raster comes back from where
    // the pointer really was.
    pen = {x, y};
    if (area.isEmpty()) return;
    platform::BitmapData::DrawOptions options;
    options.clipRect = area;
    sharp->draw(*segment, options);
    eraseArea(area);
}

void MaskManager::eraseArea(const platform::Rect& area) {
    // Where the blurred strokes change, and the sharp strokes that the blur reads there.
    platform::Rect changed = blur.reach(area).roundedOut().intersection(strokes->rect());
    if (changed.isEmpty()) return;
    platform::Rect source = blur.reach(changed).roundedOut().intersection(sharp->rect());
    platform::Rect grown = blur.reach(source).roundedOut();
    // work has its origin at the corner of grown, hence the subtractions below. Only changed is
    // copied out, as the ring around it was blurred without the strokes lying beyond source.
    auto work =
        std::make_shared<platform::BitmapData>(int(grown.width), int(grown.height), true, 0);
    work->applyFilter(*sharp, source, {source.x - grown.x, source.y - grown.y}, blur);
    strokes->copyPixels(*work,
                        {changed.x - grown.x, changed.y - grown.y, changed.width, changed.height},
                        {changed.x, changed.y});

    // The mask lies over the front picture's own coordinates, as the strokes do.
    platform::Rect inMask = changed.intersection(mask->rect());
    if (inMask.isEmpty()) return;
    // The patch is made opaque again and the full strokes are erased from it. Erasing over the old
    // result would thin the soft, half-clear edges further with each segment.
    mask->fillRect(inMask, OPAQUE_WHITE);
    platform::BitmapData::DrawOptions erase;
    erase.blendMode = platform::BlendMode::Erase;
    erase.clipRect = inMask;
    mask->draw(*strokes, erase);
}

void MaskManager::redrawStrokeLayer() {
    strokes->fillRect(strokes->rect(), 0);
    sharp->fillRect(sharp->rect(), 0);
    // The filter comes off so that sharp gets the plain strokes, and goes back on before strokes
    // is drawn.
    layer->setFilters({});
    platform::BitmapData::DrawOptions shifted;
    shifted.matrix = platform::Matrix::translation(margin, margin);
    sharp->draw(*layer, shifted);
    layer->setFilters({blur.clone()});
    strokes->draw(*layer);
    mask->fillRect(mask->rect(), OPAQUE_WHITE);
    platform::BitmapData::DrawOptions erase;
    erase.blendMode = platform::BlendMode::Erase;
    mask->draw(*strokes, erase);
}

// ---- pointer ----

void MaskManager::onMouseMove(platform::MouseEvent& event) {
    uint32_t frame = engine::GameCore::getInstance()->getCurrentFrame();
    // At most one stroke and one count per frame, however many moves arrive. Skipped moves leave
    // the pen where it was, so the next segment bridges the gap.
    if (isMouseDown && isMaskActive && frame != lastFrame) {
        lastFrame = frame;
        platform::Point p = toFront(event.stageX, event.stageY);
        strokeTo(p.x, p.y);
        if (fastCheck) fastCount();
    }
    if (beforeMaskMove) beforeMaskMove(event);
}

void MaskManager::onMouseDown(platform::MouseEvent& event) {
    isMouseDown = true;
    if (soundEffect) soundEffect->loop();
    // The pen jumps to the press, or the next stroke would be joined to the end of the last one.
    pen = toFront(event.stageX, event.stageY);
    layer->graphics().moveTo(pen.x, pen.y);
}

void MaskManager::onMouseUp(platform::MouseEvent&) {
    isMouseDown = false;
    if (soundEffect) soundEffect->stop();
    countAfterRelease();
}

void MaskManager::onMouseOver(platform::MouseEvent& event) {
    // The button may have changed while the pointer was outside, where no event came, so the
    // event's own state is trusted.
    isMouseDown = event.buttonDown;
}

void MaskManager::onMouseOut(platform::MouseEvent&) {
    if (isMouseDown) countAfterRelease();
}

void MaskManager::countAfterRelease() {
    if (fastCheck)
        fastCount();
    else
        fullCount();
}

// ---- counts ----

double MaskManager::fastCount() {
    double percent = 1; // a picture without any content sample has nothing left to rub
    if (fastTotal > 0 && fastPrecision > 0) {
        // Starts from the full total and takes off the samples still covered: 1800 covered of 6000
        // gives 4200 / 6000 = 0.7. The blank samples already left out by init are skipped by the
        // snapshot test.
        int64_t left = fastTotal;
        for (int y = 0; y < fastPrecision; ++y)
            for (int x = 0; x < fastPrecision; ++x) {
                int px = int(x * fastCellWidth), py = int(y * fastCellHeight);
                if (isWhite(mask->getPixel32(px, py)) && !isWhite(snapshot->getPixel32(px, py)))
                    --left;
            }
        percent = double(left) / double(fastTotal);
    }
    dispatchEvent(MaskManagerEvent(MaskManagerEvent::PIXEL_FAST_PERCENT, percent));
    return percent;
}

double MaskManager::fullCount() {
    double percent = 1;
    // Visits each pixel of the mask, so it is used on release when the fast check is off. With
    // manicure set, blank parts of the picture must be rubbed as well.
    if (totalPoints > 0) {
        int64_t left = totalPoints;
        for (int y = 0; y < mask->height(); ++y)
            for (int x = 0; x < mask->width(); ++x)
                if (isWhite(mask->getPixel32(x, y)) &&
                    (manicure || !isWhite(snapshot->getPixel32(x, y))))
                    --left;
        percent = double(left) / double(totalPoints);
    }
    dispatchEvent(MaskManagerEvent(MaskManagerEvent::PIXELS_PERCENT, percent));
    return percent;
}

} // namespace game
