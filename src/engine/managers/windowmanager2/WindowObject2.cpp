// The window object: see WindowObject2.h.
#include "engine/managers/windowmanager2/WindowObject2.h"

#include "engine/components/Body.h"
#include "engine/components/CursorEvent.h"
#include "engine/components/TargetComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/gamecore/GameState.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/inputmanager/base/BaseInputManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/Errors.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Filters.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/BitmapData.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The pointer reports a window keeps to itself: press, release, over, out and tap.
constexpr const char* STOPPED_REPORTS[] = {
    platform::EventType::MOUSE_DOWN, platform::EventType::MOUSE_UP, platform::EventType::MOUSE_OVER,
    platform::EventType::MOUSE_OUT, platform::EventType::CLICK};

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for bytes above 127.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Null when the core has no render manager, so callers have to test the result before using it.
BaseRenderManager::Canvas windowCanvas() {
    auto renderer = GameCore::getInstance()->getRenderManager();
    return renderer ? renderer->getWindowCanvas() : nullptr;
}

// An empty class name returns before the asset manager is asked for, so a window without content
// can be made when there is none. A missing asset manager is reported in the same words as an
// unknown class.
platform::DisplayObjectPtr layoutOf(const std::string& className, const std::string& libraryPath) {
    if (className.empty()) return nullptr;
    auto assets = GameCore::getInstance()->getAssetManager();
    if (!assets)
        throw platform::IllegalOperationError("[AssetManager.getAssetByClassName] A classe '" +
                                              className +
                                              "' não foi encontrada em nenhuma biblioteca.");
    return assets->getAssetByClassName(className, libraryPath);
}
} // namespace

WindowObject2::WindowObject2(const std::string& className, const std::string& libraryPath)
    : WindowObject2(layoutOf(className, libraryPath)) {}

WindowObject2::WindowObject2(platform::DisplayObjectPtr layout) {
    // The arguments 1 and 0 are the level and the layer. The automatic showing is switched off
    // before the view is added, so that joining an owner leaves the window hidden until show() or
    // showModal().
    view = std::make_shared<ViewComponent>(std::move(layout), 1, 0);
    view->autoShowOnOwnerAttached = false;
    addComponent(view, "view");
    body = std::make_shared<Body>(0, 0);
    addComponent(body, "body");
    target = std::make_shared<TargetComponent>();
    addComponent(target, "target");
    // The channel is this window's own, so the listener cannot outlive it.
    addEventListener(WindowButtonEvent2::BUTTON_EVENT, [this](platform::Event& e) {
        if (auto* button = dynamic_cast<WindowButtonEvent2*>(&e)) onButtonEvent(*button);
    });
}

// Both steps matter when something else still holds the locker or the content: the locker would
// stay on the canvas, and the content would keep listeners of a window that has gone.
WindowObject2::~WindowObject2() {
    // Not through the core: a window may end while the core itself is being destroyed.
    if (screenLocker)
        if (platform::Container* parent = screenLocker->parent())
            parent->removeChild(screenLocker.get());
    if (listenedContent_)
        for (platform::ListenerId id : contentListeners_)
            listenedContent_->removeEventListener(id);
}

platform::DisplayObjectPtr WindowObject2::getContent() const {
    return view->getFirstContent();
}

void WindowObject2::setContent(const platform::DisplayObjectPtr& content) {
    // The old content goes first, so that the new object becomes the first content, which is what
    // getContent() returns and where paths start. A null leaves the view empty.
    view->cleanContent();
    if (content) view->addContent(content);
}

void WindowObject2::setXY(double x, double y) {
    body->setXY(x, y);
}

void WindowObject2::setVisible(bool visible) {
    view->setVisible(visible);
}

bool WindowObject2::isVisible() const {
    return view->isVisible();
}

void WindowObject2::setTargetEnabled(bool enabled) {
    if (enabled)
        target->enable();
    else
        target->disable();
}

// The listeners hold the window weakly, since the window holds the object and a strong reference
// would form a cycle. The target is asked at each report, so enabling or disabling it takes effect
// without registering again. The window must already be owned by a shared_ptr, otherwise the weak
// pointer is empty and nothing is stopped; that is why onAttach calls this and not the
// constructor.
std::vector<platform::ListenerId> WindowObject2::stopPointerAt(platform::DisplayObject& object) {
    std::weak_ptr<Component> weak = weak_from_this();
    std::vector<platform::ListenerId> ids;
    for (const char* type : STOPPED_REPORTS) {
        ids.push_back(object.addEventListener(type, [weak](platform::Event& e) {
            auto self = std::static_pointer_cast<WindowObject2>(weak.lock());
            if (self && self->target->isActive()) e.stopPropagation();
        }));
    }
    return ids;
}

void WindowObject2::onAttach() {
    GameObject::onAttach();
    // A window taken from its owner gave its view and target back; added again, it takes
    // them up again (a new window has them from its own making).
    auto core = GameCore::getInstance();
    if (auto renderer = core->getRenderManager(); renderer && returnedToManagers_)
        renderer->addView(view);
    if (auto input = core->getInputManager(); input && returnedToManagers_)
        input->addTarget(target);
    returnedToManagers_ = false;
    // The container is remembered along with the listener ids, so that onDetach and the destructor
    // remove them from the very object they were added to.
    listenedContent_ = view->getContent();
    contentListeners_ = stopPointerAt(*listenedContent_);
}

void WindowObject2::onDetach() {
    if (listenedContent_)
        for (platform::ListenerId id : contentListeners_)
            listenedContent_->removeEventListener(id);
    listenedContent_ = nullptr;
    contentListeners_.clear();
    // A closed window leaves the stage and the input manager at once, not at the next
    // change of screen: nothing then holds it, and it ends with what it held. Its view
    // has hidden itself with its owner's leaving: what a modal opening disabled is
    // enabled here.
    deactivate();
    enableDisabled();
    removeLocker();
    auto core = GameCore::getInstance();
    if (auto renderer = core->getRenderManager()) renderer->removeView(view);
    // Placed again after a change of screen without being listed: taken off by hand.
    if (auto content = view->getContent(); content && content->parent())
        content->parent()->removeChild(content);
    if (auto input = core->getInputManager()) input->removeTarget(target);
    // Tells the next onAttach to register the view and the target again. On the first attachment
    // it is still false, so they are not added a second time.
    returnedToManagers_ = true;
    GameObject::onDetach();
}

// Also false without an owner, because a dynamic_cast of a null pointer gives null. show() and
// showModal() then return without doing anything.
bool WindowObject2::ownedByState() const {
    return dynamic_cast<GameState*>(owner()) != nullptr;
}

void WindowObject2::show() {
    if (isVisible() || !ownedByState()) return;
    // Emptied so that the hide() that ends a plain showing finds nothing to enable. An open modal
    // window never gets this far, since the visibility test above returns first and its list stays
    // whole.
    disabledComponents.clear();
    view->setVisible(true);
    view->setToFront();
    activate();
}

// Walks the tree depth first and records only what it switched off itself. With A active and B
// already inactive, only A is listed, so closing the window leaves B off. The alias "cursor", in
// any letter case, spares that one component; its own children are still visited, because the
// descent does not depend on the test.
void WindowObject2::disableSubtree(const ComponentOwner& owner) {
    // A copy: disabling runs hooks that may add or remove components.
    std::vector<std::pair<std::string, ComponentPtr>> children = owner.components();
    for (const auto& [alias, child] : children) {
        if (!child) continue;
        if (child->componentIsActive() && lowercase(child->alias()) != "cursor") {
            child->disable();
            disabledComponents.push_back(child);
        }
        if (auto* nested = dynamic_cast<const ComponentOwner*>(child.get()))
            disableSubtree(*nested);
    }
}

// Components that have ended since the opening are skipped here, but their expired entries stay in
// the list.
std::vector<std::shared_ptr<Component>> WindowObject2::getDisabledComponents() const {
    std::vector<std::shared_ptr<Component>> out;
    for (const auto& weak : disabledComponents) {
        if (auto component = weak.lock()) out.push_back(std::move(component));
    }
    return out;
}

// The order matters. The window belongs to the subtree being disabled, so activate() has to follow
// disableSubtree(). The locker goes up before the view is made visible, so that a blur picture,
// drawn partly from the window canvas, is taken while this window is still hidden.
void WindowObject2::showModal() {
    if (isVisible() || !ownedByState()) return;
    disabledComponents.clear();
    disableSubtree(*owner());
    putUpLocker();
    view->setVisible(true);
    view->setToFront();
    activate();
}

// Deactivation and the removal of the locker happen in every case. Under an owner that is not a
// GameState, the view keeps its visibility and the disabled list is left alone.
void WindowObject2::hide() {
    deactivate();
    if (isVisible() && ownedByState()) {
        view->setVisible(false);
        enableDisabled();
    }
    removeLocker();
}

void WindowObject2::enableDisabled() {
    // The list is moved to a local first, because enable() may run hooks that reach this window
    // again and change the member during the loop. The clear() is needed since a moved-from vector
    // has no guaranteed content.
    std::vector<std::weak_ptr<Component>> disabled = std::move(disabledComponents);
    disabledComponents.clear();
    for (const auto& weak : disabled) {
        if (auto component = weak.lock()) component->enable();
    }
}

// Closes the window however it was opened; only the opening differs from toggleModal().
void WindowObject2::toggle() {
    if (isVisible())
        hide();
    else
        show();
}

void WindowObject2::toggleModal() {
    if (isVisible())
        hide();
    else
        showModal();
}

platform::BitmapDataPtr WindowObject2::lockerPicture() const {
    switch (screenLockerType) {
    case SCREEN_LOCKER_DARK:
        // The top byte is the alpha: 0xBE is 190 of 255, so about three quarters of what lies
        // beneath is covered with black.
        return std::make_shared<platform::BitmapData>(950, 630, true, 0xBE000000);
    case SCREEN_LOCKER_LIGHT:
        return std::make_shared<platform::BitmapData>(950, 570, true, 0xBEFFFFFF);
    case SCREEN_LOCKER_BLUR: {
        // Starts as opaque white, so areas that neither canvas paints stay white. The picture is
        // taken once, at the opening, and does not follow later changes on the canvases.
        auto picture = std::make_shared<platform::BitmapData>(950, 570, true, 0xFFFFFFFF);
        auto renderer = GameCore::getInstance()->getRenderManager();
        if (renderer) {
            if (auto world = renderer->getWorldCanvas()) picture->draw(*world);
            if (auto windows = renderer->getWindowCanvas()) picture->draw(*windows);
        }
        // The filter reads from a copy, so that pixels already blurred are not used as input for
        // their neighbours.
        auto source = picture->clone();
        picture->applyFilter(*source, source->rect(), {0, 0}, platform::BlurFilter(5, 5, 3));
        return picture;
    }
    // Takes SCREEN_LOCKER_NONE and any unknown value: nothing is seen, yet the locker still
    // catches the pointer.
    default:
        return std::make_shared<platform::BitmapData>(950, 570, true, 0x00000000);
    }
}

void WindowObject2::putUpLocker() {
    // Keeps at most one locker per window. Without a window canvas the modal opening goes on with
    // none, and the state's components are disabled all the same.
    removeLocker();
    auto canvas = windowCanvas();
    if (!canvas) return;
    platform::BitmapDataPtr picture = lockerPicture();
    auto locker = std::make_shared<platform::Sprite>();
    // An invisible fill of the picture's size: pointer hits test drawn pixels, and the
    // picture alone would let the pointer through where it is fully transparent.
    locker->graphics().beginFill(0x000000, 0);
    locker->graphics().drawRect(0, 0, picture->width(), picture->height());
    locker->graphics().endFill();
    locker->addChild(std::make_shared<platform::Bitmap>(picture));
    locker->setBlendMode(platform::BlendMode::Layer);
    // Index 0 is the back of the window canvas, so the locker covers what is drawn below that
    // canvas and stays behind this window.
    canvas->addChildAt(locker, 0);
    stopPointerAt(*locker); // the listeners go with the locker
    screenLocker = locker;
}

void WindowObject2::removeLocker() {
    if (!screenLocker) return;
    auto canvas = windowCanvas();
    // The parent is compared first, because the window canvas may no longer be the one that
    // received the locker, and removeChild expects a child of its own. The reference is dropped
    // either way.
    if (canvas && screenLocker->parent() == canvas.get()) canvas->removeChild(screenLocker);
    screenLocker = nullptr;
}

// A layout that is not a container, such as a single bitmap, has no children to search and gives
// null, as an absent layout does.
platform::DisplayObjectPtr WindowObject2::findChild(const std::string& path) const {
    auto content = std::dynamic_pointer_cast<platform::Container>(getContent());
    return content ? content->getChildByPath(path) : nullptr;
}

// A path that finds nothing, or something other than a text field, is passed over silently, unlike
// in addButtonListener(), which raises an error.
void WindowObject2::setText(const std::string& path, const platform::Value& value) {
    if (auto field = std::dynamic_pointer_cast<platform::TextField>(findChild(path)))
        field->setText(value.asText());
}

void WindowObject2::addButtonListener(const std::string& path, ButtonCallback callback,
                                      const std::string& cursorState) {
    std::string state = cursorState.empty() ? "button" : cursorState;
    platform::DisplayObjectPtr button = findChild(path);
    if (!button) {
        platform::DisplayObjectPtr layout = getContent();
        throw platform::Error("[WindowObject2.addButtonListener] Elemento " + path +
                              " não encontrado em " +
                              (layout ? layout->name() : std::string("null")));
    }
    // The listeners are added once for each button object; later calls only replace the callback
    // and the cursor state. Registering f and then g under "ok" leaves one click listener, and a
    // tap calls g alone. The button stores these lambdas, so they hold the window and the button
    // weakly to avoid a cycle. The raw pointer serves only as a key and is not dereferenced.
    if (listenedButtons_.insert(button.get()).second) {
        std::weak_ptr<Component> weak = weak_from_this();
        std::weak_ptr<platform::DisplayObject> weakButton = button;
        auto window = [weak] { return std::static_pointer_cast<WindowObject2>(weak.lock()); };
        button->addEventListener(platform::EventType::CLICK,
                                 [window, weakButton](platform::Event&) {
                                     auto self = window();
                                     auto pressed = weakButton.lock();
                                     if (self && pressed) self->onButtonTap(pressed);
                                 });
        button->addEventListener(platform::EventType::ROLL_OVER,
                                 [window, raw = button.get()](platform::Event&) {
                                     auto self = window();
                                     if (!self) return;
                                     auto it = self->buttonStates.find(raw);
                                     if (it != self->buttonStates.end())
                                         self->sendCursorState(it->second);
                                 });
        button->addEventListener(platform::EventType::ROLL_OUT, [window](platform::Event&) {
            if (auto self = window()) self->sendCursorState("arrow");
        });
    }
    // The key has to match what pathOf() builds from the instance names at the tap, since
    // onButtonEvent() looks the callback up by that text.
    buttonListeners[path] = std::move(callback);
    buttonStates[button.get()] = state;
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(button)) {
        // With its children closed to the mouse, the clip itself is the target of a press on any
        // part inside it.
        clip->setMouseChildren(false);
        clip->setButtonMode(true);
        clip->setUseHandCursor(true);
    }
}

// Only the callback goes. The listeners and the cursor state stay, so the pointer still changes
// over the button, and a tap already scheduled finds no callback at the pulse. Adding the path
// again brings the button back without new listeners.
void WindowObject2::removeButtonListener(const std::string& path) {
    buttonListeners.erase(path);
}

// The event lives on the stack and goes straight to the owner, without waiting for a pulse. A
// window that has left its owner has nobody to tell.
void WindowObject2::sendCursorState(const std::string& state) {
    if (!owner()) return;
    CursorEvent event(state);
    owner()->dispatchEvent(event);
}

// Climbs from the button to the layout, leaving the layout's own name out, then joins the names in
// reverse. A button "ok" inside "panel" collects "ok", "panel" and gives "panel.ok". The layout
// itself gives an empty path.
std::string WindowObject2::pathOf(const platform::DisplayObject& button) const {
    const platform::DisplayObject* layout = getContent().get();
    std::vector<std::string> names;
    for (const platform::DisplayObject* o = &button; o && o != layout; o = o->parent())
        names.push_back(o->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += (path.empty() ? "" : ".") + *it;
    return path;
}

void WindowObject2::onButtonTap(const platform::DisplayObjectPtr& button) {
    auto input = GameCore::getInstance()->getInputManager();
    if (!input) return; // without an input manager no pulse would deliver it
    // The event carries the path as it is at the tap, and it holds the button until delivery.
    input->scheduleEvent(self(), std::make_shared<WindowButtonEvent2>(pathOf(*button), button));
}

void WindowObject2::onButtonEvent(WindowButtonEvent2& e) {
    auto it = buttonListeners.find(e.instanceName);
    // An empty callback is stored like any other and has to be tested, since calling an empty
    // std::function throws.
    if (it == buttonListeners.end() || !it->second) return;
    ButtonCallback callback = it->second; // the callback may remove or replace itself
    callback(e);
}

} // namespace engine
