// The colour palette of the colouring games (makeup, bath, manicure), on top of the
// comparison of wish and result. The palette is the clip `colorPallet` inside the game's
// window, with the buttons "c" + slot, the swatches "_" + slot (slots from 1) and the
// selection marker `mPicker` (contracts/CompareContract.h, namespace palette).
//
// How a game uses it:
// 1. In its ready step it creates its window, sets `window` (the window's clip) and fills
//    `colors` (or calls loadColors and waits for the reply), then calls ColorPallet2's
//    onReady(): the swatches are tinted and the buttons wired.
// 2. A click (press and release on the same button) on slot i flashes the button, moves
//    `mPicker` to it, stores colour i in `selectedColor` and calls onColorChanged(), the
//    game's hook. The marker stays hidden until the game calls showPicker().
// 3. Slots beyond the end of `colors` are not guarded: the game hides them
//    (onlyShowPalleteWithColors or its own rule).
//
// Colours are numbers 0xRRGGBB inside the games; `colors` entries carry theirs in `data`,
// as a number or as a text "0x" + six hexadecimal digits (both select the same colour).
// Where a text is needed, engine::UtilUint::toRGBHex makes "0x" + six lower-case digits.
#pragma once

#include "game/MainGameStates/CompareGameState.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Clip;
class Container;
class Event;
} // namespace platform

namespace game {

class ColorPallet2 : public CompareGameState {
public:
    static constexpr double LIGHT_EFFECT_TIME = 0.3; // s, the flash on a pressed swatch
    // The wiring goes on past a missing button while the slot number is below this.
    static constexpr int WIRE_AT_LEAST_BELOW = 15;

    struct RGB {
        uint32_t red = 0, green = 0, blue = 0;
    };
    using ServiceCallback = std::function<void(const platform::Value& response)>;

    ~ColorPallet2() override;

    // Shows exactly the slots that have a colour: c i and _i for i while c i exists.
    void onlyShowPalleteWithColors();
    // Swaps the colours of two slots (indices from 0) and tints the swatches again.
    void invertColors(size_t first, size_t second);
    // A white flash over the button, fading out over LIGHT_EFFECT_TIME, then removed.
    void setLightEffect(const platform::DisplayObjectPtr& button);

    // The game's window clip, set by the game before the palette is used.
    std::shared_ptr<platform::Clip> window;
    // The palette, in slot order: records with the colour in `data` (games may add fields).
    platform::Value colors = platform::Value::list({});
    // The chosen colour, 0xRRGGBB.
    uint32_t selectedColor = 0;

    // The tints, public so that the games' pieces and tests can use them.
    // Multipliers 1, alpha multiplier `alpha`, offsets the colour's channels: white turns
    // a clip white, black leaves it unchanged.
    static void applySelectedColorOffset(platform::DisplayObject& clip, uint32_t color,
                                         double alpha = 1);
    // Multipliers channel / alpha, no offsets: white with the default alpha leaves a clip
    // unchanged.
    static void applySelectedColorMultiplier(platform::DisplayObject& clip, uint32_t color,
                                             double alpha = 255);
    static RGB hexToRGB(uint32_t color);
    // The colour of a palette entry's `data` (number or colour text), 0 when there is none.
    static uint32_t colorOf(const platform::Value& entry);

protected:
    // Tints the palette and wires its buttons; the game calls it once its window exists.
    void onReady() override;

    // Requests the service; a "success" reply replaces `colors` with its data.colors and
    // goes to onSuccess, any other to onError (or to the log line "Error on load colors").
    void loadColors(const std::string& service, const std::string& link,
                    ServiceCallback onSuccess = {}, ServiceCallback onError = {});
    void onDataLoaded(const platform::Value& response);
    // Wires c1, c2, ... (going on past gaps while the number is below 15); wiring a
    // button twice has no further effect.
    void setColorEvents();
    // Swatch _i gets the offset tint of colour i; a slot without a swatch is skipped.
    void loadColorCollectionPage();
    // Moves `mPicker` to (x, y) in the palette and stores the colour.
    void changeColor(uint32_t color, double x, double y);
    void showPicker();
    void hidePicker();
    // A click on a palette button: its slot's colour becomes the selection (flash, marker,
    // onColorChanged). Games may replace it.
    virtual void onClickBoxCollectionBrush(platform::Event& event);
    // The game's reaction to a new colour; the default only writes a log line.
    virtual void onColorChanged();

    // The palette clip of the window, or none.
    std::shared_ptr<platform::Container> pallet() const;

    // Pieces the painting games share.
    // The object at a dotted path of names below `from` ("palette.mPicker"), or none.
    static platform::DisplayObjectPtr childAtPath(const platform::DisplayObjectPtr& from,
                                                  const std::string& path);
    // A tool's cursor: the library's clip of that class, hidden and never pressed, added on
    // top of the window.
    std::shared_ptr<platform::Clip> addToolCursor(const char* className);
    // A control sinks a little under the finger and comes back up when it is let go or the
    // finger leaves it.
    static void sinkWhilePressed(const platform::DisplayObjectPtr& control);
    // Over the work area the tool's cursor stands in for the system pointer.
    static void showSystemPointer(bool visible);

private:
    ServiceCallback successCallback;
    ServiceCallback errorCallback;
    // Buttons already wired, with their listener, so that wiring again adds nothing.
    std::vector<std::pair<std::weak_ptr<platform::DisplayObject>, platform::ListenerId>> wired;
};

} // namespace game
