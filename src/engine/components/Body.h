// The position, size and rotation of a game object. Every change is announced on the
// channel the body shares with its owner (BodyEvent), and the views there follow it.
#pragma once

#include "engine/components/Component.h"

#include "platform/geom/Point.h"
#include "platform/geom/Rect.h"

#include <cstdint>

namespace engine {

class Body : public Component {
public:
    explicit Body(double x = 0, double y = 0, double width = 100, double height = 100);

    double x() const { return box.x; }
    double y() const { return box.y; }
    int32_t rotation() const { return _rotation; }
    const platform::Rect& getBox() const { return box; }
    platform::Point getPosition() const { return box.topLeft(); }
    double getWidth() const { return box.width; }
    double getHeight() const { return box.height; }
    // Width and height as a point.
    platform::Point getSize() const { return {box.width, box.height}; }

    // Each stores, then sends one position event.
    void setX(double value);
    void setY(double value);
    void setXY(double x, double y);
    void setPosition(platform::Point p);

    // A width or height of exactly 0 is stored as 0.1; one size event each.
    void setWidth(double value);
    void setHeight(double value);
    // Stores both as given (no substitution), then one size event.
    void setSize(double width, double height);
    // x, y, width and height through their setters: two position and two size events.
    void setBox(const platform::Rect& r);

    // Both normalise into 0..359 and send one rotation event.
    void setRotation(int32_t degrees);
    void setRotateBy(int32_t degrees);
    // -90 -> 270, 450 -> 90, 720 -> 0, -360 -> 0.
    static int32_t normaliseRotation(int32_t degrees);

protected:
    // A position event, then a size event, so the views beside it follow at once.
    void onAttach() override;

    platform::Rect box;
    int32_t _rotation = 0;

private:
    void send(const char* type);
};

using BodyPtr = std::shared_ptr<Body>;

} // namespace engine
