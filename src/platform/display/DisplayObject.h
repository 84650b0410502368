// The base of everything in the display tree: name, transform, opacity, visibility,
// colour transform, filters, blend mode, cache-as-bitmap, mask, pointer flags, bounds and
// hit tests. Display objects are shared; a parent owns its children and a child refers
// back to its parent without owning it. Every change marks the object dirty so that the
// renderer redraws only what changed.
#pragma once

#include "platform/display/DisplayEvents.h"
#include "platform/display/Filters.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Container;
class Stage;

enum class BlendMode {
    Normal,
    Layer, // the object is drawn into a layer of its own first, then composited
    Erase, // the object's alpha removes the alpha of what lies beneath it
    Alpha, // the object's alpha becomes the alpha of what lies beneath it (inside a layer)
};

// What changed since the renderer last looked. Descendant means a child somewhere below.
namespace Dirty {
inline constexpr uint32_t TRANSFORM = 1;
inline constexpr uint32_t CONTENT = 2;    // graphics, bitmap pixels, text
inline constexpr uint32_t APPEARANCE = 4; // alpha, colour transform, filters, blend, mask, cache
inline constexpr uint32_t CHILDREN = 8;   // children added, removed or re-ordered
inline constexpr uint32_t VISIBILITY = 16;
inline constexpr uint32_t DESCENDANT = 32;
inline constexpr uint32_t ALL = 63;
} // namespace Dirty

// Per-object data that the renderer keeps (raster caches, last drawn bounds).
struct RenderData {
    virtual ~RenderData() = default;
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // How many display objects the program has made so far: what a frame that builds a
    // screen pays for (for tests and measurements).
    static uint64_t madeSoFar() { return made_.load(std::memory_order_relaxed); }

    // The instance name ("" when none).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The library class this object was made from ("" for objects made in code).
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; } // degrees
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double s) { setScaleX(s), setScaleY(s); }
    void setRotation(double degrees); // kept in -180..180 as read back
    void setAlpha(double v);
    void setVisible(bool v);

    // The transform to the parent's coordinates. setMatrix decomposes into position,
    // scale and rotation; a skew is kept as given until a component is set again.
    Matrix matrix() const;
    void setMatrix(const Matrix& m);

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);

    // The filters are copied in and out; changing a returned filter changes nothing.
    std::vector<std::shared_ptr<Filter>> filters() const;
    void setFilters(const std::vector<std::shared_ptr<Filter>>& filters);
    const std::vector<std::shared_ptr<Filter>>& filterList() const { return filters_; }

    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode);

    // Drawn once into a bitmap and then blitted until its content changes.
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v);

    // The object whose drawn alpha limits where this one shows. A mask is not drawn
    // itself and never takes pointer input. None means no mask.
    std::shared_ptr<DisplayObject> mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskedBy_ > 0; }

    // Pointer flags: a disabled object is transparent to the pointer (its children,
    // for a container with pointer children enabled, still take input).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // Requests the hand cursor while the pointer is over the object (with buttonMode).
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    // Whether the object can be the target of pointer events (containers and text fields).
    virtual bool isInteractive() const { return false; }

    Container* parent() const { return parent_; }
    std::shared_ptr<Container> parentShared() const;
    Stage* stage() const;
    // The topmost ancestor (the object itself without a parent).
    const DisplayObject* root() const;

    // Transform from this object's coordinates to the root's (the stage's).
    Matrix concatenatedMatrix() const;
    // Transform from this object's coordinates to `space`'s (none: the root's).
    Matrix transformTo(const DisplayObject* space) const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Bounds of the object and its descendants, strokes included, in `space`'s
    // coordinates (this object's own coordinates when space is this; the root's when
    // none). Invisible descendants count (as they do when laid out); masks limit them.
    Rect getBounds(const DisplayObject* space) const;
    // The bounds in the parent's coordinates, as width and height.
    double width() const;
    double height() const;
    // Scales the object so that its width or height in the parent becomes v.
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    // Whether the stage point hits the object: against its drawn shape (shapeFlag) or its
    // bounding box. Invisible objects and invisible descendants never hit.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    // Whether the two objects' bounding boxes on the stage overlap.
    bool hitTestObject(const DisplayObject& other) const;

    // The object's own content, without children, in its own coordinates.
    virtual Rect contentBounds() const { return {}; }
    virtual bool hitTestContent(Point local, bool shapeFlag) const;

    // Dispatches through the capture, target and bubble phases along the parent chain.
    bool dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEvent;

    // "[object " + class + " name]" for logs.
    virtual std::string toString() const;
    virtual const char* typeName() const { return "DisplayObject"; }

    // --- for the renderer ---
    uint32_t dirtyFlags() const { return dirty_; }
    void clearDirty() { dirty_ = 0; }
    void invalidate(uint32_t flags);
    // Incremented whenever the object's own content changes (graphics, pixels, text).
    uint64_t contentVersion() const { return contentVersion_; }
    std::unique_ptr<RenderData> renderData;

protected:
    // Called when the object's own content changed.
    void contentChanged();
    virtual Rect boundsIn(const Matrix& toSpace) const;
    virtual bool hitTestTree(Point stage, bool shapeFlag) const;

private:
    static inline std::atomic<uint64_t> made_{0};
    friend class Container;
    friend class Stage;
    void setParent(Container* p) { parent_ = p; }

    std::string name_;
    std::string className_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool hasSkew_ = false;
    Matrix skewMatrix_;
    bool visible_ = true;
    ColorTransform colorTransform_;
    std::vector<std::shared_ptr<Filter>> filters_;
    BlendMode blendMode_ = BlendMode::Normal;
    bool cacheAsBitmap_ = false;
    std::shared_ptr<DisplayObject> mask_;
    int maskedBy_ = 0;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    Container* parent_ = nullptr;
    uint32_t dirty_ = Dirty::ALL;
    uint64_t contentVersion_ = 1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace platform
