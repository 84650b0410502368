// The host: what runs the program on a machine. It owns the stage, the clock and the
// timers, and runs the frame loop on the frame thread. Each tick, in order: the due
// timers; the tick hooks in the order they were added (main adds the HTTP poll, the
// sound update and then the tweens); the stage's frame (clips, "enterFrame"); then the
// back end shows the frame. Around every tick step, timer, hook and input report the host
// catches what the program raises (std::exception), writes it to the debug log and the
// trace as "error", and goes on.
//
// Back ends: sdl/SdlHost (a window, real clock, 30 fps pacing) and headless/HeadlessHost
// (no window, virtual clock, as fast as the machine allows). One host exists at a time;
// it installs its Time (see time/Time.h) and itself (Host::installed) for its lifetime.
#pragma once

#include "platform/display/Stage.h"
#include "platform/render/BitmapData.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Host {
public:
    using TickHook = std::function<void(uint32_t nowMs)>;
    static constexpr double FRAMES_PER_SECOND = 30;

    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Stage& stage() { return *stage_; }
    const StagePtr& stagePtr() const { return stage_; }
    Time& time() { return time_; }
    uint64_t nowMs() const { return time_.nowMs(); }

    // Runs every tick after the timers, in the order added, with the tick's time. Answers
    // the hook's id for removeTickHook.
    size_t addTickHook(TickHook hook);
    // Removes the hook (not from within a tick); an unknown id is ignored.
    void removeTickHook(size_t id);

    // One frame: waits for its time (the window host paces to 30 a second and gathers
    // the window's reports meanwhile; the headless host advances its clock by 1000/30 ms),
    // then runs the tick and shows the result. Does nothing once quit was asked for.
    void frame();
    // Runs frames until quit is asked for; answers the exit code.
    int run();

    // Asks the loop to end with the code; the first request wins.
    void quit(int code);
    bool quitRequested() const { return quitRequested_; }
    // The frame that what runs now belongs to: the tick's own while it runs, else the
    // coming one (a press or a call between frames is answered in the next tick).
    uint64_t currentFrame() const { return ticking_ ? time_.frame() : time_.frame() + 1; }
    int exitCode() const { return exitCode_; }

    // Reports to the stage, in stage coordinates (what the window back end and the
    // script runner call). Errors raised by listeners are caught and logged.
    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerMove(Point p);
    void pointerCancel(); // the press under way ends without a release
    // The device back key (Keyboard::BACK) ends the program with 0 unless a listener
    // prevents its default. Answers whether a listener prevented it.
    bool keyDown(uint32_t keyCode, uint32_t charCode = 0);
    void keyUp(uint32_t keyCode, uint32_t charCode = 0);
    // Text typed, as UTF-8 (the window's text input, a script's `type`).
    void textInput(const std::string& text);
    // While a text field waits for typing: the window takes text input and shows the
    // on-screen keyboard where the platform has one. The headless host only remembers it.
    virtual void setTextInputActive(bool active) { textInputActive_ = active; }
    bool textInputActive() const { return textInputActive_; }
    // Whether the waiting field takes a secret (a password): an on-screen keyboard then
    // types it as one (no suggestions, nothing learnt from it). Only the browser's host
    // has such a keyboard to tell; the others only remember it.
    virtual void setTextInputSecret(bool secret) { textInputSecret_ = secret; }
    bool textInputSecret() const { return textInputSecret_; }
    // Background (false) and foreground (true); reported to the stage only on a change.
    void setActive(bool active);

    // The system pointer: shown or hidden as the program asks; the shape follows
    // Stage::requestedCursor. The headless host only remembers it.
    virtual void setPointerVisible(bool visible) { pointerVisible_ = visible; }
    bool pointerVisible() const { return pointerVisible_; }

    // A picture of what the window shows (headless: the stage at its design size).
    virtual BitmapDataPtr screenshot() = 0;
    // Writes the back end's figures (frame pacing) to the debug log at the end of a run.
    virtual void logSummary() {}
    // True for the host without a window, whose clock runs as fast as the machine allows
    // and whose run ends when its script does (or when the program asks).
    virtual bool isHeadless() const { return false; }

    // Runs fn, catching what it raises: the message goes to the log and the trace.
    template <class F> void guard(const char* where, F&& fn) noexcept {
        try {
            fn();
        } catch (const std::exception& e) {
            reportError(where, e.what());
        } catch (...) {
            reportError(where, "unknown error");
        }
    }
    static void reportError(const char* where, const char* message) noexcept;

    // The running host (none when there is none).
    static Host* installed();

protected:
    Host(std::unique_ptr<Clock> clock, int stageWidth, int stageHeight);
    // Waits until the next tick is due (and gathers reports meanwhile).
    virtual void waitForFrame() = 0;
    // Shows the frame that the tick made.
    virtual void present() = 0;

private:
    void tick();

    Time time_;
    StagePtr stage_;
    std::vector<std::pair<size_t, TickHook>> hooks_;
    size_t nextHook_ = 1;
    bool quitRequested_ = false;
    bool ticking_ = false;
    int exitCode_ = 0;
    bool pointerVisible_ = true;
    bool textInputActive_ = false;
    bool textInputSecret_ = false;
    // What the last key-down did at the stage (see keyDown).
    bool keySeen_ = false;
    bool keyPrevented_ = false;
};

// The transform that fits a stage of the given design size into a target of the given
// pixels: uniform scale, aspect ratio kept, centred (the bands show what lies beyond).
Matrix fitToWindow(int stageWidth, int stageHeight, int pixelWidth, int pixelHeight);

} // namespace platform
