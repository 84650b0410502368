// A press on a named button of a window's layout, sent on the window's channel at the
// input manager's next pulse.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"

#include <string>

namespace engine {

class WindowButtonEvent2 : public platform::Event {
public:
    static constexpr const char* BUTTON_EVENT = "vistrel.windows.buttonevent";

    WindowButtonEvent2(std::string anInstanceName, platform::DisplayObjectPtr anInstanceObject,
                       std::string type = BUTTON_EVENT)
        : platform::Event(std::move(type)), instanceName(std::move(anInstanceName)),
          instanceObject(std::move(anInstanceObject)) {}

    // The button's dotted path inside the layout, and the button itself.
    std::string instanceName;
    platform::DisplayObjectPtr instanceObject;
};

} // namespace engine
