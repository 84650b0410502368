// The shared message, confirmation and unlock windows, one at a time in the order they were
// asked for: see Windows.h.
#include "game/PirulandaUtil/Windows.h"

#include "engine/components/TargetComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/SoundContract.h"
#include "game/contracts/WindowsContract.h"
#include "platform/Errors.h"
#include "platform/automation/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <algorithm>

namespace game {

namespace shared = windows::shared;
using platform::Value;

engine::WindowObject2Ptr Windows::window_;
Windows::Callback Windows::retFunc_;
Windows::ConfirmCallback Windows::confirmFunc_;
Value Windows::args_;
std::deque<Windows::Request> Windows::queue_;
std::weak_ptr<const engine::Component> Windows::holder_;
bool Windows::pumping_ = false;
std::string Windows::openKind_;
std::string Windows::openTitle_;
std::string Windows::openText_;

namespace {

// Whether a component belongs to the screens the core runs now: its chain of owners ends
// at the core's active state (the club's state manager). A screen that has been left is
// detached from the manager and no longer is.
bool inPlay(const engine::Component& component) {
    const engine::Component* top = &component;
    while (top->getOwner())
        top = top->getOwner();
    auto core = engine::GameCore::getInstance();
    return core->getActiveState().get() == top;
}

} // namespace

// ---- asking ----

void Windows::showMessage(engine::ComponentOwner* owner, const std::string& text, Callback callback,
                          bool error, const std::string& title) {
    Request r;
    r.kind = Kind::Message;
    r.text = text;
    r.title = title;
    r.error = error;
    r.callback = std::move(callback);
    request(owner, std::move(r));
}

void Windows::showConfirm(engine::ComponentOwner* owner, const std::string& text,
                          const std::string& title, ConfirmCallback callback,
                          std::vector<Value> args) {
    Request r;
    r.kind = Kind::Confirm;
    r.text = text;
    r.title = title;
    r.args = args.empty() ? Value() : Value::list(std::move(args));
    r.confirmCallback = std::move(callback);
    request(owner, std::move(r));
}

void Windows::showShoes(engine::ComponentOwner* owner, const Value& achievement,
                        Callback callback) {
    Request r;
    r.kind = Kind::Unlock;
    r.text = UNLOCK_MESSAGE;
    r.achievement = achievement;
    r.callback = std::move(callback);
    request(owner, std::move(r));
}

void Windows::request(engine::ComponentOwner* owner, Request r) {
    if (!owner) throw platform::ArgumentError("[Windows] janela sem dono");
    // A message already open or waiting, word for word and with nobody to call back, is
    // not said twice (one press whose two saves both fail tells it once).
    if (r.kind == Kind::Message && !r.callback) {
        auto same = [&](const Request& o) {
            return o.kind == r.kind && !o.callback && o.error == r.error && o.title == r.title &&
                   o.text == r.text;
        };
        if (std::any_of(queue_.begin(), queue_.end(), same)) return;
        if (window_ && !retFunc_ && openText_ == r.text && openTitle_ == r.title &&
            openKind_ == (r.error ? shared::MESSAGE_ERROR : shared::MESSAGE))
            return;
    }
    r.owner = owner->weak_from_this();
    queue_.push_back(std::move(r));
    pump();
}

// ---- turns ----

void Windows::hold(const engine::Component& holder) {
    holder_ = holder.weak_from_this();
}

void Windows::release(const engine::Component& holder) {
    if (holder_.lock().get() == &holder) holder_.reset();
    pump();
}

bool Windows::held() {
    auto holder = holder_.lock();
    return holder && inPlay(*holder);
}

bool Windows::stands() {
    if (!window_ || !window_->getOwner() || !inPlay(*window_)) return false;
    platform::DisplayObjectPtr content = window_->getContent();
    return content && content->stage();
}

void Windows::pump() {
    if (pumping_) return;
    pumping_ = true;
    struct Done {
        ~Done() { pumping_ = false; }
    } done;
    // A window that left the stage with its screen can no longer be answered.
    if (window_ && !stands()) {
        removeWindow();
        retFunc_ = nullptr;
        confirmFunc_ = nullptr;
        args_ = Value();
    }
    while (!window_ && !held() && !queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        open(next);
    }
}

engine::ComponentOwner* Windows::ownerFor(const Request& r) {
    auto owner = std::dynamic_pointer_cast<engine::ComponentOwner>(r.owner.lock());
    if (owner && inPlay(*owner)) return owner.get();
    if (r.kind == Kind::Confirm) return nullptr;
    // Over the screen the child is looking at now.
    auto main = std::dynamic_pointer_cast<engine::GameStateManager>(
        engine::GameCore::getInstance()->getActiveState());
    if (!main || !inPlay(*main)) return nullptr;
    if (main->activeState()) return main->activeState().get();
    return main.get();
}

const char* Windows::classOf(const Request& r) {
    switch (r.kind) {
    case Kind::Message:
        return r.error ? shared::MESSAGE_ERROR : shared::MESSAGE;
    case Kind::Confirm:
        return shared::CONFIRM;
    case Kind::Unlock:
        return shared::UNLOCK;
    }
    return shared::MESSAGE;
}

platform::DisplayObjectPtr Windows::layoutFor(const Request& r) {
    const char* className = classOf(r);
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets)
        throw platform::IllegalOperationError(std::string("[AssetManager.getAssetByClassName] A "
                                                          "classe '") +
                                              className +
                                              "' não foi encontrada em nenhuma biblioteca.");
    auto layout = std::dynamic_pointer_cast<platform::Container>(
        assets->getAssetByClassName(className, windows::LIBRARY));
    if (!layout) throw platform::Error(std::string("[Windows] ") + className + " sem conteúdo");
    auto setText = [&](const char* path, const std::string& text) {
        if (auto field =
                std::dynamic_pointer_cast<platform::TextField>(layout->getChildByPath(path)))
            field->setText(text);
    };
    switch (r.kind) {
    case Kind::Message:
    case Kind::Confirm:
        setText(shared::TITLE, r.title);
        setText(shared::TEXT, r.text);
        break;
    case Kind::Unlock: {
        std::string gift = r.achievement["achievement_desc"].asText() + shared::GIFT_SUFFIX;
        auto area = std::dynamic_pointer_cast<platform::Container>(
            layout->getChildByPath(shared::UNLOCK_SHOE_AREA));
        if (!area)
            throw platform::Error(std::string("[Windows.showShoes] ") + shared::UNLOCK_SHOE_AREA +
                                  " não encontrado em " + shared::UNLOCK);
        area->addChild(assets->getAssetByClassName(gift));
        setText(shared::UNLOCK_TEXT, r.text);
        break;
    }
    }
    // The backdrop that darkens the screen, under the card.
    layout->addChildAt(Assets::getStageSprite(0, BACKDROP_OPACITY), 0);
    return layout;
}

void Windows::makeAhead() {
    if (queue_.empty() || queue_.front().layout) return;
    Request& next = queue_.front();
    try {
        next.layout = layoutFor(next);
    } catch (const std::exception&) {
        return; // made, and reported, as it opens
    }
    if (auto stage = engine::GameCore::getInstance()->getStage()) stage->prepare(next.layout);
}

bool Windows::open(Request& r) {
    engine::ComponentOwner* owner = ownerFor(r);
    if (!owner) return false;
    const char* className = classOf(r);
    const char* sound = sounds::SOUND_CONFIRM;
    if (r.kind == Kind::Message && r.error) sound = sounds::SOUND_FAIL;

    platform::DisplayObjectPtr layout = r.layout ? std::move(r.layout) : layoutFor(r);
    ClubSounds::playSoundEffect(sound);
    auto win = std::make_shared<engine::WindowObject2>(layout);
    window_ = win;
    retFunc_ = std::move(r.callback);
    confirmFunc_ = std::move(r.confirmCallback);
    args_ = r.args;

    switch (r.kind) {
    case Kind::Message:
        win->addButtonListener(shared::BUTTON_OK, [](engine::WindowButtonEvent2&) { answerOk(); });
        present(owner, className, r.title, r.text);
        break;
    case Kind::Confirm:
        win->addButtonListener(shared::BUTTON_YES,
                               [](engine::WindowButtonEvent2&) { answerConfirm(true); });
        win->addButtonListener(shared::BUTTON_NO,
                               [](engine::WindowButtonEvent2&) { answerConfirm(false); });
        present(owner, className, r.title, r.text);
        break;
    case Kind::Unlock:
        win->addButtonListener(shared::BUTTON_OK, [](engine::WindowButtonEvent2&) { answerOk(); });
        present(owner, className, "", r.text);
        break;
    }
    return true;
}

// ---- the open window ----

void Windows::raise() {
    if (!window_) return;
    if (auto view =
            std::dynamic_pointer_cast<engine::ViewComponent>(window_->getComponentByAlias("view")))
        view->setToFront();
}

void Windows::close() {
    removeWindow();
    retFunc_ = nullptr;
    confirmFunc_ = nullptr;
    args_ = Value();
    queue_.clear();
    holder_.reset();
}

void Windows::present(engine::ComponentOwner* owner, const char* className,
                      const std::string& title, const std::string& text) {
    openKind_ = className;
    openTitle_ = title;
    openText_ = text;
    // Held here: the owner's table is not the only reference while the window opens.
    engine::WindowObject2Ptr win = window_;
    owner->addComponent(win);
    win->show();
    platform::Trace::emit("window",
                          Value::object({{"class", className}, {"title", title}, {"text", text}}));
    // The text is said as the window opens, and again at a press on its speaker.
    Voice::say(text);
    win->addButtonListener(windows::BUTTON_SPEAK,
                           [text](engine::WindowButtonEvent2&) { Voice::say(text); });
}

void Windows::answerOk() {
    ClubSounds::playSoundEffect(sounds::SOUND_CONFIRM);
    if (window_) window_->removeButtonListener(shared::BUTTON_OK);
    removeWindow();
    // Taken out first: the callback may open the next shared window.
    Callback callback = std::move(retFunc_);
    retFunc_ = nullptr;
    args_ = Value();
    callBack([&] {
        if (callback) callback();
    });
}

void Windows::answerConfirm(bool yes) {
    ClubSounds::playSoundEffect(sounds::SOUND_CONFIRM);
    if (window_) {
        window_->removeButtonListener(shared::BUTTON_YES);
        window_->removeButtonListener(shared::BUTTON_NO);
    }
    removeWindow();
    // The extra arguments are cleared before the call, so that a confirmation opened by
    // the callback keeps its own.
    ConfirmCallback callback = std::move(confirmFunc_);
    confirmFunc_ = nullptr;
    Value args = args_;
    args_ = Value();
    callBack([&] {
        if (callback) callback(yes, args);
    });
}

void Windows::callBack(const std::function<void()>& call) {
    // What the answer leads to (the tutorial's second message) comes before the windows
    // that were already waiting.
    std::deque<Request> waiting = std::move(queue_);
    queue_.clear();
    try {
        call();
    } catch (...) {
        for (Request& r : waiting)
            queue_.push_back(std::move(r));
        pump();
        throw;
    }
    for (Request& r : waiting)
        queue_.push_back(std::move(r));
    pump();
}

void Windows::removeWindow() {
    engine::WindowObject2Ptr win = std::move(window_);
    window_ = nullptr;
    if (!win || !win->getOwner()) return;
    // A closed window leaves the stage whole: its pointer target goes first (the input
    // manager lets go of a target only when the target itself is removed), then its view,
    // whose content leaves the window canvas as it detaches.
    if (win->getTarget()) win->removeComponent(win->getTarget());
    if (auto view = win->getComponentByAlias("view")) win->removeComponent(view);
    win->getOwner()->removeComponent(win);
}

} // namespace game
