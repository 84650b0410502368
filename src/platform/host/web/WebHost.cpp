// The canvas host. The page's script (web/pirulanda.js) sizes the canvas, forwards input
// and calls animationFrame from requestAnimationFrame; frames go to the canvas through
// putImageData, only the rectangles that changed.
#include "platform/host/web/WebHost.h"

#include "platform/automation/Log.h"
#include "platform/display/DisplayEvents.h"
#include "platform/render/Renderer.h"
#include "platform/time/RealClock.h"

#include <cairo.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

// clang-format off
EM_JS(void, pirulanda_canvas_size, (int width, int height), {
    Module.pirulandaPage.canvasSize(width, height);
});
// The array handed to the page is a view into the module's memory, not a copy. It covers width *
// height * 4 bytes, so the rows must be packed with no padding, and present() reuses the same
// buffer for its next rectangle.
EM_JS(void, pirulanda_canvas_put, (const uint8_t* rgba, int x, int y, int width, int height), {
    Module.pirulandaPage.put(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height);
});
EM_JS(void, pirulanda_canvas_cursor, (const char* cursor), {
    Module.pirulandaPage.cursor(UTF8ToString(cursor));
});
EM_JS(void, pirulanda_start_frames, (), {
    Module.pirulandaPage.startFrames();
});
EM_JS(void, pirulanda_page_ended, (int code), {
    Module.pirulandaPage.ended(code);
});
EM_JS(void, pirulanda_page_text_input, (int active), {
    Module.pirulandaPage.textInput(active !== 0);
});
EM_JS(void, pirulanda_page_text_secret, (int secret), {
    Module.pirulandaPage.textSecret(secret !== 0);
});
// clang-format on

namespace {
// The host that the exported functions below talk to. The constructor sets it and the destructor
// clears it; while it is null, calls from the page do nothing.
platform::WebHost* running = nullptr;
}

extern "C" {
// The page's reports: 0 press, 1 move, 2 release, 3 cancel.
EMSCRIPTEN_KEEPALIVE void pirulanda_pointer(int kind, double x, double y) {
    if (running) running->pointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void pirulanda_key(int down, uint32_t code, uint32_t character) {
    if (!running) return;
    if (down) {
        running->keyDown(code, character);
    } else {
        running->keyUp(code, character);
    }
}
// Text typed into the page while a field waits, as UTF-8.
EMSCRIPTEN_KEEPALIVE void pirulanda_text(const char* text) {
    if (running && running->textInputActive()) running->textInput(text);
}
EMSCRIPTEN_KEEPALIVE void pirulanda_resize(double width, double height, double ratio) {
    if (running) running->resize(width, height, ratio);
}
EMSCRIPTEN_KEEPALIVE void pirulanda_active(int active) {
    if (running) running->setActive(active != 0);
}
EMSCRIPTEN_KEEPALIVE void pirulanda_animation_frame(double nowMs) {
    if (running) running->animationFrame(nowMs);
}
}

namespace platform {

// A host made while another still lives takes over the page's calls.
WebHost::WebHost() : Host(std::make_unique<RealClock>(), 1088, 680) {
    running = this;
}

WebHost::~WebHost() {
    // Only the current host clears the pointer, so destroying an older one does not cut the page
    // off from a newer one.
    if (running == this) running = nullptr;
}

void WebHost::start() {
    pirulanda_start_frames();
}

void WebHost::resize(double cssWidth, double cssHeight, double pixelRatio) {
    // At least one CSS pixel each way, because toStage divides by these sizes and a collapsed
    // canvas may report zero.
    cssWidth_ = std::max(1.0, cssWidth);
    cssHeight_ = std::max(1.0, cssHeight);
    double ratio = std::clamp(pixelRatio, 0.25, 4.0);
    // Rounded to whole pixels: 1088 CSS pixels at a ratio of 1.5 give 1632. The lower bound of 1
    // holds even for a tiny canvas at a small ratio.
    int pw = std::max(1, int(std::lround(cssWidth_ * ratio)));
    int ph = std::max(1, int(std::lround(cssHeight_ * ratio)));
    // The CSS size is already stored by now, so the pointer mapping follows even when the pixel
    // size stays the same: 1000 CSS pixels at ratio 2 and 2000 at ratio 1 both give 2000.
    if (pw == pixelWidth_ && ph == pixelHeight_ && renderer_) return;
    pixelWidth_ = pw;
    pixelHeight_ = ph;
    if (renderer_) {
        renderer_->resize(pw, ph);
    } else {
        renderer_ = std::make_unique<Renderer>(pw, ph);
    }
    pirulanda_canvas_size(pw, ph);
    view_ = fitToWindow(stage().stageWidth(), stage().stageHeight(), pw, ph);
    // The whole canvas has to be sent after a new size, whatever rectangles the renderer reports
    // as changed.
    uploadAll_ = true;
}

Point WebHost::toStage(double cssX, double cssY) const {
    // Two steps: CSS pixels to canvas pixels, then back through the view to the stage. With 1088
    // CSS pixels over 1632 canvas pixels, x 544 becomes 816 before the view is inverted.
    Point pixel{cssX * pixelWidth_ / cssWidth_, cssY * pixelHeight_ / cssHeight_};
    return view_.inverted().apply(pixel);
}

void WebHost::pointer(int kind, double cssX, double cssY) {
    Point p = toStage(cssX, cssY);
    switch (kind) {
    case 0:
        pointerDown(p);
        break;
    case 1:
        pointerMove(p);
        break;
    case 2:
        pointerUp(p);
        break;
    default:
        pointerCancel();
        break;
    }
}

void WebHost::animationFrame(double nowMs) {
    // Browser frames may go on arriving after the quit. They run no more ticks, and endReported_
    // makes the page hear of the end just once.
    if (quitRequested()) {
        // A page cannot close itself: the page shows that the club ended and offers it again.
        if (!endReported_) {
            endReported_ = true;
            debugLog("O clube terminou: a página oferece jogar de novo.");
            pirulanda_page_ended(exitCode());
        }
        return;
    }
    const double period = 1000.0 / FRAMES_PER_SECOND;
    // A browser frame a little early still takes the tick: displays of 60 Hz give one
    // tick every second frame, not a stutter between one and three.
    if (nextDueMs_ != 0 && nowMs + 4 < nextDueMs_) return;
    // Zero means that no tick has been scheduled yet. A tick late by less than a period keeps the
    // old schedule, so lateness does not add up: due at 1033.3 and run at 1050, the next is due at
    // 1066.7, not at 1083.3.
    if (nextDueMs_ == 0 || nowMs > nextDueMs_ + period) {
        nextDueMs_ = nowMs + period; // behind (a hidden tab): start the schedule afresh
    } else {
        nextDueMs_ += period;
    }
    ++frames_;
    frame();
}

void WebHost::present() {
    // A frame can come before the page has reported a size; the stored CSS size at ratio 1 then
    // serves until it does.
    if (!renderer_) resize(cssWidth_, cssHeight_, 1);
    const RenderStats& stats = renderer_->render(stage(), view_);
    if (uploadAll_ || stats.dirtyRects > 0) {
        cairo_surface_t* surface = renderer_->surface();
        // Cairo may hold drawing back, so it must be flushed before the pixels are read directly.
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        std::vector<Rect> rects;
        if (uploadAll_) {
            rects.push_back({0, 0, double(w), double(h)});
        } else {
            rects = stats.rects;
        }
        std::vector<uint8_t> rgba;
        for (const Rect& r : rects) {
            // Rounded outwards to whole pixels and cut to the surface, so that partly covered
            // edges are sent too: 10.4 to 20.2 becomes columns 10 to 20, with x1 at 21.
            int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
            int x1 = std::min(w, int(std::ceil(r.right()))),
                y1 = std::min(h, int(std::ceil(r.bottom())));
            if (x1 <= x0 || y1 <= y0) continue;
            // Packed to the rectangle's own width, as pirulanda_canvas_put expects; the vector
            // keeps its memory from one rectangle to the next.
            rgba.resize(size_t(x1 - x0) * size_t(y1 - y0) * 4);
            uint8_t* out = rgba.data();
            // The frame is opaque: ARGB words to the canvas's RGBA bytes.
            for (int y = y0; y < y1; ++y) {
                // The stride counts bytes and may be more than w * 4, so the row is found in bytes
                // before it is read as words.
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(pixels + size_t(y) * size_t(stride));
                for (int x = x0; x < x1; ++x, out += 4) {
                    // 0xFF336699 goes out as the bytes 33 66 99 FF.
                    uint32_t p = row[x];
                    out[0] = uint8_t(p >> 16);
                    out[1] = uint8_t(p >> 8);
                    out[2] = uint8_t(p);
                    out[3] = 255;
                }
            }
            pirulanda_canvas_put(rgba.data(), x0, y0, x1 - x0, y1 - y0);
        }
        uploadAll_ = false;
        ++presented_;
    }
    // Runs even when no pixels were sent, because the stage can ask for another cursor without a
    // change in the picture.
    updateCursor();
}

void WebHost::setTextInputActive(bool active) {
    Host::setTextInputActive(active);
    // The page focuses its text field (which raises the on-screen keyboard of a tablet)
    // or lets it go.
    pirulanda_page_text_input(active ? 1 : 0);
}

void WebHost::setTextInputSecret(bool secret) {
    Host::setTextInputSecret(secret);
    pirulanda_page_text_secret(secret ? 1 : 0);
}

void WebHost::setPointerVisible(bool visible) {
    Host::setPointerVisible(visible);
    updateCursor();
}

void WebHost::updateCursor() {
    int shown = pointerVisible() ? 1 : 0;
    CursorShape shape = stage().requestedCursor();
    // Called on each presented frame, so it returns early unless something differs from what the
    // page was last told.
    if (shown == cursorShown_ && cursorSet_ && shape == cursorShape_) return;
    // The first call logs only a hidden pointer, since a visible one is the ordinary start.
    if (shown != cursorShown_ && (cursorShown_ != -1 || !shown))
        debugLog(shown ? "Ponteiro do sistema visível." : "Ponteiro do sistema oculto.");
    cursorShown_ = shown;
    cursorShape_ = shape;
    cursorSet_ = true;
    // Hiding wins over the shape.
    pirulanda_canvas_cursor(!shown ? "none" : shape == CursorShape::Hand ? "pointer" : "default");
}

BitmapDataPtr WebHost::screenshot() {
    if (!renderer_) resize(cssWidth_, cssHeight_, 1);
    renderer_->render(stage(), view_);
    // This render stands between two presents and may use up the changes the next one would have
    // reported, so the next present sends the whole frame.
    uploadAll_ = true;
    return renderer_->snapshot();
}

void WebHost::logSummary() {
    debugLog("página: " + std::to_string(frames_) + " quadros, " + std::to_string(presented_) +
             " enviados à tela");
}

} // namespace platform
