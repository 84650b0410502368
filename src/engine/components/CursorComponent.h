// Replaces the system pointer with a library clip that follows the pointer on the cursor
// canvas and shows one of four cursor states on its frames. A clip named "CursorPointer"
// keeps the system pointer and only reports states.
#pragma once

#include "engine/components/Component.h"

#include "platform/display/Clip.h"
#include "platform/display/Stage.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class CursorEvent;

class CursorComponent : public Component {
public:
    static constexpr const char* CURSOR_ARROW = "arrow";
    static constexpr const char* CURSOR_BUTTON = "button";
    static constexpr const char* CURSOR_BUTTON_PRESSED = "button_pressed";
    static constexpr const char* CURSOR_WRONG = "wrong";

    explicit CursorComponent(std::shared_ptr<platform::Clip> cursor);
    ~CursorComponent() override;

    const std::string& state() const { return _state; }
    // Stores the text and shows its frame; a text that is no state raises (after storing).
    void setState(const std::string& state);
    // Whether each pulse follows the stage's requested pointer shape.
    void setAuto(bool value) { isAuto = value; }

    double x() const { return cursor->x(); }
    double y() const { return cursor->y(); }
    void setX(double v) { cursor->setX(v); }
    void setY(double v) { cursor->setY(v); }
    bool visible() const { return cursor->visible(); }
    void setVisible(bool v) { cursor->setVisible(v); }

    // The list is consulted only here: later state changes do not hide or show the clip.
    void hideState(const std::string& state);
    void showState(const std::string& state);

    // Also hide (enable) or show (disable) the system pointer.
    void enable() override;
    void disable() override;

    const std::shared_ptr<platform::Clip>& getCursor() const { return cursor; }

protected:
    void onAttach() override;
    void onDetach() override;
    void onUpdate() override;

    std::shared_ptr<platform::Clip> cursor;
    std::string _state = CURSOR_ARROW;
    bool isAuto = false;
    std::string lastAuto;
    std::vector<std::string> hiddenStates;

private:
    void onChangeState(CursorEvent& e);
    void onStagePointer(platform::Event& e);
    static void setSystemPointerVisible(platform::Stage* stage, bool visible);
    platform::Stage* stage() const;

    bool replacing_ = false; // the clip is drawn in place of the system pointer
    std::weak_ptr<platform::Stage> stage_;
    std::vector<platform::ListenerId> stageListeners_;
    Channel listenedChannel_;
};

} // namespace engine
