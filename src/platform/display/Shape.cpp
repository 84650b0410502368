// Shapes and sprites: graphics that mark their owner dirty when they change.
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace platform {

Shape::Shape() {
    graphics_.onChange = [this] { contentChanged(); };
}

bool Shape::hitTestContent(Point local, bool shapeFlag) const {
    return shapeFlag ? graphics_.hitTest(local) : graphics_.bounds().contains(local);
}

Sprite::Sprite() {
    graphics_.onChange = [this] { contentChanged(); };
}

bool Sprite::hitTestContent(Point local, bool shapeFlag) const {
    return shapeFlag ? graphics_.hitTest(local) : graphics_.bounds().contains(local);
}

} // namespace platform
