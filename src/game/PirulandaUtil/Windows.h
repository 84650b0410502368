// The club's one shared window: a message (or error message), a yes-or-no confirmation or
// the unlock window of a shoe won on the points ladder, with its sounds, a dark backdrop
// and a callback when the child answers. At most one is open: opening another removes the
// open one without calling its callback. Class-wide operations only.
//
// Every opening goes to the trace as a `window` event {class, title, text}.
#pragma once

#include "engine/components/ComponentOwner.h"
#include "engine/managers/windowmanager2/WindowObject2.h"
#include "platform/dyn/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Windows {
public:
    // The answer of a message or an unlock window.
    using Callback = std::function<void()>;
    // The answer of a confirmation: true for yes, false for no, and the list of the extra
    // arguments given to showConfirm (none when there were none).
    using ConfirmCallback = std::function<void(bool answer, const platform::Value& args)>;

    static constexpr const char* DEFAULT_TITLE = "Geral";
    static constexpr const char* UNLOCK_MESSAGE = "Parabéns, você liberou um sapatinho novo!";
    // The backdrop that darkens the screen behind a shared window.
    static constexpr double BACKDROP_OPACITY = 0.8;

    // "WindowMessageError" with "EffectFail" when error, else "WindowMessage" with
    // "EffectConfirm"; added to the owner as a component and shown (not modal).
    static void showMessage(engine::ComponentOwner* owner, const std::string& text,
                            Callback callback = nullptr, bool error = false,
                            const std::string& title = DEFAULT_TITLE);
    // "WindowConfirm" with "EffectConfirm"; args are handed to the callback as one list.
    static void showConfirm(engine::ComponentOwner* owner, const std::string& text,
                            const std::string& title, ConfirmCallback callback = nullptr,
                            std::vector<platform::Value> args = {});
    // "WindowUnlock" showing the gift picture of the achievement's prize (its
    // `achievement_desc` + "_gift").
    static void showShoes(engine::ComponentOwner* owner, const platform::Value& achievement,
                          Callback callback = nullptr);

    // The shared window now open, or none.
    static const engine::WindowObject2Ptr& window() { return window_; }
    // Removes the open window from its owner without calling its callback (also for the
    // end of a run, so that no window outlives its owner).
    static void close();

private:
    static engine::WindowObject2Ptr open(engine::ComponentOwner* owner, const char* className,
                                         const char* sound);
    static void addBackdrop(engine::WindowObject2& window);
    static void present(engine::ComponentOwner* owner, const char* className,
                        const std::string& title, const std::string& text);
    static void answerOk();
    static void answerConfirm(bool yes);
    static void removeWindow();

    static engine::WindowObject2Ptr window_;
    static Callback retFunc_;
    static ConfirmCallback confirmFunc_;
    static platform::Value args_;
};

} // namespace game
