// The shared message, confirmation and unlock windows: see Windows.h.
#include "game/PirulandaUtil/Windows.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "game/PirulandaUtil/Assets.h"
#include "game/PirulandaUtil/ClubSounds.h"
#include "game/contracts/SoundContract.h"
#include "game/contracts/WindowsContract.h"
#include "platform/Errors.h"
#include "platform/automation/Trace.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

namespace game {

namespace shared = windows::shared;
using platform::Value;

engine::WindowObject2Ptr Windows::window_;
Windows::Callback Windows::retFunc_;
Windows::ConfirmCallback Windows::confirmFunc_;
Value Windows::args_;

void Windows::showMessage(engine::ComponentOwner* owner, const std::string& text, Callback callback,
                          bool error, const std::string& title) {
    const char* className = error ? shared::MESSAGE_ERROR : shared::MESSAGE;
    auto win = open(owner, className, error ? sounds::SOUND_FAIL : sounds::SOUND_CONFIRM);
    retFunc_ = std::move(callback);
    win->setText(shared::TITLE, title);
    addBackdrop(*win);
    win->setText(shared::TEXT, text);
    win->addButtonListener(shared::BUTTON_OK, [](engine::WindowButtonEvent2&) { answerOk(); });
    present(owner, className, title, text);
}

void Windows::showConfirm(engine::ComponentOwner* owner, const std::string& text,
                          const std::string& title, ConfirmCallback callback,
                          std::vector<Value> args) {
    auto win = open(owner, shared::CONFIRM, sounds::SOUND_CONFIRM);
    confirmFunc_ = std::move(callback);
    args_ = args.empty() ? Value() : Value::list(std::move(args));
    addBackdrop(*win);
    win->setText(shared::TEXT, text);
    win->setText(shared::TITLE, title);
    win->addButtonListener(shared::BUTTON_YES,
                           [](engine::WindowButtonEvent2&) { answerConfirm(true); });
    win->addButtonListener(shared::BUTTON_NO,
                           [](engine::WindowButtonEvent2&) { answerConfirm(false); });
    present(owner, shared::CONFIRM, title, text);
}

void Windows::showShoes(engine::ComponentOwner* owner, const Value& achievement,
                        Callback callback) {
    auto win = open(owner, shared::UNLOCK, sounds::SOUND_CONFIRM);
    retFunc_ = std::move(callback);

    std::string gift = achievement["achievement_desc"].asText() + shared::GIFT_SUFFIX;
    auto area =
        std::dynamic_pointer_cast<platform::Container>(win->findChild(shared::UNLOCK_SHOE_AREA));
    if (!area)
        throw platform::Error(std::string("[Windows.showShoes] ") + shared::UNLOCK_SHOE_AREA +
                              " não encontrado em " + shared::UNLOCK);
    area->addChild(engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(gift));

    win->setText(shared::UNLOCK_TEXT, UNLOCK_MESSAGE);
    addBackdrop(*win);
    win->addButtonListener(shared::BUTTON_OK, [](engine::WindowButtonEvent2&) { answerOk(); });
    present(owner, shared::UNLOCK, "", UNLOCK_MESSAGE);
}

void Windows::close() {
    removeWindow();
    retFunc_ = nullptr;
    confirmFunc_ = nullptr;
    args_ = Value();
}

engine::WindowObject2Ptr Windows::open(engine::ComponentOwner* owner, const char* className,
                                       const char* sound) {
    if (!owner) throw platform::ArgumentError(std::string("[Windows] ") + className + " sem dono");
    close();
    ClubSounds::playSoundEffect(sound);
    // The callbacks are stored by the callers once the window exists.
    window_ = std::make_shared<engine::WindowObject2>(className, windows::LIBRARY);
    return window_;
}

void Windows::addBackdrop(engine::WindowObject2& win) {
    auto content = std::dynamic_pointer_cast<platform::Container>(win.getContent());
    if (!content) return;
    content->addChildAt(Assets::getStageSprite(0, BACKDROP_OPACITY), 0);
}

void Windows::present(engine::ComponentOwner* owner, const char* className,
                      const std::string& title, const std::string& text) {
    // Held here: the owner's table is not the only reference while the window opens.
    engine::WindowObject2Ptr win = window_;
    owner->addComponent(win);
    win->show();
    platform::Trace::emit("window",
                          Value::object({{"class", className}, {"title", title}, {"text", text}}));
}

void Windows::answerOk() {
    ClubSounds::playSoundEffect(sounds::SOUND_CONFIRM);
    if (window_) window_->removeButtonListener(shared::BUTTON_OK);
    removeWindow();
    // Taken out first: the callback may open the next shared window.
    Callback callback = std::move(retFunc_);
    retFunc_ = nullptr;
    args_ = Value();
    if (callback) callback();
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
    if (callback) callback(yes, args);
}

void Windows::removeWindow() {
    engine::WindowObject2Ptr win = std::move(window_);
    window_ = nullptr;
    if (win && win->getOwner()) win->getOwner()->removeComponent(win);
}

} // namespace game
