/*
 * Sets up a frame to draw into, with or without a window, and drives the Director from SDL's
 * events and clock. open() starts video and the window if wanted, then makes either a software
 * canvas or a GL ES context, and gives the matching renderer to the Director, which owns it; the
 * host keeps plain pointers. run() then alternates event handling with frames, while runFrame()
 * does one round for a caller with its own loop. close() undoes it all in reverse and also cleans
 * up after an open() that failed halfway.
 */
#include "backends/sdl/SdlHost.h"

#include <SDL.h>

#include "backends/sdl/ProcessHeap.h"
#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlPngWriter.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"

#ifdef VELUNE_WITH_GLES
#include "backends/gles/EglPbufferContext.h"
#include "backends/gles/GlesRenderer.h"
#endif

namespace engine {
namespace {
constexpr int kMouseTouch = 0;
// Fingers start above the mouse's number, so a mouse press and a finger never share a touch id.
constexpr int kFirstFingerTouch = 1;
}  // namespace

SdlHost::SdlHost(SdlHostOptions options) : options_(std::move(options)) {}

SdlHost::~SdlHost() { close(); }

bool SdlHost::canDrawWithGles() {
#ifdef VELUNE_WITH_GLES
    return true;
#else
    return false;
#endif
}

bool SdlHost::open() {
    if (isOpen()) return true;
    settleProcessHeap();
    bool gles = options_.drawing == SdlHostDrawing::Gles;
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("SDL video did not start: %s", SDL_GetError());
            return false;
        }
        // Set as soon as video runs, so that close() after a later failure stops it, and leaves it
        // alone if it never started.
        videoStarted_ = true;
        // These must be set before the window is made: SDL chooses the window's pixel format from
        // them.
        if (gles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        }
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height,
                                   SDL_WINDOW_SHOWN | (gles ? SDL_WINDOW_OPENGL : 0));
        if (!window_) {
            log("window of %d x %d not made: %s", options_.width, options_.height, SDL_GetError());
            close();
            return false;
        }
    }
    if (!(gles ? openGles() : openSoftware())) {
        close();
        return false;
    }
    // Reached only once the renderer is in place, so a failed open() leaves the decoders that were
    // set before.
    if (options_.installDecoders) {
        Graphics::setImageDecoder(std::make_unique<SdlImageDecoder>());
        Graphics::setFontRasterizer(std::make_unique<SdlFontRasterizer>());
    }
    Director::instance().setWinSizeInPixels(Size(float(options_.width), float(options_.height)));
    open_ = true;
    return true;
}

bool SdlHost::openSoftware() {
    canvas_ = SdlCanvas::create(options_.width, options_.height);
    if (!canvas_) return false;
    canvas_->attachWindow(window_);
    auto renderer = std::make_unique<SdlRenderer>(canvas_);
    // The raw pointer is kept so that close() can tell whether the Director still uses this
    // renderer.
    renderer_ = renderer.get();
    Director::instance().setRenderer(std::move(renderer));
    return true;
}

bool SdlHost::openGles() {
#ifdef VELUNE_WITH_GLES
    if (window_) {
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_ || SDL_GL_MakeCurrent(window_, glContext_) != 0) {
            log("no GL ES 2.0 context for the window: %s", SDL_GetError());
            return false;
        }
        // Waiting for the display in the swap as well as in run() would delay frames twice.
        SDL_GL_SetSwapInterval(0);  // the program paces its frames itself
    } else {
        std::string whyNot;
        pbuffer_ = EglPbufferContext::create(options_.width, options_.height, &whyNot);
        if (!pbuffer_) {
            log("no headless GL ES 2.0 context: %s", whyNot.c_str());
            return false;
        }
    }
    // The constructor builds its shaders at once, so a context has to exist by now. If they fail,
    // the renderer is destroyed on return, before the caller's close() deletes the context.
    auto renderer = std::make_unique<GlesRenderer>(options_.width, options_.height);
    if (!renderer->isReady()) return false;
    if (window_) {
        SDL_Window* window = window_;
        renderer->setPresent([window] { SDL_GL_SwapWindow(window); });
        renderer->setKeepFrames(true);
    }
    glesRenderer_ = renderer.get();
    renderer_ = renderer.get();
    Director::instance().setRenderer(std::move(renderer));
    return true;
#else
    log("this build has no GL renderer");
    return false;
#endif
}

// The renderer goes first, while the GL context its objects belong to still exists; then the
// context, the window it was made for, and video last. Every step checks and clears its own
// member, so a second call, such as the destructor's after an explicit close(), does nothing.
void SdlHost::close() {
    // A renderer that someone else has installed since is left in place.
    if (Director* d = Director::current(); d && renderer_ && &d->renderer() == renderer_) d->setRenderer(nullptr);
    renderer_ = nullptr;
    glesRenderer_ = nullptr;
    // The canvas is shared and may outlive this call; detached, it cannot present to the window
    // destroyed below.
    if (canvas_) canvas_->attachWindow(nullptr);
    canvas_.reset();
#ifdef VELUNE_WITH_GLES
    pbuffer_.reset();
#endif
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    glContext_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    open_ = false;
}

// Mouse positions come in window units, touches go out in frame pixels. With a frame 960 wide in a
// window 480 wide the factor is 2, so x = 100 becomes 200. Without a window, or with one of zero
// width, it is 1.
float SdlHost::pixelScaleX() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? float(options_.width) / float(w) : 1.0f;
}

float SdlHost::pixelScaleY() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h > 0 ? float(options_.height) / float(h) : 1.0f;
}

// A platform may report one switch both as an app event and as a window event; the flag lets the
// callback run once. Touches are cancelled because their releases may never arrive while the
// program is away.
void SdlHost::toBackground() {
    if (minimized_) return;
    minimized_ = true;
    mouseDown_ = false;
    Director::instance().touchDispatcher().cancelAllTouches();
    if (onMinimize_) onMinimize_();
}

// Does nothing unless toBackground() came first, so the SHOWN event of a new window does not call
// the restore callback.
void SdlHost::toForeground() {
    if (!minimized_) return;
    minimized_ = false;
    if (onRestore_) onRestore_();
}

void SdlHost::handleEvent(const SDL_Event& e) {
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            toBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            toForeground();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) toBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) toForeground();
            // The button may be released over another window, which would leave the touch held
            // down for good.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                touches.cancelAllTouches();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends mouse events made up from touches; those are skipped, as the finger
            // events below already report them.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                touches.touchBegan(kMouseTouch, {float(e.button.x) * pixelScaleX(), float(e.button.y) * pixelScaleY()});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                touches.touchMoved(kMouseTouch, {float(e.motion.x) * pixelScaleX(), float(e.motion.y) * pixelScaleY()});
            break;
        case SDL_MOUSEBUTTONUP:
            // After a cancel mouseDown_ is false, so the late release of that press is dropped
            // rather than ending a touch that no longer exists.
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                touches.touchEnded(kMouseTouch, {float(e.button.x) * pixelScaleX(), float(e.button.y) * pixelScaleY()});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Keeps the low 16 bits of SDL's 64-bit id, so the sum fits an int: finger 0 becomes
            // touch 1, finger 0x10002 becomes touch 3.
            int id = kFirstFingerTouch + int(e.tfinger.fingerId & 0xFFFF);
            // SDL gives finger positions as fractions of the window, so they scale by the frame
            // size directly: 0.5 of 960 is 480, whatever size the window has.
            Vec2 p(e.tfinger.x * float(options_.width), e.tfinger.y * float(options_.height));
            if (e.type == SDL_FINGERDOWN) touches.touchBegan(id, p);
            if (e.type == SDL_FINGERMOTION) touches.touchMoved(id, p);
            if (e.type == SDL_FINGERUP) touches.touchEnded(id, p);
            break;
        }
        default:
            break;
    }
}

bool SdlHost::pollEvents() {
    // A headless host never started SDL's video, so it has no events to fetch and only reports the
    // quit flag.
    if (videoStarted_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
    }
    return !quit_;
}

bool SdlHost::runFrame() {
    if (!pollEvents()) return false;
    Director::instance().step();
    return !quit_;
}

// Returns the number of frames run; a maxFrames of zero or less means no limit. Time spent
// minimised is not counted, and without a window the frames follow each other with no pause.
int SdlHost::run(int maxFrames) {
    if (!isOpen()) return 0;
    int frames = 0;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    while ((maxFrames <= 0 || frames < maxFrames) && pollEvents()) {
        if (minimized_ && window_) {
            // With a null event SDL leaves what arrived in the queue for pollEvents() to handle.
            // The limit of 100 ms makes the loop look at its condition again even when nothing
            // comes.
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw while minimised
            continue;
        }
        if (window_)
            Director::instance().hostFrame(FramePacer::monotonicSeconds());  // the game's pace, not the loop's
        else
            Director::instance().step();
        ++frames;
        if (!window_) continue;
        // The deadline moves on from the last deadline, not from the present time, so small
        // oversleeps do not add up. At an interval of 1/60 s and a counter of 1,000,000,000 ticks
        // a second it moves 16,666,666 ticks, and a wait of that length is cut to 16 whole
        // milliseconds.
        next += Uint64(Director::instance().animationInterval() * double(frequency));
        Uint64 now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay(Uint32((next - now) * 1000 / frequency));
        else
            next = now;  // late: do not try to catch up
    }
    return frames;
}

// Gives an empty image when the host is not open.
Image SdlHost::snapshot() {
    if (canvas_) return canvas_->snapshot();
#ifdef VELUNE_WITH_GLES
    if (glesRenderer_) return glesRenderer_->snapshot();
#endif
    return {};
}

bool SdlHost::screenshot(const std::string& path) {
    if (!isOpen()) {
        log("screenshot not taken (no frame): %s", path.c_str());
        return false;
    }
    if (canvas_) return canvas_->savePng(path);
    return SdlPngWriter::write(snapshot(), path);
}

}  // namespace engine
