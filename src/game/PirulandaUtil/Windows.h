// The club's one shared window: a message (or error message), a yes-or-no confirmation or
// the unlock window of a shoe won on the points ladder, with its sounds, a dark backdrop
// and a callback when the child answers. At most one is open, and no window ever closes
// another: a window asked for while one is open waits its turn, with its callback, and
// opens when the open one has been answered. Class-wide operations only.
//
// Windows also wait while a holder holds them back (the result window's star reveal keeps
// the unlock for after its last star and the count-up). A window whose screen ends waits
// on for the next screen: a message or an unlock still says what it had to say there, a
// confirmation (a question about the screen that ended) is dropped.
//
// Every opening goes to the trace as a `window` event {class, title, text}, when the
// window actually opens; its sound plays then too.
#pragma once

#include "engine/components/ComponentOwner.h"
#include "engine/managers/windowmanager2/WindowObject2.h"
#include "platform/dyn/Value.h"

#include <deque>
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
    // How many windows wait their turn.
    static size_t waiting() { return queue_.size(); }

    // Windows asked for from now on wait until the holder releases them or leaves the
    // screen (it is held weakly). One holder at a time: a new hold replaces the old one.
    static void hold(const engine::Component& holder);
    static void release(const engine::Component& holder);
    static bool held();

    // Lets the next window open when its turn has come: the open window's screen may have
    // ended (its window left the stage with it) or a holder may have left. Called after
    // every change of screen; the show and answer operations call it themselves.
    static void pump();

    // Makes the layout of the next waiting window, filled, and gives it to the renderer to
    // rasterise over the coming frames, so that the frame it opens in only shows it. A
    // holder calls it while it holds the windows back; nothing happens when none waits or
    // the next one is made already.
    static void makeAhead();

    // Brings the open window back over its canvas (a window shown after it, such as a
    // result window, would otherwise cover it).
    static void raise();

    // Removes the open window from its owner without calling its callback and forgets the
    // waiting ones and the hold (the end of a run: no window outlives its owner).
    static void close();

private:
    enum class Kind { Message, Confirm, Unlock };
    struct Request {
        Kind kind = Kind::Message;
        std::weak_ptr<engine::Component> owner;
        std::string text, title;
        bool error = false;
        platform::Value achievement;
        platform::Value args;
        Callback callback;
        ConfirmCallback confirmCallback;
        platform::DisplayObjectPtr layout; // made ahead (makeAhead), else made as it opens
    };

    static void request(engine::ComponentOwner* owner, Request r);
    static bool open(Request& r);
    static engine::ComponentOwner* ownerFor(const Request& r);
    static bool stands();
    static const char* classOf(const Request& r);
    // The window's layout with what it says (and, for an unlock, its shoe) over the
    // backdrop.
    static platform::DisplayObjectPtr layoutFor(const Request& r);
    static void present(engine::ComponentOwner* owner, const char* className,
                        const std::string& title, const std::string& text);
    static void answerOk();
    static void answerConfirm(bool yes);
    static void removeWindow();
    // Runs an answer's callback: a window it asks for opens before those already waiting.
    static void callBack(const std::function<void()>& call);

    static engine::WindowObject2Ptr window_;
    static Callback retFunc_;
    static ConfirmCallback confirmFunc_;
    static platform::Value args_;
    static std::deque<Request> queue_;
    static std::weak_ptr<const engine::Component> holder_;
    static bool pumping_;
    // What the open window says: its class, title and text.
    static std::string openKind_, openTitle_, openText_;
};

} // namespace game
