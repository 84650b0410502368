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
struct RenderStats;

// How frames reach the screen. The window's own surface takes our frame as it is, and
// only the changed rectangles go to the display; an SDL renderer streams them into a
// texture and presents the whole texture (cheap on a graphics card, a full copy on a
// software driver). Either way nothing is sent or presented for a frame without changes.
enum class PresentPath { Surface, Renderer };

struct SdlHostOptions {
    int windowWidth = 1088;
    int windowHeight = 680;
    bool fullscreen = false;
    std::string title = "Pirulanda";
    // The window surface when SDL gives one, else a renderer; PIRULANDA_PRESENT=renderer
    // or =surface in the environment chooses instead.
    PresentPath path = PresentPath::Surface;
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
    void setTextInputActive(bool active) override;
    void logSummary() override;

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    FramePacing pacing() const;
    // Starts the pacing figures afresh (after the window's first frames, for example).
    void resetPacing();
    // Stage to window pixels, as the last frame was drawn.
    const Matrix& view() const { return view_; }
    PresentPath presentPath() const { return path_; }
    // Frames sent to the window so far (frames without changes are not).
    uint64_t presentedFrames() const { return presented_; }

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
    void presentToSurface(const RenderStats& stats);
    void presentToRenderer(const RenderStats& stats);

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
    PresentPath path_ = PresentPath::Surface;
    uint64_t presented_ = 0;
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
