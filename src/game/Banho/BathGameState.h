// The petshop's pet bath. A dirty puppy stands in the bathroom: the child soaps it (the
// dirt rubs away under a MaskManager and foam comes up), rinses it with the shower until
// the foam is gone, dries it with the drier, and dresses it with a hat and a collar in the
// palette's colours. Confirming shows the dressed puppy in the result window, without
// stars. The steps come in a fixed order; a tool chosen out of turn is refused.
#pragma once

#include "game/MainGameStates/ColorPallet2.h"
#include "platform/events/EventDispatcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Clip;
class Container;
class MouseEvent;
} // namespace platform

namespace game {

class MaskManager;

class BathGameState : public ColorPallet2 {
public:
    static constexpr const char* GAME_ID = "bathGame";

    static constexpr int STATE_DIRTY = 1;
    static constexpr int STATE_SOAP = 2; // soaped: covered in foam
    static constexpr int STATE_WET = 3;
    static constexpr int STATE_CLEAN = 4;

    static constexpr int TOOL_NONE = 0;
    static constexpr int TOOL_SOAP = 1;
    static constexpr int TOOL_BATH = 2; // the shower
    static constexpr int TOOL_DRYER = 3;

    static constexpr double ITEM_INIT = -107.6; // the top of the accessory list
    static constexpr double ITEM_OFFSET = 7.3;  // the gap between accessory buttons
    static constexpr int ITEM_PER_PAGE = 4;
    static constexpr double BAR_START = -155.2; // the progress bar empty...
    static constexpr double BAR_END = 17;       // ...and full
    // The soaping ends when more of the dirt's samples than this are uncovered.
    static constexpr double SOAP_DONE = 0.7;
    static constexpr double RINSE_STEP = 0.01; // opacity per frame of rinsing or drying
    static constexpr int MASK_LINE_SIZE = 60;
    static constexpr int MASK_PRECISION = 100;
    static constexpr double SHOWER_VOLUME = 3;

    static const std::array<uint32_t, 20> COLORS;

    struct Worn {
        std::string accessory;
        uint32_t color = 0;
    };

    BathGameState();
    ~BathGameState() override;

    // Base update first, then the rinsing and the drying.
    void update() override;

    int currentState() const { return _currentState; }
    int toolSelected() const { return _toolSelected; }
    double itemSize() const { return itemSize_; }
    int listOffset() const { return offset; }
    const std::optional<Worn>& wornHat() const { return hat; }
    const std::optional<Worn>& wornCollar() const { return collar; }
    uint32_t workingColor() const { return _workingColor; }
    const std::shared_ptr<MaskManager>& maskManager() const { return mask; }
    const std::shared_ptr<platform::Clip>& windowClip() const { return window; }
    bool cursorShown() const;

protected:
    void onLoad() override;
    void onReady() override;
    void onColorChanged() override;

private:
    platform::DisplayObjectPtr part(const std::string& path) const;
    std::shared_ptr<platform::Container> holderAt(const std::string& path) const;
    // The screen after the dog, each in a pulse of its own under the loading picture: the
    // dirt's mask, then the accessories, the cursors, the palette and the start.
    void buildMask();
    void buildTools();
    void buildList();
    void showList();
    void wire();
    void unwirePointer();
    void chooseTool(int tool);
    std::shared_ptr<platform::Clip> cursorOf(int tool) const;
    void showCursor(const platform::MouseEvent& event);
    void hideCursor();
    void moveCursor(const platform::MouseEvent& event);
    void startToolSound();
    void stopToolSounds();
    void onWindowMove(platform::MouseEvent& event);
    void onWindowDown(platform::MouseEvent& event);
    void onWindowUp(platform::MouseEvent& event);
    void onFastPercent(double percent);
    void setBar(double share);
    void soaped();
    void rinsed();
    void dried();
    void chooseAccessory(size_t index);
    void putOn();
    void finish();
    void leave();
    // No tool, piece of the list or button answers once the result is open or the game
    // is leaving.
    bool inputClosed() const { return leaving || winResult != nullptr; }

    int _currentState = STATE_DIRTY;
    int _toolSelected = TOOL_NONE;
    double itemSize_ = 0;
    int offset = 0;
    std::optional<size_t> selected;
    uint32_t _workingColor = 0;
    std::optional<Worn> hat;
    std::optional<Worn> collar;
    bool buttonHeld = false;
    bool overDog = false;
    bool leaving = false;
    uint32_t strokeFrames = 0;

    std::shared_ptr<platform::Container> dog;
    platform::DisplayObjectPtr dirty;
    platform::DisplayObjectPtr wet;
    std::shared_ptr<platform::Container> foam;
    std::shared_ptr<platform::Container> dogBody;
    std::shared_ptr<platform::Container> hatHolder;
    std::shared_ptr<platform::Container> collarHolder;
    std::shared_ptr<platform::Container> list;
    std::vector<std::shared_ptr<platform::Clip>> buttons;
    platform::DisplayObjectPtr bar;
    std::shared_ptr<platform::Container> cursorHolder;
    std::array<std::shared_ptr<platform::Clip>, 4> cursors;
    std::shared_ptr<MaskManager> mask;
    platform::ListenerId maskListener = 0;
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> pointerListeners;
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> toolListeners;
};

} // namespace game
