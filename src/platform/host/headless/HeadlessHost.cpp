// The host of tests, benchmarks and scripted play.
#include "platform/host/headless/HeadlessHost.h"

#include "platform/render/Renderer.h"

namespace platform {

HeadlessHost::HeadlessHost(int stageWidth, int stageHeight)
    : Host(std::make_unique<VirtualClock>(), stageWidth, stageHeight),
      clock_(static_cast<VirtualClock*>(&time().clock())) {}

HeadlessHost::~HeadlessHost() = default;

BitmapDataPtr HeadlessHost::screenshot() {
    Stage& s = stage();
    if (!renderer_ || renderer_->pixelWidth() != s.stageWidth() ||
        renderer_->pixelHeight() != s.stageHeight()) {
        renderer_ = std::make_unique<Renderer>(s.stageWidth(), s.stageHeight());
    }
    // From scratch, so that a screenshot never depends on what earlier ones cached.
    renderer_->renderFull(s, Matrix{});
    return renderer_->snapshot();
}

} // namespace platform
