// Sent by a view when its display level or layer changed, so that the render manager
// places its content again. Does not bubble.
#pragma once

#include "platform/events/Event.h"

#include <memory>

namespace engine {

class ViewComponent;

class RenderManagerEvent : public platform::Event {
public:
    static constexpr const char* DISPLAY_LEVEL_CHANGED =
        "vistrel.rendermanager.displaylevelchangedevent";
    static constexpr const char* DISPLAY_LAYER_CHANGED =
        "vistrel.rendermanager.displaylayerchangedevent";

    RenderManagerEvent(std::string type, std::shared_ptr<ViewComponent> aView)
        : platform::Event(std::move(type)), view(std::move(aView)) {}

    // The view that changed.
    std::shared_ptr<ViewComponent> view;
};

} // namespace engine
