// The host of the browser build: the page's canvas, filling the window at the screen's
// pixel density, frames from the browser's frame callback (a tick every 1000/30 ms of the
// real clock, so the game plays at 30 frames a second on any display), the mouse and touch
// (the newest touch is the pointer), keys (Escape and the browser's back as the device
// back key), typed text while a field waits (through a hidden text field of the page, so
// that a tablet shows its on-screen keyboard), the page's visibility as background and
// foreground, and the cursor.
//
// The page calls in through the exported functions of WebHost.cpp; run() hands the frame
// loop to the browser and returns at once.
#pragma once

#include "platform/host/Host.h"

#include <memory>

namespace platform {

class Renderer;
class RealClock;

class WebHost : public Host {
public:
    WebHost();
    ~WebHost() override;

    BitmapDataPtr screenshot() override;
    void setPointerVisible(bool visible) override;
    void setTextInputActive(bool active) override;
    void setTextInputSecret(bool secret) override;
    void logSummary() override;

    // Starts the frame loop of the browser; the host must live until the page goes.
    void start();

    // What the page reports, in CSS pixels of the canvas.
    void resize(double cssWidth, double cssHeight, double pixelRatio);
    void pointer(int kind, double cssX, double cssY);
    // One browser frame: a tick when one is due.
    void animationFrame(double nowMs);

    const Matrix& view() const { return view_; }

protected:
    void waitForFrame() override {}
    void present() override;

private:
    Point toStage(double cssX, double cssY) const;
    void updateCursor();

    std::unique_ptr<Renderer> renderer_;
    Matrix view_;
    double cssWidth_ = 1088, cssHeight_ = 680;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool uploadAll_ = true;
    double nextDueMs_ = 0;
    uint64_t frames_ = 0, presented_ = 0;
    int cursorShown_ = -1;
    CursorShape cursorShape_ = CursorShape::Arrow;
    bool cursorSet_ = false;
    bool endReported_ = false;
};

} // namespace platform
