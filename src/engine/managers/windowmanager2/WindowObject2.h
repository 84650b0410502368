// The engine's window: a game object made from one library class, drawn on the window
// canvas, shown plainly or modally (a screen locker behind it blocks and dims what lies
// beneath, and the state's other components are disabled), with children of its layout
// found by dotted instance-name paths and presses on named buttons turned into callbacks
// delivered at the input manager's next pulse.
//
// A window is built hidden; it is added to a state (or the game-state manager) and then
// shown. While its target is active, pointer reports on its content (and its locker)
// stop there: the input manager and the stage never hear them.
#pragma once

#include "engine/gamecore/GameObject.h"
#include "engine/managers/windowmanager2/WindowButtonEvent2.h"
#include "platform/display/Container.h"
#include "platform/dyn/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
class BitmapData;
}

namespace engine {

class Body;
class TargetComponent;
class ViewComponent;

class WindowObject2 : public GameObject {
public:
    static constexpr int32_t SCREEN_LOCKER_NONE = 0;  // 950 × 570, invisible, catches the pointer
    static constexpr int32_t SCREEN_LOCKER_DARK = 1;  // 950 × 630, 0xBE000000
    static constexpr int32_t SCREEN_LOCKER_LIGHT = 2; // 950 × 570, 0xBEFFFFFF
    static constexpr int32_t SCREEN_LOCKER_BLUR =
        3; // 950 × 570, the world and window canvases blurred

    using ButtonCallback = std::function<void(WindowButtonEvent2&)>;

    // The layout is a new object of the class from the core's asset manager (from the
    // library, or from any library when none is given); without a class name the window
    // has no content. Raises the asset manager's error for a class no library provides.
    explicit WindowObject2(const std::string& className = "", const std::string& libraryPath = "");
    // A window over a layout made before (ahead of the frame that shows it).
    explicit WindowObject2(platform::DisplayObjectPtr layout);
    ~WindowObject2() override;

    // Level 1 (window canvas), layer 0; shows only through show() and showModal().
    std::shared_ptr<ViewComponent> view;

    // The layout object (the view's first content), or none.
    platform::DisplayObjectPtr asset() const { return getContent(); }
    platform::DisplayObjectPtr getContent() const;
    // Replaces the view's content with the object.
    void setContent(const platform::DisplayObjectPtr& content);

    void setXY(double x, double y);
    void setVisible(bool visible);
    bool isVisible() const;
    void setTargetEnabled(bool enabled);
    const std::shared_ptr<Body>& getBody() const { return body; }
    const std::shared_ptr<TargetComponent>& getTarget() const { return target; }

    // Only while hidden and owned by a GameState: visible, on top, active.
    void show();
    // As show, after disabling every active component of the owner's subtree (this
    // window's own children included, those filed as "cursor" excepted) and putting up
    // the locker of screenLockerType.
    void showModal();
    // Deactivates; a visible window of a GameState is hidden and the components that
    // showModal disabled are enabled again. The locker is always taken down.
    void hide();
    void toggle();
    void toggleModal();
    void fadeInModal() { showModal(); }
    void fadeOut() { hide(); }

    // The object at the dotted path from the layout object ("a.b": the child b of the
    // child a), or none for a missing name, a step through a non-container, an empty path
    // or a window without layout.
    platform::DisplayObjectPtr findChild(const std::string& path) const;
    platform::DisplayObjectPtr findChildAsObject(const std::string& path) const {
        return findChild(path);
    }
    // A text field at the path gets the value's text ("null" for none).
    void setText(const std::string& path, const platform::Value& value);

    // A tap on the button at the path calls the callback at the input manager's next
    // pulse, if the window is active then; the cursor shows `cursorState` while the
    // pointer is over it. Raises "[WindowObject2.addButtonListener] Elemento <path> não
    // encontrado em <layout name>" when the path finds nothing.
    void addButtonListener(const std::string& path, ButtonCallback callback,
                           const std::string& cursorState = "button");
    // Later taps on that button do nothing.
    void removeButtonListener(const std::string& path);

    int32_t screenLockerType = SCREEN_LOCKER_NONE;
    const std::shared_ptr<platform::Container>& getScreenLocker() const { return screenLocker; }
    // The components a modal opening disabled and that still exist.
    std::vector<std::shared_ptr<Component>> getDisabledComponents() const;

protected:
    void onAttach() override;
    void onDetach() override;

    std::shared_ptr<Body> body;
    std::shared_ptr<TargetComponent> target;
    std::map<std::string, ButtonCallback> buttonListeners;
    std::map<const platform::DisplayObject*, std::string> buttonStates;
    std::shared_ptr<platform::Container> screenLocker;
    // Held weakly: the window is among them (it is a child of its state), and a strong
    // hold of itself would keep a window that is destroyed while modal alive for ever.
    std::vector<std::weak_ptr<Component>> disabledComponents;

private:
    bool ownedByState() const;
    void disableSubtree(const ComponentOwner& owner);
    // Enables again what a modal opening disabled.
    void enableDisabled();
    void putUpLocker();
    void removeLocker();
    std::shared_ptr<platform::BitmapData> lockerPicture() const;
    // Listens for the pointer reports that stop at `object` while the target is active.
    std::vector<platform::ListenerId> stopPointerAt(platform::DisplayObject& object);
    void onButtonEvent(WindowButtonEvent2& e);
    void onButtonTap(const platform::DisplayObjectPtr& button);
    void sendCursorState(const std::string& state);
    std::string pathOf(const platform::DisplayObject& button) const;

    std::shared_ptr<platform::Container> listenedContent_;
    std::vector<platform::ListenerId> contentListeners_;
    std::set<const platform::DisplayObject*> listenedButtons_;
    // Its view and target were given back to the managers when it was taken from its owner.
    bool returnedToManagers_ = false;
};

using WindowObject2Ptr = std::shared_ptr<WindowObject2>;

} // namespace engine
