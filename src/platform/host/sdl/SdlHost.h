// The host in a window (SDL2): a resizable window whose whole area shows the stage fitted
// with its aspect ratio kept and centred (HiDPI aware), 30 frames a second paced against
// the real clock, the mouse and the newest touch as the one pointer, Escape and the
// Android back key as the device back key, the menu key, F11 for full screen, focus lost
// or minimised as background, and the system pointer's visibility and shape.
#pragma once

#include "platform/host/Host.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class Renderer;
class RealClock;

struct SdlHostOptions {
    int windowWidth = 1088;
    int windowHeight = 680;
    bool fullscreen = false;
    std::string title = "Pirulanda";
};

// Frame intervals (tick start to tick start) since the window opened.
struct FramePacing {
    uint64_t intervals = 0;
    double meanMs = 0;
    double deviationMs = 0; // standard deviation
    double minMs = 0;
    double maxMs = 0;
    int lateFrames = 0; // frames that started more than a frame late (schedule reset)
};

class SdlHost : public Host {
public:
    // Throws IOError with SDL's message when the window cannot be made.
    explicit SdlHost(const SdlHostOptions& options = {});
    ~SdlHost() override;

    // The frame as the window shows it, at the window's pixel size.
    BitmapDataPtr screenshot() override;
    // What the window shows, read back from the window's own picture (the frame as it was
    // uploaded to it), at the window's pixel size. For tests of the upload.
    BitmapDataPtr windowPixels();
    void setPointerVisible(bool visible) override;
    void logSummary() override;

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    FramePacing pacing() const;
    // Starts the pacing figures afresh (after the window's first frames, for example).
    void resetPacing();
    // Stage to window pixels, as the last frame was drawn.
    const Matrix& view() const { return view_; }

protected:
    void waitForFrame() override;
    void present() override;

private:
    struct SdlDeleter {
        void operator()(SDL_Window* w) const;
        void operator()(SDL_Renderer* r) const;
        void operator()(SDL_Texture* t) const;
        void operator()(SDL_Cursor* c) const;
    };
    template <class T> using SdlPtr = std::unique_ptr<T, SdlDeleter>;

    void handle(const SDL_Event& event);
    void handleKey(const SDL_Event& event, bool down);
    Point toStage(double windowX, double windowY) const; // window coordinates
    Point touchToStage(double normX, double normY) const;
    void updateSize();
    void updateCursor();
    void recordInterval(uint64_t nowUs);

    RealClock* clock_; // owned by the Time
    bool sdlStarted_ = false;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> sdlRenderer_;
    SdlPtr<SDL_Texture> texture_;
    SdlPtr<SDL_Cursor> arrow_, hand_;
    std::unique_ptr<Renderer> renderer_;
    int pixelWidth_ = 0, pixelHeight_ = 0;   // drawable size
    int windowWidth_ = 0, windowHeight_ = 0; // window size in window coordinates
    Matrix view_;
    bool fullscreen_ = false;
    bool uploadAll_ = true;
    bool rendered_ = false;
    int64_t primaryFinger_ = -1;
    bool minimised_ = false;
    int cursorShown_ = -1; // what the window shows now: -1 unknown
    CursorShape cursorShape_ = CursorShape::Arrow;
    bool cursorSet_ = false;

    // Pacing: due time of the next tick and the interval statistics (Welford).
    uint64_t nextDueUs_ = 0;
    uint64_t lastTickUs_ = 0;
    uint64_t intervals_ = 0;
    double mean_ = 0, m2_ = 0, min_ = 0, max_ = 0;
    int late_ = 0;
};

} // namespace platform
