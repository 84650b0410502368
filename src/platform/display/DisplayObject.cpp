// Transform, appearance, bounds, hit tests and event phases of every display object.
#include "platform/display/DisplayObject.h"

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <numbers>

namespace platform {

// Holds what the display objects have in common: placement, appearance, masks, bounds, hit tests
// and event delivery. Setters store a value and call invalidate, which marks the object and leaves
// a trail of DESCENDANT flags up to the root. Position, scale and rotation are kept as separate
// numbers, with an exact matrix beside them for transforms they cannot express. Bounds and hit
// tests build on concatenatedMatrix, which leads from an object's own coordinates to those of its
// root. Events travel the parent chain down to the target and, if they bubble, back up.
DisplayObject::DisplayObject() {
    made_.fetch_add(1, std::memory_order_relaxed);
}

DisplayObject::~DisplayObject() {
    // The mask may serve other objects too, so it keeps a count that has to drop when one of them
    // goes.
    if (mask_) mask_->maskedBy_--;
}

void DisplayObject::invalidate(uint32_t flags) {
    dirty_ |= flags;
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        // The early exit relies on a rule: an object marked DESCENDANT has all its ancestors
        // marked. Code that clears the flag must keep to it, since a mark left below a cleared
        // ancestor would stop later changes from reaching the root.
        if (p->dirty_ & Dirty::DESCENDANT) break; // ancestors above are marked already
        p->dirty_ |= Dirty::DESCENDANT;
    }
}

void DisplayObject::contentChanged() {
    contentVersion_++;
    invalidate(Dirty::CONTENT);
}

void DisplayObject::setX(double v) {
    if (v == x_) return;
    x_ = v;
    // matrix() returns skewMatrix_ whole while hasSkew_ is set, so its translation has to follow
    // x_.
    if (hasSkew_) skewMatrix_.tx = v;
    invalidate(Dirty::TRANSFORM);
}

void DisplayObject::setY(double v) {
    if (v == y_) return;
    y_ = v;
    if (hasSkew_) skewMatrix_.ty = v;
    invalidate(Dirty::TRANSFORM);
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScaleX(double v) {
    // With a skew in force even an equal value matters, because setting a scale drops the skew and
    // returns to the composed matrix.
    if (v == scaleX_ && !hasSkew_) return;
    scaleX_ = v;
    hasSkew_ = false;
    invalidate(Dirty::TRANSFORM);
}

void DisplayObject::setScaleY(double v) {
    if (v == scaleY_ && !hasSkew_) return;
    scaleY_ = v;
    hasSkew_ = false;
    invalidate(Dirty::TRANSFORM);
}

void DisplayObject::setRotation(double degrees) {
    double r = std::fmod(degrees, 360.0);
    // Brings the angle into -180..180: 270 becomes -90, and 540 becomes 180 after the fmod.
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    if (r == rotation_ && !hasSkew_) return;
    rotation_ = r;
    hasSkew_ = false;
    invalidate(Dirty::TRANSFORM);
}

void DisplayObject::setAlpha(double v) {
    if (v == alpha_) return;
    alpha_ = v;
    invalidate(Dirty::APPEARANCE);
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    invalidate(Dirty::VISIBILITY);
}

Matrix DisplayObject::matrix() const {
    if (hasSkew_) return skewMatrix_;
    return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
}

void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    // A mirrored matrix has a negative determinant, and the flip is put on scaleY. A horizontal
    // mirror (a -1, d 1) is therefore read back as scaleX 1, scaleY -1 and rotation 180, which
    // composes to the same matrix.
    if (m.determinant() < 0) scaleY_ = -scaleY_;
    rotation_ = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
    // Keep the exact matrix when it is not a plain scale and rotation.
    Matrix plain = Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
    auto near = [](double p, double q) { return std::abs(p - q) < 1e-9; };
    hasSkew_ =
        !(near(plain.a, m.a) && near(plain.b, m.b) && near(plain.c, m.c) && near(plain.d, m.d));
    skewMatrix_ = m;
    invalidate(Dirty::TRANSFORM);
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == colorTransform_) return;
    colorTransform_ = ct;
    invalidate(Dirty::APPEARANCE);
}

std::vector<std::shared_ptr<Filter>> DisplayObject::filters() const {
    std::vector<std::shared_ptr<Filter>> out;
    for (const auto& f : filters_)
        out.push_back(f->clone());
    return out;
}

void DisplayObject::setFilters(const std::vector<std::shared_ptr<Filter>>& filters) {
    filters_.clear();
    for (const auto& f : filters) {
        if (f) filters_.push_back(f->clone());
    }
    invalidate(Dirty::APPEARANCE);
}

void DisplayObject::setBlendMode(BlendMode mode) {
    if (mode == blendMode_) return;
    blendMode_ = mode;
    invalidate(Dirty::APPEARANCE);
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (v == cacheAsBitmap_) return;
    cacheAsBitmap_ = v;
    invalidate(Dirty::APPEARANCE);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // An object cannot mask itself: holding a shared pointer to itself would keep it alive
    // forever, and getBounds would recurse without end.
    if (mask.get() == this) mask = nullptr;
    if (mask == mask_) return;
    if (mask_) {
        mask_->maskedBy_--;
        mask_->invalidate(Dirty::APPEARANCE);
    }
    mask_ = std::move(mask);
    if (mask_) {
        mask_->maskedBy_++;
        mask_->invalidate(Dirty::APPEARANCE);
    }
    invalidate(Dirty::APPEARANCE);
}

std::shared_ptr<Container> DisplayObject::parentShared() const {
    if (!parent_) return nullptr;
    // None also while the parent has no shared owner yet, as when a clip places children in its
    // constructor.
    return std::static_pointer_cast<Container>(parent_->weak_from_this().lock());
}

Stage* DisplayObject::stage() const {
    const DisplayObject* r = root();
    // The root is the object itself when it has no parent; the cast gives none unless the root is
    // a Stage.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(r));
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        m = m.then(p->matrix());
    return m;
}

Matrix DisplayObject::transformTo(const DisplayObject* space) const {
    if (space == this) return {};
    Matrix toRoot = concatenatedMatrix();
    if (!space) return toRoot;
    // Out to the root and back into the other object's coordinates, which has meaning when both
    // share a root. With plain offsets of 30 and 10 from the root, the result is a shift of 20.
    return toRoot.then(space->concatenatedMatrix().inverted());
}

Point DisplayObject::localToGlobal(Point p) const {
    return concatenatedMatrix().apply(p);
}

Point DisplayObject::globalToLocal(Point p) const {
    return concatenatedMatrix().inverted().apply(p);
}

Rect DisplayObject::boundsIn(const Matrix& toSpace) const {
    return toSpace.applyRect(contentBounds());
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect r = boundsIn(transformTo(space));
    if (mask_) {
        // Only the part inside the mask shows.
        Rect m = mask_->getBounds(space);
        r = r.intersection(m);
    }
    return r;
}

double DisplayObject::width() const {
    // Measured in the parent's coordinates, with the mask applied: a 100 by 50 box turned by 90
    // degrees has width 50.
    Rect r = matrix().applyRect(getBounds(this));
    return r.width;
}

double DisplayObject::height() const {
    Rect r = matrix().applyRect(getBounds(this));
    return r.height;
}

void DisplayObject::setWidth(double v) {
    Rect own = getBounds(this);
    // No scale can give an empty object a width.
    if (own.width <= 0) return;
    double rad = rotation_ * std::numbers::pi / 180.0;
    // Without rotation the width is own.width * |scaleX|.
    if (std::abs(std::sin(rad)) < 1e-9) {
        // Works from the unscaled width, so it also recovers from a scale of 0. The sign keeps a
        // flip: own width 200, scaleX -1 and v 50 give -0.25.
        setScaleX((scaleX_ < 0 ? -1 : 1) * v / own.width);
    } else {
        double w = width();
        // When rotated, scaleX is changed in proportion to the measured width; a current width of
        // 0 gives no ratio and leaves it alone.
        if (w > 0) setScaleX(scaleX_ * v / w);
    }
}

void DisplayObject::setHeight(double v) {
    Rect own = getBounds(this);
    if (own.height <= 0) return;
    double rad = rotation_ * std::numbers::pi / 180.0;
    if (std::abs(std::sin(rad)) < 1e-9) {
        setScaleY((scaleY_ < 0 ? -1 : 1) * v / own.height);
    } else {
        double h = height();
        if (h > 0) setScaleY(scaleY_ * v / h);
    }
}

bool DisplayObject::hitTestContent(Point local, bool shapeFlag) const {
    (void)shapeFlag;
    return contentBounds().contains(local);
}

bool DisplayObject::hitTestTree(Point stage, bool shapeFlag) const {
    if (!visible_) return false;
    Point local = concatenatedMatrix().inverted().apply(stage);
    // The mask is tested by shape even when the object itself is tested by its box.
    if (mask_ && !mask_->hitTestTree(stage, true)) return false;
    if (shapeFlag) return hitTestContent(local, true);
    return contentBounds().contains(local);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) {
        if (!visible_) return false;
        // This box is aligned to the root's axes: for a 100 by 100 square turned by 45 degrees it
        // is about 141 wide, and its empty corners count as hits. The shape test below works in
        // local coordinates instead.
        return getBounds(nullptr).contains({stageX, stageY});
    }
    return hitTestTree({stageX, stageY}, true);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::dispatchEvent(Event& event) {
    // The path from the parent up to the root, for the capture and bubble phases. The
    // objects are kept alive while listeners run (those not yet shared, such as a clip
    // placing its first children in its constructor, are held by their children).
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> keep;
    // The path is fixed before the first listener runs, so moving the target during delivery does
    // not change who receives the event.
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        path.push_back(p);
        if (auto s = p->weak_from_this().lock()) keep.push_back(std::move(s));
    }
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    beginDelivery(event, this);
    // The path runs from parent to root, so the capture phase reads it backwards to start at the
    // root.
    for (auto it = path.rbegin(); it != path.rend() && !event.isPropagationStopped(); ++it) {
        (*it)->deliver(event, EventPhase::Capturing);
    }
    if (!event.isPropagationStopped()) deliver(event, EventPhase::AtTarget);
    if (event.bubbles()) {
        for (auto it = path.begin(); it != path.end() && !event.isPropagationStopped(); ++it) {
            (*it)->deliver(event, EventPhase::Bubbling);
        }
    }
    endDelivery(event);
    return !event.isDefaultPrevented();
}

std::string DisplayObject::toString() const {
    std::string s = "[object ";
    s += className_.empty() ? typeName() : className_;
    if (!name_.empty()) s += " " + name_;
    return s + "]";
}

double MouseEvent::localX() const {
    // Falls back to the target when no listener's object is set, and to the stage position when
    // neither is a display object.
    auto* o = dynamic_cast<DisplayObject*>(currentTarget() ? currentTarget() : target());
    return o ? o->globalToLocal({stageX, stageY}).x : stageX;
}

double MouseEvent::localY() const {
    auto* o = dynamic_cast<DisplayObject*>(currentTarget() ? currentTarget() : target());
    return o ? o->globalToLocal({stageX, stageY}).y : stageY;
}

} // namespace platform
