// The window host over SDL2. The stage is drawn by our Cairo renderer into a surface of
// the window's pixel size, whose changed rectangles go to the window's surface (or into
// one SDL texture that is then presented); SDL is used only for the window, its reports,
// the cursor and the final copy to the screen.
#include "platform/host/sdl/SdlHost.h"

#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/display/DisplayEvents.h"
#include "platform/render/Renderer.h"
#include "platform/time/RealClock.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Turns the host's frame cycle into SDL calls on one window. For each frame waitForFrame sleeps to
// a schedule, measures the interval and hands queued events to handle, which converts positions
// with toStage and passes them to the base class; present then renders, uploads changed pixels and
// updates the cursor. updateSize ties these together: it makes the texture, the renderer and view_
// agree on one pixel size, so it must have run before anything draws or maps a position.
// uploadAll_ records that the texture can't be patched and needs the whole surface.
constexpr uint64_t US_PER_SECOND = 1'000'000;

// SDL_GetError holds the last failure, so call this straight after the call that failed, before
// another SDL call can replace the message.
[[noreturn]] void sdlFailure(const char* what) {
    throw IOError(std::string(what) + ": " + SDL_GetError());
}

// Our key codes for the keys the program names; others keep their SDL code.
uint32_t keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Keyboard::BACK;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return Keyboard::MENU;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Keyboard::ENTER;
    case SDLK_BACKSPACE:
        return Keyboard::BACKSPACE;
    case SDLK_SPACE:
        return Keyboard::SPACE;
    case SDLK_LEFT:
        return Keyboard::LEFT;
    case SDLK_UP:
        return Keyboard::UP;
    case SDLK_RIGHT:
        return Keyboard::RIGHT;
    case SDLK_DOWN:
        return Keyboard::DOWN;
    default:
        return uint32_t(key);
    }
}

// SDL gives printable ASCII keys their character as key code, so 32 to 126 pass through and the
// rest have no character: Enter is 13 and gives 0.
uint32_t charCodeOf(SDL_Keycode key) {
    return key >= 32 && key < 127 ? uint32_t(key) : 0;
}

} // namespace

void SdlHost::SdlDeleter::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void SdlHost::SdlDeleter::operator()(SDL_Renderer* r) const {
    SDL_DestroyRenderer(r);
}
void SdlHost::SdlDeleter::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}
void SdlHost::SdlDeleter::operator()(SDL_Cursor* c) const {
    SDL_FreeCursor(c);
}

SdlHost::SdlHost(const SdlHostOptions& options)
    : Host(std::make_unique<RealClock>(), 1088, 680),
      clock_(static_cast<RealClock*>(&time().clock())) {
    // Touches are handled as touches (the newest one is the pointer), not as SDL's mouse copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) sdlFailure("SDL video");
    sdlStarted_ = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.windowWidth,
                                   options.windowHeight, flags));
    if (!window_) sdlFailure("SDL window");
    fullscreen_ = options.fullscreen;
    path_ = options.path;
    if (const char* chosen = std::getenv("PIRULANDA_PRESENT")) {
        if (std::string(chosen) == "renderer") path_ = PresentPath::Renderer;
        if (std::string(chosen) == "surface") path_ = PresentPath::Surface;
    }
    // The window surface is the display's own memory (shared with an X server), not a
    // texture that SDL would present through a renderer behind our back.
    if (path_ == PresentPath::Surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (path_ == PresentPath::Surface && !SDL_GetWindowSurface(window_.get())) {
        debugLog(std::string("window surface: ") + SDL_GetError() + "; an SDL renderer instead");
        path_ = PresentPath::Renderer;
    }
    if (path_ == PresentPath::Renderer) {
        // No vsync: we pace ourselves to 30 frames, whatever the display's rate.
        sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!sdlRenderer_) sdlFailure("SDL renderer");
    }
    arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    updateSize();
    // Text is taken only while a text field waits for it (SDL takes it from the start on
    // desktops): no input method pops up over a game.
    SDL_StopTextInput();
}

// The handles are released by hand because members are destroyed only after this body, when the
// video subsystem has already been shut down. The order matters too: texture before its SDL
// renderer, and that before its window.
SdlHost::~SdlHost() {
    renderer_.reset();
    texture_.reset();
    sdlRenderer_.reset();
    window_.reset();
    arrow_.reset();
    hand_.reset();
    // Only our subsystem: the sound back end may still hold SDL's audio.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlHost::updateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (path_ == PresentPath::Surface) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (!surface) sdlFailure("SDL window surface");
        pw = surface->w;
        ph = surface->h;
    } else if (SDL_GetRendererOutputSize(sdlRenderer_.get(), &pw, &ph) != 0) {
        sdlFailure("SDL output size");
    }
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    windowWidth_ = std::max(ww, 1);
    windowHeight_ = std::max(wh, 1);
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);
    if (pw == pixelWidth_ && ph == pixelHeight_ && renderer_) return;
    pixelWidth_ = pw;
    pixelHeight_ = ph;
    if (path_ == PresentPath::Renderer) {
        // Cairo's ARGB32 is a native-endian 32-bit word, as is SDL's ARGB8888.
        texture_.reset(SDL_CreateTexture(sdlRenderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, pw, ph));
        if (!texture_) sdlFailure("SDL texture");
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    }
    if (renderer_) {
        renderer_->resize(pw, ph);
    } else {
        renderer_ = std::make_unique<Renderer>(pw, ph);
    }
    view_ = fitToWindow(stage().stageWidth(), stage().stageHeight(), pw, ph);
    uploadAll_ = true;
}

// Sleeps first and polls afterwards, so the tick sees input that arrived during the wait. A due
// time of 0 means that no frame has been scheduled yet.
void SdlHost::waitForFrame() {
    const uint64_t period = US_PER_SECOND / uint64_t(FRAMES_PER_SECOND);
    uint64_t now = clock_->nowUs();
    if (nextDueUs_ == 0) {
        // With a due time of 1000000 and a period of 33333, arriving at 1020000 skips the sleep
        // but keeps the schedule, so the next frame is due at 1033333. Arriving at 1040000 counts
        // as late and moves the schedule: the next one is due at about 1073333.
        nextDueUs_ = now;
    } else if (now > nextDueUs_ + period) {
        // More than a frame behind (a slow frame, a suspended process): start the
        // schedule afresh rather than rushing frames to catch up.
        ++late_;
        nextDueUs_ = now;
    }
    if (now < nextDueUs_) std::this_thread::sleep_for(std::chrono::microseconds(nextDueUs_ - now));
    now = clock_->nowUs();
    recordInterval(now);
    // 1000000 / 30 is not whole: alternate so that 30 frames take exactly one second.
    static constexpr uint64_t STEPS[3] = {33333, 33333, 33334};
    static_assert(STEPS[0] + STEPS[1] + STEPS[2] == 100000);
    // Added to the due time and not to the current time, so sleeping a little too long in one
    // frame doesn't push back those that follow.
    nextDueUs_ += STEPS[intervals_ % 3];

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
        // Events still queued after a quit request are left unread.
        if (quitRequested()) return;
    }
}

// The first call only stores its time, since an interval needs two ticks. Mean and squared
// deviations are updated in place, without keeping samples: 33 ms then 35 ms moves the mean from
// 33 to 34 and makes m2_ 2 * (35 - 34) = 2.
void SdlHost::recordInterval(uint64_t nowUs) {
    if (lastTickUs_ != 0) {
        double ms = double(nowUs - lastTickUs_) / 1000.0;
        ++intervals_;
        double delta = ms - mean_;
        mean_ += delta / double(intervals_);
        m2_ += delta * (ms - mean_);
        if (intervals_ == 1 || ms < min_) min_ = ms;
        if (intervals_ == 1 || ms > max_) max_ = ms;
    }
    lastTickUs_ = nowUs;
}

FramePacing SdlHost::pacing() const {
    FramePacing p;
    p.intervals = intervals_;
    p.meanMs = mean_;
    // Sample deviation, which needs at least two intervals. With m2_ = 2 after two intervals it is
    // sqrt(2 / 1), about 1.414 ms.
    p.deviationMs = intervals_ > 1 ? std::sqrt(m2_ / double(intervals_ - 1)) : 0;
    p.minMs = min_;
    p.maxMs = max_;
    p.lateFrames = late_;
    return p;
}

// Clearing lastTickUs_ keeps the time before the reset out of the new figures. nextDueUs_ is left
// alone, so the frame schedule runs on undisturbed.
void SdlHost::resetPacing() {
    lastTickUs_ = 0;
    intervals_ = 0;
    mean_ = m2_ = min_ = max_ = 0;
    late_ = 0;
}

void SdlHost::logSummary() {
    FramePacing p = pacing();
    char line[200];
    std::snprintf(line, sizeof line,
                  "frame pacing: %llu intervals, mean %.3f ms, deviation %.3f ms, min %.3f ms, "
                  "max %.3f ms, %d late",
                  (unsigned long long)p.intervals, p.meanMs, p.deviationMs, p.minMs, p.maxMs,
                  p.lateFrames);
    debugLog(line);
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit(0);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setActive(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setActive(true);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setActive(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!minimised_) setActive(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimised_ = false;
            setActive(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSize();
            uploadAll_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            uploadAll_ = true; // what the window showed may be gone
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        handleKey(e, true);
        break;
    case SDL_KEYUP:
        handleKey(e, false);
        break;
    case SDL_TEXTINPUT:
        textInput(e.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            pointerDown(toStage(e.button.x, e.button.y));
        } else {
            pointerUp(toStage(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointerMove(toStage(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        // The newest finger down is the pointer: a small child often rests one finger on
        // the screen while tapping with another. The resting finger's press ends without
        // a release (no click where it rests); it is ignored from then on.
        if (primaryFinger_ >= 0) pointerCancel();
        primaryFinger_ = int64_t(e.tfinger.fingerId);
        pointerMove(touchToStage(e.tfinger.x, e.tfinger.y));
        pointerDown(touchToStage(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (int64_t(e.tfinger.fingerId) != primaryFinger_) break;
        pointerMove(touchToStage(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (int64_t(e.tfinger.fingerId) != primaryFinger_) break;
        primaryFinger_ = -1;
        pointerUp(touchToStage(e.tfinger.x, e.tfinger.y));
        break;
    default:
        break;
    }
}

// F11 belongs to the host: both its press and its release are swallowed, and a held key toggles
// only once. Repeats of other keys, except back and menu, do reach the stage.
void SdlHost::handleKey(const SDL_Event& e, bool down) {
    SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_F11) {
        if (down && !e.key.repeat) setFullscreen(!fullscreen_);
        return;
    }
    uint32_t code = keyCodeOf(key);
    // Holding the back or menu key must not send it again.
    if (e.key.repeat && (code == Keyboard::BACK || code == Keyboard::MENU)) return;
    if (down) {
        keyDown(code, charCodeOf(key));
    } else {
        keyUp(code, charCodeOf(key));
    }
}

// In a window 1088 by 680 with 2176 by 1360 pixels, x = 100 becomes pixel 200; view_ scales by 2,
// so its inverse gives stage x 100. Points in the bands map to positions outside the stage.
Point SdlHost::toStage(double windowX, double windowY) const {
    // Window coordinates to drawable pixels (they differ on HiDPI screens), then back
    // through the fit-to-window transform.
    Point pixel{windowX * pixelWidth_ / windowWidth_, windowY * pixelHeight_ / windowHeight_};
    return view_.inverted().apply(pixel);
}

// SDL reports touches as fractions of the window: 0.5 across a width of 1088 becomes 544, and
// toStage does the rest.
Point SdlHost::touchToStage(double normX, double normY) const {
    return toStage(normX * windowWidth_, normY * windowHeight_);
}

void SdlHost::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        debugLog(std::string("full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    updateSize();
}

void SdlHost::setTextInputActive(bool active) {
    Host::setTextInputActive(active);
    // Where the platform has one, this shows or hides the on-screen keyboard too.
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlHost::setPointerVisible(bool visible) {
    // The base class stores the wish first, because updateCursor reads it back through
    // pointerVisible.
    Host::setPointerVisible(visible);
    updateCursor();
}

void SdlHost::updateCursor() {
    int shown = pointerVisible() ? 1 : 0;
    if (shown != cursorShown_) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        // A change, not every frame: where a game's tool cursor stands in for it.
        if (cursorShown_ != -1 || !shown)
            debugLog(shown ? "Ponteiro do sistema visível." : "Ponteiro do sistema oculto.");
        cursorShown_ = shown;
    }
    CursorShape shape = stage().requestedCursor();
    if (!cursorSet_ || shape != cursorShape_) {
        SDL_Cursor* c = shape == CursorShape::Hand ? hand_.get() : arrow_.get();
        if (c) SDL_SetCursor(c);
        cursorShape_ = shape;
        cursorSet_ = true;
    }
}

void SdlHost::present() {
    updateSize();
    const RenderStats& stats = renderer_->render(stage(), view_);
    rendered_ = true;
    // A frame in which nothing changed is neither sent nor presented: the window keeps it.
    if (uploadAll_ || stats.dirtyRects > 0) {
        cairo_surface_flush(renderer_->surface());
        if (path_ == PresentPath::Surface) {
            presentToSurface(stats);
        } else {
            presentToRenderer(stats);
        }
        uploadAll_ = false;
        ++presented_;
    }
    updateCursor();
}

namespace {

// The rectangles of a frame to send, within the surface; all of it when `all`.
std::vector<SDL_Rect> changedRects(const RenderStats& stats, bool all, int w, int h) {
    std::vector<SDL_Rect> out;
    if (all) {
        out.push_back({0, 0, w, h});
        return out;
    }
    for (const Rect& r : stats.rects) {
        int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
        int x1 = std::min(w, int(r.right())), y1 = std::min(h, int(r.bottom()));
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

} // namespace

void SdlHost::presentToSurface(const RenderStats& stats) {
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (!window) return;
    cairo_surface_t* frame = renderer_->surface();
    const unsigned char* pixels = cairo_image_surface_get_data(frame);
    int stride = cairo_image_surface_get_stride(frame);
    int w = std::min(cairo_image_surface_get_width(frame), window->w);
    int h = std::min(cairo_image_surface_get_height(frame), window->h);
    std::vector<SDL_Rect> rects = changedRects(stats, uploadAll_, w, h);
    // Our frame is opaque ARGB32; a window surface in that layout (the usual XRGB8888)
    // takes rows as they are, any other through SDL's conversion.
    bool sameLayout = window->format->BytesPerPixel == 4 && window->format->Rmask == 0x00FF0000 &&
                      window->format->Gmask == 0x0000FF00 && window->format->Bmask == 0x000000FF;
    if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
    for (const SDL_Rect& r : rects) {
        const unsigned char* from = pixels + size_t(r.y) * size_t(stride) + size_t(r.x) * 4;
        if (sameLayout) {
            auto* to = static_cast<unsigned char*>(window->pixels) + size_t(r.y) * window->pitch +
                       size_t(r.x) * 4;
            for (int row = 0; row < r.h; ++row)
                std::memcpy(to + size_t(row) * window->pitch, from + size_t(row) * stride,
                            size_t(r.w) * 4);
        } else {
            auto* to = static_cast<unsigned char*>(window->pixels) + size_t(r.y) * window->pitch +
                       size_t(r.x) * window->format->BytesPerPixel;
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, stride,
                              window->format->format, to, window->pitch);
        }
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), int(rects.size()));
}

void SdlHost::presentToRenderer(const RenderStats& stats) {
    cairo_surface_t* surface = renderer_->surface();
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Only what was redrawn goes to the texture; the presented picture is the whole texture.
    for (const SDL_Rect& area : changedRects(stats, uploadAll_, w, h))
        SDL_UpdateTexture(texture_.get(), &area,
                          pixels + size_t(area.y) * size_t(stride) + size_t(area.x) * 4, stride);
    SDL_RenderCopy(sdlRenderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_.get());
}

BitmapDataPtr SdlHost::screenshot() {
    if (!rendered_) {
        updateSize();
        renderer_->render(stage(), view_);
        rendered_ = true;
        // This render used up the dirty rectangles without sending them to the texture, so the
        // next present has to upload everything.
        uploadAll_ = true;
    }
    return renderer_->snapshot();
}

BitmapDataPtr SdlHost::windowPixels() {
    if (path_ == PresentPath::Surface) {
        SDL_Surface* window = SDL_GetWindowSurface(window_.get());
        if (!window || window->w <= 0 || window->h <= 0) return nullptr;
        auto out = std::make_shared<BitmapData>(window->w, window->h, true, 0);
        cairo_surface_flush(out->surface());
        if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
        int failed = SDL_ConvertPixels(window->w, window->h, window->format->format, window->pixels,
                                       window->pitch, SDL_PIXELFORMAT_ARGB8888,
                                       cairo_image_surface_get_data(out->surface()),
                                       cairo_image_surface_get_stride(out->surface()));
        if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
        if (failed) return nullptr;
        // The window surface has no alpha: what it shows is opaque.
        uint32_t* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out->surface()));
        int words = cairo_image_surface_get_stride(out->surface()) / 4;
        for (int y = 0; y < window->h; ++y)
            for (int x = 0; x < window->w; ++x)
                p[size_t(y) * words + x] |= 0xFF000000u;
        out->markChanged();
        return out;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0)
        return nullptr;
    SDL_RenderCopy(sdlRenderer_.get(), texture_.get(), nullptr, nullptr);
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    cairo_surface_flush(out->surface());
    if (SDL_RenderReadPixels(sdlRenderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             cairo_image_surface_get_data(out->surface()),
                             cairo_image_surface_get_stride(out->surface())) != 0)
        return nullptr;
    out->markChanged();
    return out;
}

} // namespace platform
