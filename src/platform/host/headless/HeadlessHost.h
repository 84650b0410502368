// The host without a window or a sound device: a virtual clock that advances 1000/30 ms
// per frame, frames as fast as the machine allows, input only from scripts and tests.
// Nothing is drawn except when a screenshot is asked for.
#pragma once

#include "platform/host/Host.h"
#include "platform/time/VirtualClock.h"

#include <memory>

namespace platform {

class Renderer;

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(int stageWidth = 1088, int stageHeight = 680);
    ~HeadlessHost() override;

    VirtualClock& clock() { return *clock_; }
    // The stage drawn afresh at its design size.
    BitmapDataPtr screenshot() override;
    bool isHeadless() const override { return true; }

protected:
    void waitForFrame() override { clock_->advanceFrames(1, unsigned(FRAMES_PER_SECOND)); }
    void present() override {}

private:
    VirtualClock* clock_; // owned by the Time
    std::unique_ptr<Renderer> renderer_;
};

} // namespace platform
