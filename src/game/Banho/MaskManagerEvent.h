// The share of a rubbed-away picture that is uncovered, sent by a MaskManager after its
// counts: the full count over every pixel, or the fast count over a grid of samples.
#pragma once

#include "platform/events/Event.h"

#include <string>

namespace game {

class MaskManagerEvent : public platform::Event {
public:
    static constexpr const char* PIXELS_PERCENT = "VISTREL_PIXELS_PERCENT";
    static constexpr const char* PIXEL_FAST_PERCENT = "VISTREL_FAST_PIXELS_PERCENT";

    MaskManagerEvent(std::string type, double aPercent)
        : platform::Event(std::move(type)), percent(aPercent) {}

    double percent; // 0 (nothing uncovered) to 1
};

} // namespace game
