// The frame loop and the boundary where the program's errors are caught.
#include "platform/host/Host.h"

#include "platform/automation/Log.h"
#include "platform/display/DisplayEvents.h"

#include <algorithm>
#include <climits>
#include <string>

namespace platform {

namespace {
Host* installedHost = nullptr;
}

Host::Host(std::unique_ptr<Clock> clock, int stageWidth, int stageHeight)
    : time_(std::move(clock)), stage_(std::make_shared<Stage>(stageWidth, stageHeight)) {
    Time::install(&time_);
    installedHost = this;
    // Last of all key-down listeners on the stage: records whether anyone prevented the
    // default, which decides whether the back key ends the program. A listener that
    // stopped the event before it reached the stage handled it too.
    stage_->addEventListener(
        EventType::KEY_DOWN,
        [this](Event& e) {
            keySeen_ = true;
            keyPrevented_ = e.isDefaultPrevented();
        },
        false, INT_MIN);
}

Host::~Host() {
    if (installedHost == this) installedHost = nullptr;
    if (Time::installed() == &time_) Time::install(nullptr);
}

Host* Host::installed() {
    return installedHost;
}

size_t Host::addTickHook(TickHook hook) {
    hooks_.emplace_back(nextHook_, std::move(hook));
    return nextHook_++;
}

void Host::removeTickHook(size_t id) {
    std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}

void Host::frame() {
    if (quitRequested_) return;
    guard("window", [&] { waitForFrame(); });
    if (quitRequested_) return;
    tick();
    guard("render", [&] { present(); });
}

int Host::run() {
    while (!quitRequested_)
        frame();
    return exitCode_;
}

void Host::quit(int code) {
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = code;
}

void Host::tick() {
    time_.countFrame();
    ticking_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{ticking_};
    uint64_t now = time_.nowMs();
    time_.timers().runDue(now, [this](const Timers::Callback& fn) { guard("timer", fn); });
    // By index: a hook may add hooks; they run from this tick on.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        TickHook hook = hooks_[i].second;
        guard("tick", [&] { hook(uint32_t(now)); });
    }
    guard("frame", [&] { stage_->advanceFrame(); });
}

void Host::pointerDown(Point p) {
    guard("pointer", [&] { stage_->pointerDown(p.x, p.y); });
}

void Host::pointerUp(Point p) {
    guard("pointer", [&] { stage_->pointerUp(p.x, p.y); });
}

void Host::pointerCancel() {
    guard("pointer", [&] { stage_->cancelPress(); });
}

void Host::pointerMove(Point p) {
    guard("pointer", [&] { stage_->pointerMove(p.x, p.y); });
}

bool Host::keyDown(uint32_t keyCode, uint32_t charCode) {
    keySeen_ = keyPrevented_ = false;
    guard("key", [&] { stage_->keyDown(keyCode, charCode); });
    bool prevented = !keySeen_ || keyPrevented_;
    if (keyCode == Keyboard::BACK && !prevented) {
        debugLog("back key: the program ends");
        quit(0);
    }
    return prevented;
}

void Host::keyUp(uint32_t keyCode, uint32_t charCode) {
    guard("key", [&] { stage_->keyUp(keyCode, charCode); });
}

void Host::textInput(const std::string& text) {
    if (text.empty()) return;
    guard("text", [&] { stage_->textInput(text); });
}

void Host::setActive(bool active) {
    if (stage_->isActiveApp() == active) return;
    // A finger held down when the program leaves is let go: nothing stays dragged, held
    // or pouring while nobody looks.
    if (!active) guard("pointer", [&] { stage_->letGo(); });
    guard("activate", [&] { stage_->setActive(active); });
}

void Host::reportError(const char* where, const char* message) noexcept {
    try {
        logError(message, where);
    } catch (...) {
        // Nothing sensible is left to do when even the log fails.
    }
}

Matrix fitToWindow(int stageWidth, int stageHeight, int pixelWidth, int pixelHeight) {
    if (stageWidth <= 0 || stageHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return {};
    double scale = std::min(double(pixelWidth) / stageWidth, double(pixelHeight) / stageHeight);
    double tx = (pixelWidth - stageWidth * scale) / 2;
    double ty = (pixelHeight - stageHeight * scale) / 2;
    return {scale, 0, 0, scale, tx, ty};
}

} // namespace platform
