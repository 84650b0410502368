// The visible part of a game object: a container of display content that the core's
// render manager places on the canvas of the view's display level, at its display layer.
// The view follows the Body on its channel (position and rotation), starts hidden, and
// shows itself and comes to the front when its owner is attached (autoShowOnOwnerAttached).
#pragma once

#include "engine/components/Component.h"

#include "platform/display/Container.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class BodyEvent;
class ComponentLifeCicleEvent;

class ViewComponent : public Component {
public:
    // The view makes its own content container; the given object (if any) is its first
    // child. The view is hidden until shown.
    explicit ViewComponent(platform::DisplayObjectPtr aContent = nullptr, int32_t displayLevel = 0,
                           int32_t displayLayer = 0);
    ~ViewComponent() override;

    // The container that the render manager places; everything shown is inside it.
    const std::shared_ptr<platform::Container>& getContent() const { return content; }
    // The first child of the content, or none.
    platform::DisplayObjectPtr getFirstContent() const;
    // What pointer hit tests use: the first direct child named "hitBox", else the content.
    const platform::DisplayObjectPtr& getHitContent() const { return hitContent; }
    bool hasContent() const { return content->numChildren() > 0; }

    // Adds on top inside the content and recomputes the hit content.
    void addContent(const platform::DisplayObjectPtr& object);
    // Removes every child of the content; the hit content stays as it was.
    void cleanContent();

    int32_t getDisplayLevel() const { return displayLevel; }
    // Store, then send DISPLAY_LEVEL_CHANGED (the render manager moves the content).
    void setDisplayLevel(int32_t level);
    int32_t getDisplayLayer() const { return displayLayer; }
    // Store, then send DISPLAY_LAYER_CHANGED.
    void setDisplayLayer(int32_t layer);

    // Layer := the number of children of the canvas holding the content (0 when it is on
    // no canvas, which puts a view that outlived a reset at the bottom of its new canvas).
    void setToFront();
    void setFoward();
    void setBackward();
    void setToBack();

    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);
    bool isVisible() const { return content->visible(); }

    // Moves the content to the middle of the stage's present content. The pivot has no
    // effect; it is kept for callers that name one.
    void centerInStage(const std::string& pivot = "C");

    bool autoShowOnOwnerAttached = true;

protected:
    void onAttach() override;
    void onDetach() override;

    // Switches pointer interaction off on the object, if it is a container, and on every
    // container nested inside it.
    static void removeMouse(const platform::DisplayObjectPtr& object);

    std::shared_ptr<platform::Container> content;
    platform::DisplayObjectPtr hitContent;
    int32_t displayLevel;
    int32_t displayLayer;

private:
    void onBodyPosition(BodyEvent& e);
    void onBodyRotation(BodyEvent& e);
    void onOwnerAttached(ComponentLifeCicleEvent& e);
    void onOwnerDetached(ComponentLifeCicleEvent& e);
    void listen(bool on);
    void sendChange(const char* type);

    Channel listenedChannel_; // the channel the listeners above were put on
};

using ViewComponentPtr = std::shared_ptr<ViewComponent>;

} // namespace engine
