// The body component: box and rotation, and the notices of their changes.
#include "engine/components/Body.h"

#include "engine/components/BodyEvent.h"

namespace engine {

// Fills the box directly and sends no notice; onAttach announces position and size later.
Body::Body(double x, double y, double width, double height) : box{x, y, width, height} {}

// The event carries a shared pointer to this body, and setters store the new value before calling
// here, so a listener can read it.
void Body::send(const char* type) {
    dispatchEvent(BodyEvent(type, std::static_pointer_cast<Body>(self())));
}

void Body::setX(double value) {
    box.x = value;
    send(BodyEvent::POSITION_CHANGED);
}

void Body::setY(double value) {
    box.y = value;
    send(BodyEvent::POSITION_CHANGED);
}

// Both coordinates are stored before the single notice, so no listener sees a new x with an old y.
void Body::setXY(double x, double y) {
    box.x = x;
    box.y = y;
    send(BodyEvent::POSITION_CHANGED);
}

void Body::setPosition(platform::Point p) {
    setXY(p.x, p.y);
}

void Body::setWidth(double value) {
    // A zero size would make scales derived from it infinite.
    box.width = value == 0 ? 0.1 : value;
    send(BodyEvent::SIZE_CHANGED);
}

void Body::setHeight(double value) {
    // Same guard as for the width: exactly 0 becomes 0.1, other values pass unchanged.
    box.height = value == 0 ? 0.1 : value;
    send(BodyEvent::SIZE_CHANGED);
}

void Body::setSize(double width, double height) {
    box.width = width;
    box.height = height;
    send(BodyEvent::SIZE_CHANGED);
}

// Sends four notices, one per setter; at the first, only x is new.
void Body::setBox(const platform::Rect& r) {
    setX(r.x);
    setY(r.y);
    setWidth(r.width);
    setHeight(r.height);
}

// Result is always 0 to 359: -450 leaves -90, then 270; 360 gives 0.
int32_t Body::normaliseRotation(int32_t degrees) {
    if (degrees >= 360 || degrees <= -360) degrees %= 360; // C++ keeps the dividend's sign
    if (degrees < 0) degrees += 360;
    return degrees;
}

void Body::setRotation(int32_t degrees) {
    _rotation = normaliseRotation(degrees);
    send(BodyEvent::ROTATION_CHANGED);
}

// Wraps through setRotation: 350 plus 20 gives 10.
void Body::setRotateBy(int32_t degrees) {
    setRotation(_rotation + degrees);
}

void Body::onAttach() {
    send(BodyEvent::POSITION_CHANGED);
    send(BodyEvent::SIZE_CHANGED);
}

} // namespace engine
