// A container with vector graphics of its own, drawn beneath its children.
#pragma once

#include "platform/display/Container.h"
#include "platform/display/Graphics.h"

namespace platform {

class Sprite : public Container {
public:
    Sprite();
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(Point local, bool shapeFlag) const override;
    const char* typeName() const override { return "Sprite"; }

private:
    Graphics graphics_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace platform
