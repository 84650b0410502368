// The operations of a render manager: the stage, its size, the placement of views and the
// canvases. Every operation raises "<name> não implantado" here; reset() does nothing.
#pragma once

#include "engine/components/Component.h"
#include "platform/Errors.h"

#include <cstdint>
#include <memory>

namespace platform {
class Stage;
class Container;
} // namespace platform

namespace engine {

class ViewComponent;

// None of the operations is pure virtual, so a subclass compiles with only some of them
// overridden. One that is left out shows up at the first call, as a platform::Error, and not at
// build time.
class BaseRenderManager : public Component {
public:
    using Canvas = std::shared_ptr<platform::Container>;

    virtual std::shared_ptr<platform::Stage> getStage() {
        throw platform::Error("getStage não implantado");
    }
    // The base offers no default size: a zero here would pass quietly into a caller's placement
    // sums, while the exception stops it.
    virtual uint32_t getStageWidth() { throw platform::Error("getStageWidth não implantado"); }
    virtual uint32_t getStageHeight() { throw platform::Error("getStageHeight não implantado"); }

    // The base neither checks nor keeps the view; the cast to void only marks the parameter as
    // used.
    virtual void addView(const std::shared_ptr<ViewComponent>& view) {
        (void)view;
        throw platform::Error("addView não implantado");
    }
    // WindowObject2::onDetach calls this first and then detaches any content that still has a
    // parent.
    virtual void removeView(const std::shared_ptr<ViewComponent>& view) {
        (void)view;
        throw platform::Error("removeView não implantado");
    }
    virtual bool hasView(const std::shared_ptr<ViewComponent>& view) {
        (void)view;
        throw platform::Error("hasView não implantado");
    }
    virtual int32_t getNumChildrenFromLevel(const std::shared_ptr<ViewComponent>& view) {
        (void)view;
        throw platform::Error("getNumChildrenFromLayer não implantado");
    }

    // An override may return null for a canvas: WindowObject2 tests the world and window canvases
    // before using them. It does not catch the exception raised here.
    virtual Canvas getWorldCanvas() { throw platform::Error("getWorldCanvas não implantado"); }
    virtual Canvas getWindowCanvas() { throw platform::Error("getWindowCanvas não implantado"); }
    virtual Canvas getHudCanvas() { throw platform::Error("getHudCanvas não implantado"); }
    virtual Canvas getLogCanvas() { throw platform::Error("getLogCanvas não implantado"); }
    virtual Canvas getExternalCanvas() {
        throw platform::Error("getExternalCanvas não implantado");
    }
    virtual Canvas getTransitionCanvas() {
        throw platform::Error("getTransitionCanvas não implantado");
    }
    virtual Canvas getCursorCanvas() { throw platform::Error("cursorCanvas não implantado"); }

    // New per-state canvases; nothing in the base class.
    virtual void reset() {}
};

} // namespace engine
