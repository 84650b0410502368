// A display object with ordered children: index 0 is drawn first (the bottom). Adding a
// child that has a parent moves it. Changes to the list while it is being walked are
// safe for callers that iterate over children() copies or by index with re-checks.
#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

class Container : public DisplayObject {
public:
    Container() = default;
    ~Container() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Both return the child. Index errors throw ArgumentError ("index out of range").
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Throws ArgumentError when the object is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
    DisplayObjectPtr removeChildAt(int index);
    // Removes children begin..end inclusive (end -1: to the last).
    void removeChildren(int begin = 0, int end = -1);

    // None when out of range or not found.
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(std::string_view name) const;
    template <class T> std::shared_ptr<T> getChildAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // A descendant by a dotted path of instance names ("puzzle.pieces"), each step a
    // direct child of the one before; none when a step is missing, empty or not a
    // container.
    DisplayObjectPtr getChildByPath(std::string_view path) const;
    template <class T> std::shared_ptr<T> getChildAtPath(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(getChildByPath(path));
    }
    // -1 when the object is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // Whether the object is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;

    // Whether children can be targets of pointer events.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    bool isInteractive() const override { return true; }
    const char* typeName() const override { return "Container"; }

protected:
    Rect boundsIn(const Matrix& toSpace) const override;
    bool hitTestTree(Point stage, bool shapeFlag) const override;
    // Hooks for subclasses that keep their own bookkeeping of children.
    virtual void childAdded(DisplayObject*) {}
    virtual void childRemoved(DisplayObject*) {}

private:
    void attachChild(const DisplayObjectPtr& child, int index);
    void detachChildAt(int index);
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

} // namespace platform
