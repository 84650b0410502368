// Colouring, backdrops and filtered renderings of library objects: see Assets.h.
#include "game/PirulandaUtil/Assets.h"

#include "engine/components/ScreenshotComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "engine/util/Util.h"
#include "engine/util/vars/UtilUint.h"
#include "platform/Errors.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <deque>

namespace game {

using platform::DisplayObject;
using platform::DisplayObjectPtr;
using platform::Rect;

// Creates library objects and tints their numbered colour layers, makes filled backdrops, and
// renders an object through a filter into a bitmap. The two creation calls end in colorByLevel,
// which walks down the display tree and hands each layer it finds to colorAsset. Both
// drawWithEffect variants go through render, which puts the filter on the live object for the
// capture and then empties its filter list, so filters the object had before are not restored. No
// state is kept between calls.
DisplayObjectPtr Assets::getAssetWithColors(const std::string& className, const Colors& colors) {
    return getAssetWithColorsByLevel(className, 1, colors);
}

DisplayObjectPtr Assets::getAssetWithColorsByLevel(const std::string& className, int depth,
                                                   const Colors& colors) {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets)
        throw platform::IllegalOperationError("Assets: nenhum gerenciador de recursos instalado");
    DisplayObjectPtr asset = assets->getAssetByClassName(className);
    colorByLevel(asset, depth, colors);
    return asset;
}

// Numbering and colours start again in every container: with two colours and depth 2, the clip's
// "cor1" and "cor2" are tinted, then each child container's own "cor1" and "cor2" get the same two
// colours.
void Assets::colorByLevel(const DisplayObjectPtr& clip, int depth, const Colors& colors) {
    if (depth <= 0) return;
    auto* container = dynamic_cast<platform::Container*>(clip.get());
    if (!container) return;

    // A local copy is used up here, so the recursion below still passes on the full list.
    std::deque<platform::Value> remaining(colors.begin(), colors.end());
    for (int n = 1; !remaining.empty(); ++n) {
        DisplayObjectPtr layer = container->getChildByName(COLOR_LAYER_PREFIX + std::to_string(n));
        // A gap ends the search: with "cor1" and "cor3" but no "cor2", only "cor1" is tinted.
        if (!layer) break;
        colorAsset(*layer, remaining.front());
        remaining.pop_front();
    }
    // Our library clips and sprites are both containers; both may hold colour layers.
    std::vector<DisplayObjectPtr> children = container->children();
    for (const DisplayObjectPtr& child : children)
        if (dynamic_cast<platform::Container*>(child.get())) colorByLevel(child, depth - 1, colors);
}

void Assets::colorAsset(DisplayObject& object, const platform::Value& color) {
    // The transform is changed in a local copy, so the tint takes effect only once it is set back
    // on the object.
    platform::ColorTransform transform = object.colorTransform();
    transform.setColor(engine::UtilUint::toColor(color));
    object.setColorTransform(transform);
}

std::shared_ptr<platform::Shape> Assets::getStageSprite(uint32_t color, double opacity,
                                                        const DisplayObject* object) {
    Rect area;
    if (object) {
        // Measured in the object's own coordinates, so the rectangle covers the object when added
        // to it as a child.
        area = object->getBounds(object);
    } else {
        // The stage's bounds: its whole content, so the bands around the scaled scene
        // are darkened too.
        auto renderer = engine::GameCore::getInstance()->getRenderManager();
        std::shared_ptr<platform::Stage> stage = renderer ? renderer->getStage() : nullptr;
        if (!stage)
            throw platform::IllegalOperationError("Assets: nenhum palco no gerenciador de desenho");
        area = stage->getBounds(stage.get());
    }
    auto shape = std::make_shared<platform::Shape>();
    shape->graphics().beginFill(color, opacity);
    shape->graphics().drawRect(area.x, area.y, area.width, area.height);
    shape->graphics().endFill();
    return shape;
}

platform::BitmapPtr Assets::drawWithEffect(DisplayObject& object, const platform::Filter& filter) {
    return render(object, filter, true);
}

platform::BitmapPtr Assets::drawWithEffectMobile(DisplayObject& object,
                                                 const platform::Filter& filter) {
    return render(object, filter, false);
}

platform::BitmapPtr Assets::render(DisplayObject& object, const platform::Filter& filter,
                                   bool screenResolution) {
    object.setFilters({filter.clone()});

    // A mirrored object has a negative scale: sizes need the absolute value, while the signed one
    // is kept for undoing the scale at the end.
    platform::Point s = engine::Util::getGlobalScale(&object);
    platform::Point abs{std::fabs(s.x), std::fabs(s.y)};
    // A zero scale would make the divisions below meaningless; the filter is taken off before
    // raising the error.
    if (abs.x == 0 || abs.y == 0) {
        object.setFilters({});
        throw platform::ArgumentError("Assets: objeto com escala zero não pode ser desenhado");
    }

    // The object's bounds grown by the filter's reach, measured at screen resolution.
    Rect b = object.getBounds(&object);
    // For example, a 100 x 50 object at scale 2 is measured as 200 x 100; if the filter reaches 4
    // pixels on each side, the region starts at -4 and is 208 x 108, so in object units b moves by
    // -2 and becomes 104 x 54.
    Rect region = filter.reach(Rect{0, 0, b.width * abs.x, b.height * abs.y});
    b.x += region.x / abs.x;
    b.y += region.y / abs.y;
    b.width = region.width / abs.x;
    b.height = region.height / abs.y;

    engine::ScreenshotComponent screenshot;
    platform::BitmapPtr bitmap = screenshot.bitmapFromObject(object, b, screenResolution);
    bitmap->setSmoothing(true);
    object.setFilters({});

    if (screenResolution) {
        bitmap->setMatrix(object.matrix());
        // Position and scale are set after the matrix, which would otherwise overwrite them; a
        // global scale of 2 gives 0.5 here.
        bitmap->setPosition(b.x, b.y);
        bitmap->setScaleX(1 / s.x);
        bitmap->setScaleY(1 / s.y);
    } else {
        bitmap->setPosition(b.x, b.y);
    }
    return bitmap;
}

} // namespace game
