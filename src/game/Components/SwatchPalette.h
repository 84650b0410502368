// The colour palette panel of the avatar creation and the dress-up: numbered swatches
// ("_1", "_2", ...) tinted in the colours offered, each with its press area ("c1", ...),
// and the marker ("mPicker") on the colour chosen. The screen says what a colour is for;
// this panel only shows the colours and says which was pressed.
#pragma once

#include "platform/display/Container.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

class SwatchPalette {
public:
    // The panel's children: slot n is swatchPrefix + n with its press area areaPrefix + n,
    // for n from 1 up to `slots` or the first missing swatch.
    struct Names {
        const char* swatchPrefix = "_";
        const char* areaPrefix = "c";
        const char* marker = "mPicker";
        int slots = 8;
    };

    SwatchPalette() = default;
    SwatchPalette(std::shared_ptr<platform::Container> panel, Names names);
    ~SwatchPalette();
    SwatchPalette(const SwatchPalette&) = delete;
    SwatchPalette& operator=(const SwatchPalette&) = delete;
    SwatchPalette& operator=(SwatchPalette&& other) noexcept;

    const std::shared_ptr<platform::Container>& panel() const { return panel_; }
    // The marker, or none when the panel has none.
    platform::DisplayObjectPtr marker() const;

    void hide();
    // Shows the panel with colors[n - 1] on slot n; slots beyond the colours (or whose colour
    // is none) are hidden with their areas. A press on area n calls onPress(n). The
    // colours shown before are forgotten; the marker stays where it was.
    void open(const platform::Value& colors, std::function<void(int n)> onPress);
    // The colour shown on slot n, with the marker moved onto its area and shown; none when
    // slot n shows no colour.
    platform::Value pick(int n);
    // Puts the marker on the first slot, in slot order, whose colour `matches`; hides it
    // when none does.
    void markFirst(const std::function<bool(const platform::Value& color)>& matches);

private:
    struct Slot {
        platform::DisplayObjectPtr area;
        platform::Value color;
    };
    void forgetListeners();

    std::shared_ptr<platform::Container> panel_;
    Names names_;
    std::vector<std::pair<int, Slot>> shown_; // slot number and what it shows, in slot order
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> listeners_;
};

} // namespace game
