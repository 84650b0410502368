// Ordered children, with the tree's added/removed and stage events.
#include "platform/display/Container.h"

#include "platform/Errors.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace platform {

namespace {

// Keeps an ordered child list and the parent pointers in step with each other, and announces each
// change. Additions pass through addChildAt to attachChild, which links the child before sending
// its events; removals pass through removeChildAt, which sends the events while the child is still
// linked and then calls detachChildAt. Listeners may change the tree during either, so positions
// are looked up again afterwards. Bounds and hit tests walk the same list, leaving out children
// that serve as masks.
void sendStageEvent(DisplayObject& o, const char* type) {
    Event e(type);
    o.dispatchEvent(e);
    if (auto* c = dynamic_cast<Container*>(&o)) {
        // A copy, since listeners of the children may change the real list during the loop; it
        // also keeps the children alive.
        auto kids = c->children();
        for (auto& k : kids)
            sendStageEvent(*k, type);
    }
}

} // namespace

Container::~Container() {
    // Children can outlive the container through other owners, and their plain parent pointer
    // would then dangle.
    for (auto& c : children_)
        c->setParent(nullptr);
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) {
    int index = numChildren();
    // A child already here is only reordered, so its highest position is one less: 2 in a list of
    // three.
    if (child && child->parent() == this) index--;
    return addChildAt(std::move(child), index);
}

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw ArgumentError("addChildAt: the child must not be none");
    if (child.get() == this) throw ArgumentError("addChildAt: an object cannot be its own child");
    if (auto* asContainer = dynamic_cast<Container*>(child.get())) {
        // A loop in the parent chain would keep the walks up to the root from ending.
        if (asContainer->contains(this))
            throw ArgumentError("addChildAt: an object cannot be added inside itself");
    }
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index leaves it where it was.
    if (index < 0 || index > numChildren())
        throw ArgumentError("addChildAt: index " + std::to_string(index) + " out of range");
    if (Container* old = child->parent()) old->removeChild(child.get());
    attachChild(child, index);
    return child;
}

void Container::attachChild(const DisplayObjectPtr& child, int index) {
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    // Must follow setParent, because the walk in invalidate starts at the parent. A subtree marked
    // while detached thus gets its new ancestors marked too.
    child->invalidate(Dirty::ALL & ~Dirty::DESCENDANT);
    invalidate(Dirty::CHILDREN);
    childAdded(child.get());
    Event added(EventType::ADDED, true);
    child->dispatchEvent(added);
    if (stage()) sendStageEvent(*child, EventType::ADDED_TO_STAGE);
}

DisplayObjectPtr Container::removeChild(const DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) throw ArgumentError("removeChild: the object is not a child of this container");
    return removeChildAt(i);
}

DisplayObjectPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        throw ArgumentError("removeChildAt: index " + std::to_string(index) + " out of range");
    DisplayObjectPtr child = children_[index];
    Event removed(EventType::REMOVED, true);
    // Sent before detaching, so that the event can bubble through the old ancestors and stage()
    // still finds the stage.
    child->dispatchEvent(removed);
    if (stage()) sendStageEvent(*child, EventType::REMOVED_FROM_STAGE);
    // A listener may have moved the child already.
    int now = getChildIndex(child.get());
    if (now >= 0) detachChildAt(now);
    return child;
}

void Container::detachChildAt(int index) {
    // Holds the child through the erase and the childRemoved hook, which runs when the child no
    // longer has a parent.
    DisplayObjectPtr child = children_[index];
    children_.erase(children_.begin() + index);
    child->setParent(nullptr);
    invalidate(Dirty::CHILDREN);
    childRemoved(child.get());
}

void Container::removeChildren(int begin, int end) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Going down keeps the lower indices valid: 1 to 3 of five children removes 3, 2, 1. The
    // second test covers listeners that shorten the list further.
    for (int i = end; i >= begin && i < numChildren(); --i)
        removeChildAt(i);
}

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

DisplayObjectPtr Container::getChildByName(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

DisplayObjectPtr Container::getChildByPath(std::string_view path) const {
    const Container* container = this;
    while (true) {
        size_t dot = path.find('.');
        std::string_view name = path.substr(0, dot);
        // An empty step, as in "a..b" or "a.", ends the search with none.
        if (name.empty() || !container) return nullptr;
        DisplayObjectPtr child = container->getChildByName(name);
        if (!child || dot == std::string_view::npos) return child;
        container = dynamic_cast<const Container*>(child.get());
        path.remove_prefix(dot + 1);
    }
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void Container::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) throw ArgumentError("setChildIndex: the object is not a child of this container");
    if (index < 0 || index >= numChildren())
        throw ArgumentError("setChildIndex: index " + std::to_string(index) + " out of range");
    if (from == index) return;
    DisplayObjectPtr c = children_[from];
    children_.erase(children_.begin() + from);
    // The index is the final position, counted after the erase: moving A from 0 to 2 in A B C D
    // gives B C A D.
    children_.insert(children_.begin() + index, c);
    invalidate(Dirty::CHILDREN);
}

void Container::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw ArgumentError("swapChildren: both objects must be children");
    swapChildrenAt(ia, ib);
}

void Container::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        throw ArgumentError("swapChildrenAt: index out of range");
    std::swap(children_[a], children_[b]);
    invalidate(Dirty::CHILDREN);
}

bool Container::contains(const DisplayObject* object) const {
    // Walks up from the object, so the cost depends on its depth and not on the size of this
    // subtree. None gives false.
    for (const DisplayObject* o = object; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rect Container::boundsIn(const Matrix& toSpace) const {
    Rect r = toSpace.applyRect(contentBounds());
    for (const auto& c : children_) {
        if (c->isMask()) continue;
        // Child to this container, then on to the target space. A child's mask is applied here
        // because boundsIn, unlike getBounds, does not apply the object's own.
        Rect cb = c->boundsIn(c->matrix().then(toSpace));
        if (auto m = c->mask()) {
            // The mask is somewhere in the tree; its bounds in the same space.
            Matrix maskToSpace =
                m->concatenatedMatrix().then(concatenatedMatrix().inverted()).then(toSpace);
            cb = cb.intersection(m->boundsIn(maskToSpace));
        }
        r = r.united(cb);
    }
    return r;
}

bool Container::hitTestTree(Point stage, bool shapeFlag) const {
    if (!visible()) return false;
    if (auto m = mask(); m && !m->hitTestPoint(stage.x, stage.y, true)) return false;
    Point local = concatenatedMatrix().inverted().apply(stage);
    if (shapeFlag ? hitTestContent(local, true) : contentBounds().contains(local)) return true;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->isMask()) continue;
        // The point stays in stage coordinates on the way down; each object converts it with its
        // own matrix.
        if ((*it)->hitTestTree(stage, shapeFlag)) return true;
    }
    return false;
}

} // namespace platform
