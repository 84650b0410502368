// A leaf that shows vector graphics and takes no pointer input itself.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
public:
    Shape();
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(Point local, bool shapeFlag) const override;
    const char* typeName() const override { return "Shape"; }

private:
    Graphics graphics_;
};

} // namespace platform
