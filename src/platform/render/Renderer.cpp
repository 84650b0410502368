// The frame loop of the renderer: find what changed since the last frame (the dirty flags
// of the tree, the pixels of shown bitmaps, masks), turn it into a few device rectangles,
// and redraw only those, from the raster caches where the subtrees are static.
#include "platform/render/Renderer.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/NodeData.h"
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

constexpr uint32_t OWN_CHANGES = Dirty::ALL & ~Dirty::DESCENDANT;
constexpr uint32_t RASTER_CHANGES = Dirty::CONTENT | Dirty::CHILDREN | Dirty::DESCENDANT;
constexpr size_t MAX_DIRTY_RECTS = 12;
constexpr uint64_t SWEEP_FRAMES = 60; // how often caches of objects off the stage are freed
// The share of the frame's pixels that new caches may take in one frame.
constexpr double CACHE_BUDGET = 0.25;

void fillBackground(cairo_t* cr, uint32_t rgb) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void clearTree(DisplayObject& object, uint64_t frame) {
    if (!object.dirtyFlags()) return;
    NodeData& rd = nodeData(object);
    if (object.dirtyFlags() & RASTER_CHANGES) rd.dropCache(frame);
    rd.boundsValid = false;
    object.clearDirty();
    if (auto* c = dynamic_cast<Container*>(&object))
        for (const auto& child : c->children())
            clearTree(*child, frame);
}

// The region that a change of the object's pixels touches: its own, or that of the
// outermost filtered ancestor, whose filters spread it.
Rect changedRegion(const DisplayObject& object) {
    const DisplayObject* widest = &object;
    for (const DisplayObject* p = object.parent(); p; p = p->parent())
        if (!p->filterList().empty()) widest = p;
    return nodeData(*widest).lastBounds;
}

void dropAncestorCaches(const DisplayObject& object, uint64_t frame) {
    for (const DisplayObject* p = object.parent(); p; p = p->parent())
        nodeData(*p).dropCache(frame);
}

bool layeredBlend(const DisplayObject& object) {
    return object.blendMode() == BlendMode::Erase || object.blendMode() == BlendMode::Alpha;
}

// Keeps the children of a container as they are drawn now, for the next frame's changes.
void keepChildren(NodeData& rd, const Container& container) {
    rd.drawnChildren.clear();
    for (const auto& child : container.children())
        rd.drawnChildren.push_back(
            {child.get(), nodeData(*child).lastBounds, layeredBlend(*child)});
    rd.childrenKnown = true;
}

} // namespace

struct Renderer::Impl {
    int width, height;
    CairoSurface surface;
    uint64_t frame = 0;
    bool needFull = true;
    Matrix lastView;
    const Stage* lastStage = nullptr;
    RenderStats stats;
    std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>> watched;
    std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>> cached;
    std::vector<Rect> dirty;
    double cacheBudget = 0;
    std::vector<const DisplayObject*> seenPrepared; // the objects about to be shown last frame
    double drawnArea = 0; // the pixels of the frame drawn, not blitted from a held picture

    // The picture of what lies under the stage's cover (see Stage::setCover).
    struct Hold {
        std::weak_ptr<DisplayObject> cover;
        const DisplayObject* top = nullptr; // the stage's child that holds the cover
        CairoSurface picture;
        int rows = 0;         // the rows of the picture drawn so far, from the top
        bool leaving = false; // the cover has left the stage: the picture's last frame
    };
    Hold hold;
    size_t split = 0;                               // the stage's children under the cover
    std::vector<Rect> belowDirty;                   // the regions changed under the cover
    bool collectingBelow = false;                   // what add() gets comes from under it
    std::unordered_set<const DisplayObject*> below; // the stage's children under the cover

    Impl(int w, int h)
        : width(w), height(h), surface(makeImageSurface(std::max(1, w), std::max(1, h))) {}

    Painter::Options paintOptions(const Stage& stage, const Matrix& view, bool caches) {
        Painter::Options o;
        o.caches = caches;
        o.filterScale = std::sqrt(std::abs(view.determinant()));
        o.smoothing = stage.quality() != "low";
        o.frame = frame;
        o.stats = caches ? &stats : nullptr;
        o.watched = caches ? &watched : nullptr;
        o.cached = caches ? &cached : nullptr;
        o.maxCacheArea = std::max(4.0 * width * height, 512.0 * 512.0);
        o.screen = surface.get();
        o.cacheBudget = caches ? &cacheBudget : nullptr;
        o.bigCacheArea = CACHE_BUDGET * width * height;
        return o;
    }

    // A change under the cover goes to the screen only where the cover does not hide it
    // (see screenDirty).
    void add(const Rect& r) {
        if (r.isEmpty()) return;
        (collectingBelow ? belowDirty : dirty).push_back(r);
    }

    // The regions of the screen to draw again: what changed around and above the cover,
    // and what changed under it where it does not hide that whole. Under an opaque cover
    // the screen already shows the cover: a new screen built there costs no redraw.
    std::vector<Rect> screenDirty() {
        Rect hidden = opaqueCover();
        Rect screen{0, 0, double(width), double(height)};
        for (const Rect& r : belowDirty)
            if (Rect shown = r.roundedOut().intersection(screen);
                !shown.isEmpty() && !within(shown, hidden))
                dirty.push_back(r);
        return mergedDirty();
    }

    void dropHold() { hold = Hold{}; }

    // Finds the stage's children under its cover for this frame; false, the picture given
    // back, when there is no cover to hold (none, gone before its picture was done, or on
    // a stage drawn with effects of its own).
    bool findHold(Stage& stage) {
        below.clear();
        auto cover = stage.cover();
        if (!cover || !stage.filterList().empty() || !ownIdentity(stage)) {
            if (cover) stage.setCover(nullptr);
            dropHold();
            return false;
        }
        if (hold.cover.lock() != cover) {
            dropHold();
            hold.cover = cover;
        }
        bool onStage = cover->stage() == &stage;
        if (onStage) {
            const DisplayObject* top = cover.get();
            while (top->parent() && top->parent() != &stage)
                top = top->parent();
            hold.top = top;
        }
        const auto& children = stage.children();
        auto at = std::find_if(children.begin(), children.end(),
                               [&](const auto& child) { return child.get() == hold.top; });
        if (!hold.top || at == children.end() || (!onStage && !pictureMade())) {
            stage.setCover(nullptr);
            dropHold();
            return false;
        }
        hold.leaving = !onStage;
        split = size_t(at - children.begin());
        for (size_t i = 0; i < split; ++i)
            below.insert(children[i].get());
        if (stage.drawsUnderCover() && !hold.picture) {
            hold.picture = makeImageSurface(std::max(1, width), std::max(1, height));
            hold.rows = 0;
        }
        return true;
    }

    bool pictureMade() const { return hold.picture && hold.rows >= height; }

    // The device region the cover hides whole: none unless it is shown at full opacity.
    Rect opaqueCover() const {
        auto cover = hold.cover.lock();
        if (!cover || hold.leaving) return {};
        for (const DisplayObject* o = cover.get(); o; o = o->parent())
            if (!o->visible() || o->alpha() < 1 || !o->colorTransform().isIdentity() ||
                o->blendMode() != BlendMode::Normal)
                return {};
        return nodeData(*cover).lastBounds;
    }

    static bool within(const Rect& inner, const Rect& outer) {
        return !outer.isEmpty() && inner.x >= outer.x && inner.y >= outer.y &&
               inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }

    // The stage's children from `first` to before `last`, drawn into `cr` within `clip`.
    void drawChildren(Painter& painter, cairo_t* cr, const Stage& stage, const Matrix& toDevice,
                      const Rect& clip, size_t first, size_t last) {
        const auto& children = stage.children();
        for (size_t i = first; i < last && i < children.size(); ++i)
            painter.drawChild(cr, *children[i], children[i]->matrix().then(toDevice), clip);
    }

    static bool ownIdentity(const Stage& stage) {
        return stage.alpha() >= 1 && stage.colorTransform().isIdentity() &&
               stage.blendMode() == BlendMode::Normal && !stage.mask();
    }

    // Whether an object of the stage lies under its cover.
    bool isBelow(const DisplayObject& object) const {
        if (below.empty()) return false;
        const DisplayObject* top = &object;
        while (top->parent() && top->parent()->parent())
            top = top->parent();
        return below.count(top) > 0;
    }

    // The stage's children under the cover, drawn over the background into `cr` (clipped
    // to `clip`).
    void drawBelow(Painter& painter, cairo_t* cr, const Stage& stage, const Matrix& toDevice,
                   const Rect& clip) {
        cairo_save(cr);
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
        fillBackground(cr, stage.color());
        drawChildren(painter, cr, stage, toDevice, clip, 0, split);
        cairo_restore(cr);
    }

    // Collects the changes child by child, those under the cover apart. False when the
    // stage itself changed, or its children did in a way that cannot be redrawn where they
    // are (reordered, the cover's own gone, a blended one come or gone): then it is
    // collected whole, as without a cover, and the picture is made again. A child that
    // comes or goes (the ring a press leaves, pushed under the canvases at a change of
    // screen) is redrawn where it is or was, into the picture when under the cover.
    bool collectHeld(Painter& painter, Stage& stage, const Matrix& toDevice) {
        uint32_t own = stage.dirtyFlags() & OWN_CHANGES;
        NodeData& rd = nodeData(stage);
        if (own && (own != Dirty::CHILDREN || !keptInOrder(rd, stage))) return false;
        const auto& children = stage.children();
        std::unordered_set<const DisplayObject*> drawn;
        if (own) {
            std::unordered_set<const DisplayObject*> now;
            for (const auto& child : children)
                now.insert(child.get());
            bool under = true; // the children drawn before the one holding the cover
            for (const NodeData::DrawnChild& was : rd.drawnChildren) {
                drawn.insert(was.object);
                if (was.object == hold.top) under = false;
                collectingBelow = under;
                if (!now.count(was.object)) add(was.bounds);
            }
        }
        for (size_t i = 0; i < children.size(); ++i) {
            collectingBelow = i < split;
            Matrix at = children[i]->matrix().then(toDevice);
            if (own && !drawn.count(children[i].get())) {
                refresh(painter, *children[i], at, true);
                add(nodeData(*children[i]).lastBounds);
            } else {
                collect(painter, *children[i], at, true);
            }
        }
        collectingBelow = false;
        keepChildren(rd, stage);
        rd.lastBounds = painter.bounds(stage, toDevice);
        stage.clearDirty();
        return true;
    }

    // Whether the stage's children drawn last frame that are still there stand in the
    // same order, the one holding the cover among them, and those that came or went are
    // plain ones (no blend that mixes them with what lies under them).
    bool keptInOrder(const NodeData& rd, const Stage& stage) const {
        if (!rd.childrenKnown) return false;
        const auto& children = stage.children();
        std::unordered_map<const DisplayObject*, size_t> now;
        for (size_t i = 0; i < children.size(); ++i)
            now.emplace(children[i].get(), i);
        std::unordered_set<const DisplayObject*> was;
        bool first = true, topKept = false;
        size_t last = 0;
        for (const NodeData::DrawnChild& drawn : rd.drawnChildren) {
            was.insert(drawn.object);
            auto found = now.find(drawn.object);
            if (found == now.end()) {
                if (drawn.layered) return false;
                continue;
            }
            if (!first && found->second <= last) return false;
            first = false;
            last = found->second;
            topKept = topKept || drawn.object == hold.top;
        }
        if (!topKept) return false;
        for (const auto& child : children)
            if (!was.count(child.get()) && layeredBlend(*child)) return false;
        return true;
    }

    // Sets the drawn bounds of a whole subtree and clears its flags.
    void refresh(Painter& painter, DisplayObject& object, const Matrix& toDevice, bool visible) {
        NodeData& rd = nodeData(object);
        if (object.dirtyFlags() & RASTER_CHANGES) rd.dropCache(frame);
        Matrix m = placed(object, toDevice);
        bool shown = (visible && object.visible()) || object.isMask();
        rd.lastBounds = shown ? painter.bounds(object, m) : Rect{};
        if (!shown) rd.boundsValid = false; // its flags go, so its kept bounds must too
        if (auto* c = dynamic_cast<Container*>(&object)) {
            for (const auto& child : c->children())
                refresh(painter, *child, child->matrix().then(m), shown);
            keepChildren(rd, *c);
        }
        object.clearDirty();
    }

    // A container whose only own change is its list of children: the regions of the
    // children taken away and of those added, when the others kept their order and none
    // of them erases or sets the container's alpha. False when the whole container must
    // be redrawn.
    bool collectChildren(Painter& painter, Container& container, const Matrix& toDevice,
                         bool visible) {
        NodeData& rd = nodeData(container);
        if (!rd.childrenKnown || !container.filterList().empty()) return false;
        const auto& children = container.children();
        std::unordered_map<const DisplayObject*, size_t> now;
        for (size_t i = 0; i < children.size(); ++i)
            now.emplace(children[i].get(), i);
        // The children kept must stand in the same order as before.
        size_t last = 0;
        bool first = true;
        std::unordered_set<const DisplayObject*> kept;
        for (const NodeData::DrawnChild& was : rd.drawnChildren) {
            auto found = now.find(was.object);
            if (found == now.end()) {
                if (was.layered) return false;
                continue;
            }
            if (!first && found->second <= last) return false;
            first = false;
            last = found->second;
            kept.insert(was.object);
        }
        for (const auto& child : children)
            if (!kept.count(child.get()) && layeredBlend(*child)) return false;

        rd.dropCache(frame);
        // Gone, or changed in more than its children (its address may hold another object
        // now): where it was.
        for (const NodeData::DrawnChild& was : rd.drawnChildren) {
            auto found = now.find(was.object);
            if (found == now.end() ||
                (children[found->second]->dirtyFlags() & OWN_CHANGES & ~Dirty::CHILDREN))
                add(was.bounds);
        }
        Matrix m = placed(container, toDevice);
        bool shown = (visible && container.visible()) || container.isMask();
        for (const auto& child : children) {
            Matrix at = child->matrix().then(m);
            if (kept.count(child.get())) {
                collect(painter, *child, at, shown);
            } else {
                refresh(painter, *child, at, shown);
                add(nodeData(*child).lastBounds);
            }
        }
        rd.lastBounds = shown ? painter.bounds(container, m) : Rect{};
        if (!shown) rd.boundsValid = false;
        keepChildren(rd, container);
        container.clearDirty();
        return true;
    }

    // Adds the old and new bounds of everything that changed.
    void collect(Painter& painter, DisplayObject& object, const Matrix& toDevice, bool visible) {
        uint32_t flags = object.dirtyFlags();
        if (!flags) return;
        NodeData& rd = nodeData(object);
        if ((flags & OWN_CHANGES) == Dirty::CHILDREN)
            if (auto* c = dynamic_cast<Container*>(&object);
                c && collectChildren(painter, *c, toDevice, visible))
                return;
        // Below a filter, a change spreads over the filter's reach: the filtered object is
        // redrawn whole.
        if ((flags & OWN_CHANGES) || !object.filterList().empty()) {
            add(rd.lastBounds);
            refresh(painter, object, toDevice, visible);
            add(rd.lastBounds);
            return;
        }
        rd.dropCache(frame);
        Matrix m = placed(object, toDevice);
        bool shown = (visible && object.visible()) || object.isMask();
        if (auto* c = dynamic_cast<Container*>(&object)) {
            for (const auto& child : c->children())
                collect(painter, *child, child->matrix().then(m), shown);
            keepChildren(rd, *c);
        }
        // The bounds of an ancestor keep holding those of its descendants.
        rd.lastBounds = shown ? painter.bounds(object, m) : Rect{};
        if (!shown) rd.boundsValid = false;
        object.clearDirty();
    }

    // Bitmaps whose shared pixels changed and masks that changed are not seen in the
    // flags of the objects they show in.
    void checkWatched(const Stage& stage) {
        for (auto it = watched.begin(); it != watched.end();) {
            auto object = it->second.lock();
            if (!object || object->stage() != &stage) {
                it = watched.erase(it);
                continue;
            }
            NodeData& rd = nodeData(*object);
            collectingBelow = isBelow(*object);
            if (const auto* bitmap = dynamic_cast<const Bitmap*>(object.get())) {
                if (bitmap->pixelsVersion() != rd.pixelsVersion) {
                    rd.pixelsVersion = bitmap->pixelsVersion();
                    add(changedRegion(*bitmap));
                    rd.dropCache(frame);
                    dropAncestorCaches(*bitmap, frame);
                }
            }
            if (auto mask = object->mask()) {
                // A mask moves with its own ancestors too, which its flags do not show.
                Matrix where = mask->transformTo(object.get());
                if (mask->dirtyFlags() || rd.mask != mask.get() || !(rd.maskMatrix == where)) {
                    rd.mask = mask.get();
                    rd.maskMatrix = where;
                    dropAncestorCaches(*object, frame);
                    // What shows of the object changed anywhere within it.
                    add(changedRegion(*object));
                    if (mask->stage() != &stage) clearTree(*mask, frame); // nobody else clears it
                }
            }
            ++it;
        }
        collectingBelow = false;
    }

    // An object taken off the stage keeps its render data while it lives; its raster cache
    // goes, so that screens kept for later do not hold their pictures. Those of an object
    // about to be shown stay.
    void sweepCaches(Stage& stage) {
        std::unordered_set<const DisplayObject*> coming;
        for (const auto& weak : stage.prepared())
            if (auto object = weak.lock()) coming.insert(object.get());
        auto isComing = [&](const DisplayObject& object) {
            const DisplayObject* root = &object;
            while (root->parent())
                root = root->parent();
            return coming.count(root) > 0;
        };
        for (auto it = cached.begin(); it != cached.end();) {
            auto object = it->second.lock();
            if (object && (object->stage() == &stage || isComing(*object)) &&
                nodeData(*object).cache) {
                ++it;
                continue;
            }
            if (object) nodeData(*object).freeCache();
            it = cached.erase(it);
        }
    }

    // What the frame's own caches left of the budget goes to the objects about to be
    // shown, oldest first, from the frame after the one that brought them: that frame
    // paid for building them. A frame that redrew much of the screen leaves less: none
    // once it redrew half (what it showed of the picture under a cover was a blit).
    void warmPrepared(Painter& painter, Stage& stage, const Matrix& toDevice) {
        auto& prepared = stage.prepared();
        double whole = CACHE_BUDGET * width * height;
        double redrawn = drawnArea / std::max(1.0, double(width) * height);
        cacheBudget *= std::max(0.0, 1 - 2 * redrawn);
        std::vector<const DisplayObject*> seen = std::move(seenPrepared);
        seenPrepared.clear();
        for (auto it = prepared.begin(); it != prepared.end();) {
            auto object = it->lock();
            // One put on the stage under the cover is warmed where it stands until the
            // cover leaves: the fade shows it from the picture, the screen after from caches.
            bool held = object && object->stage() == &stage && !hold.leaving && isBelow(*object);
            if (!object || (object->stage() && !held)) {
                it = prepared.erase(it);
                continue;
            }
            seenPrepared.push_back(object.get());
            if (std::find(seen.begin(), seen.end(), object.get()) == seen.end()) {
                ++it;
                continue;
            }
            if (cacheBudget <= 0) {
                ++it;
                continue;
            }
            if (held) {
                painter.warm(*object, object->matrix().then(placedParent(*object, toDevice)),
                             cacheBudget, whole);
                ++it;
                continue;
            }
            // Nobody else clears what changed in it; it starts clean on the stage.
            clearTree(*object, frame);
            painter.warm(*object, object->matrix().then(toDevice), cacheBudget, whole);
            ++it;
        }
        // Then those already on the stage, where they stand; their changes are the frame's.
        auto& standing = stage.standing();
        for (auto it = standing.begin(); it != standing.end() && cacheBudget > 0;) {
            auto object = it->lock();
            if (!object || object->stage() != &stage) {
                it = standing.erase(it);
                continue;
            }
            double before = cacheBudget;
            painter.warm(*object, object->concatenatedMatrix().then(toDevice), cacheBudget, whole);
            // Done once a pass with room for half a frame's caches made none of it.
            if (cacheBudget == before && before >= whole / 2)
                it = standing.erase(it);
            else
                ++it;
        }
    }

    // Where drawing the stage places an object's parent on the device.
    static Matrix placedParent(const DisplayObject& object, const Matrix& toDevice) {
        std::vector<const DisplayObject*> chain; // the stage's child first
        for (const DisplayObject* p = object.parent(); p && p->parent(); p = p->parent())
            chain.insert(chain.begin(), p);
        Matrix m = toDevice;
        for (const DisplayObject* p : chain)
            m = placed(*p, p->matrix().then(m));
        return m;
    }

    // Few rectangles: overlapping ones are merged, and too many become their union.
    std::vector<Rect> mergedDirty() const { return merged(dirty); }
    std::vector<Rect> merged(const std::vector<Rect>& regions) const {
        Rect screen{0, 0, double(width), double(height)};
        std::vector<Rect> rects;
        for (const Rect& r : regions) {
            Rect c = r.roundedOut().intersection(screen);
            if (!c.isEmpty()) rects.push_back(c);
        }
        bool merged = true;
        while (merged) {
            merged = false;
            for (size_t i = 0; i < rects.size() && !merged; ++i)
                for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                    if (rects[i].inflated(4, 4).intersects(rects[j])) {
                        rects[i] = rects[i].united(rects[j]);
                        rects.erase(rects.begin() + long(j));
                        merged = true;
                    }
        }
        // Too many: the two whose union adds the least are merged, until few are left (many
        // small things moving far apart, falling sprinkles, stay a few small regions, not
        // the screen between them). Very many become their union at once.
        while (rects.size() > MAX_DIRTY_RECTS && rects.size() <= 4 * MAX_DIRTY_RECTS) {
            size_t bi = 0, bj = 1;
            double least = -1;
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    double added =
                        rects[i].united(rects[j]).area() - rects[i].area() - rects[j].area();
                    if (least < 0 || added < least) {
                        least = added;
                        bi = i;
                        bj = j;
                    }
                }
            rects[bi] = rects[bi].united(rects[bj]);
            rects.erase(rects.begin() + long(bj));
            // The union may now meet others: they are merged as above.
            for (size_t j = 0; j < rects.size(); ++j)
                if (j != bi && rects[bi].inflated(4, 4).intersects(rects[j])) {
                    rects[bi] = rects[bi].united(rects[j]);
                    rects.erase(rects.begin() + long(j));
                    if (j < bi) --bi;
                    j = size_t(-1);
                }
        }
        double area = 0;
        for (const Rect& r : rects)
            area += r.width * r.height;
        if (rects.size() > MAX_DIRTY_RECTS || area > 0.6 * width * height) {
            Rect all;
            for (const Rect& r : rects)
                all = all.united(r);
            rects.assign(1, all);
        }
        return rects;
    }
};

Renderer::Renderer(int pixelWidth, int pixelHeight)
    : impl_(std::make_unique<Impl>(pixelWidth, pixelHeight)) {}

Renderer::~Renderer() = default;

int Renderer::pixelWidth() const {
    return impl_->width;
}
int Renderer::pixelHeight() const {
    return impl_->height;
}

void Renderer::resize(int pixelWidth, int pixelHeight) {
    if (pixelWidth == impl_->width && pixelHeight == impl_->height) return;
    impl_->width = pixelWidth;
    impl_->height = pixelHeight;
    impl_->surface = makeImageSurface(std::max(1, pixelWidth), std::max(1, pixelHeight));
    impl_->dropHold(); // made again at the new size
    impl_->needFull = true;
}

const RenderStats& Renderer::render(Stage& stage, const Matrix& view) {
    Impl& s = *impl_;
    ++s.frame;
    s.stats = RenderStats{};
    s.drawnArea = 0;
    s.dirty.clear();
    s.belowDirty.clear();
    s.cacheBudget = CACHE_BUDGET * s.width * s.height;
    Matrix toDevice = placed(stage, stage.matrix().then(view));
    Painter painter(s.paintOptions(stage, view, true));

    // Children added to or taken from the stage redraw their own regions.
    bool full = s.needFull || !(view == s.lastView) || s.lastStage != &stage ||
                (stage.dirtyFlags() & OWN_CHANGES & ~Dirty::CHILDREN);
    bool holding = s.findHold(stage);
    s.checkWatched(stage);
    std::vector<Rect> rects;
    if (full) {
        s.refresh(painter, stage, stage.matrix().then(view), true);
        rects.push_back({0, 0, double(s.width), double(s.height)});
    } else if (!holding || !s.collectHeld(painter, stage, toDevice)) {
        s.collect(painter, stage, stage.matrix().then(view), true);
        rects = s.screenDirty();
        if (holding) full = true; // the picture under the cover is made again
    } else {
        rects = s.screenDirty();
    }
    if (holding && full) s.hold.rows = 0;

    // What changed under the cover, in the rows of its picture made so far.
    if (holding && s.hold.picture && s.hold.rows > 0) {
        Rect made{0, 0, double(s.width), double(s.hold.rows)};
        CairoContext pc(cairo_create(s.hold.picture.get()));
        for (const Rect& r : s.merged(s.belowDirty))
            if (Rect part = r.intersection(made); !part.isEmpty())
                s.drawBelow(painter, pc.get(), stage, toDevice, part);
        cairo_surface_flush(s.hold.picture.get());
    }
    bool fromPicture = holding && s.pictureMade();
    Rect hidden = holding ? s.opaqueCover() : Rect{};

    CairoContext cr(cairo_create(s.surface.get()));
    size_t count = stage.children().size();
    for (const Rect& r : rects) {
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
        cairo_clip(cr.get());
        if (fromPicture) {
            // The picture under the cover, then the cover and what lies above it.
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr.get(), s.hold.picture.get(), 0, 0);
            cairo_paint(cr.get());
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
            s.drawChildren(painter, cr.get(), stage, toDevice, r, s.split, count);
        } else if (Impl::within(r, hidden)) {
            // Under an opaque cover nothing of what lies under it shows.
            fillBackground(cr.get(), stage.color());
            s.drawChildren(painter, cr.get(), stage, toDevice, r, s.split, count);
        } else {
            fillBackground(cr.get(), stage.color());
            painter.drawChild(cr.get(), stage, toDevice, r);
        }
        cairo_restore(cr.get());
        ++s.stats.dirtyRects;
        s.stats.dirtyArea += r.width * r.height;
        if (!fromPicture) s.drawnArea += r.width * r.height;
        s.stats.rects.push_back(r.roundedOut());
    }
    cr.reset();

    // The next band of the picture under the cover, drawn straight (no caches: each band
    // costs its share of the screen, whatever spans it).
    if (holding && s.hold.picture && !s.hold.leaving && s.hold.rows < s.height) {
        int rows = (s.height + Stage::COVER_BANDS - 1) / Stage::COVER_BANDS;
        rows = std::min(rows, s.height - s.hold.rows);
        Painter::Options straight = s.paintOptions(stage, view, false);
        straight.stats = &s.stats;
        straight.watched = &s.watched; // their changes are looked for as the screen's are
        Painter banding(straight);
        CairoContext pc(cairo_create(s.hold.picture.get()));
        s.drawBelow(banding, pc.get(), stage, toDevice,
                    {0, double(s.hold.rows), double(s.width), double(rows)});
        cairo_surface_flush(s.hold.picture.get());
        s.hold.rows += rows;
    }

    s.warmPrepared(painter, stage, toDevice);
    cairo_surface_flush(s.surface.get());
    if (s.frame % SWEEP_FRAMES == 0) s.sweepCaches(stage);
    if (holding && s.hold.leaving) {
        // The cover has gone and its last frame showed what lay under it.
        stage.setCover(nullptr);
        s.dropHold();
    }
    s.needFull = false;
    s.lastView = view;
    s.lastStage = &stage;
    return s.stats;
}

void Renderer::renderFull(Stage& stage, const Matrix& view) {
    Impl& s = *impl_;
    Painter painter(s.paintOptions(stage, view, false));
    CairoContext cr(cairo_create(s.surface.get()));
    fillBackground(cr.get(), stage.color());
    painter.drawChild(cr.get(), stage, stage.matrix().then(view),
                      {0, 0, double(s.width), double(s.height)});
    cr.reset();
    cairo_surface_flush(s.surface.get());
    // What is shown no longer matches the caches' frame: the next render starts afresh.
    s.needFull = true;
}

cairo_surface_t* Renderer::surface() const {
    return impl_->surface.get();
}

BitmapDataPtr Renderer::snapshot() const {
    auto copy = std::make_shared<BitmapData>(std::max(1, impl_->width), std::max(1, impl_->height),
                                             true, 0);
    cairo_surface_t* from = impl_->surface.get();
    cairo_surface_flush(from);
    cairo_surface_flush(copy->surface());
    int stride = cairo_image_surface_get_stride(from);
    std::memcpy(cairo_image_surface_get_data(copy->surface()), cairo_image_surface_get_data(from),
                size_t(stride) * cairo_image_surface_get_height(from));
    copy->markChanged();
    return copy;
}

void Renderer::drawObject(cairo_t* cr, const DisplayObject& object, const Matrix& toTarget,
                          const ColorTransform& colorTransform, bool smoothing) {
    Painter::Options o;
    o.smoothing = smoothing;
    Painter painter(o);
    double x0, y0, x1, y1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    painter.drawAs(cr, object, toTarget, Rect::fromEdges(x0, y0, x1, y1).roundedOut(),
                   colorTransform, BlendMode::Normal);
    cairo_restore(cr);
}

} // namespace platform
