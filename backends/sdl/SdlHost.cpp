#include "backends/sdl/SdlHost.h"

#include <SDL.h>

#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
constexpr int kMouseTouch = 0;
constexpr int kFirstFingerTouch = 1;
}  // namespace

SdlHost::SdlHost(SdlHostOptions options) : options_(std::move(options)) {}

SdlHost::~SdlHost() { close(); }

bool SdlHost::open() {
    if (isOpen()) return true;
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("SDL video did not start: %s", SDL_GetError());
            return false;
        }
        videoStarted_ = true;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, SDL_WINDOW_SHOWN);
        if (!window_) {
            log("window of %d x %d not made: %s", options_.width, options_.height, SDL_GetError());
            close();
            return false;
        }
    }
    canvas_ = SdlCanvas::create(options_.width, options_.height);
    if (!canvas_) {
        close();
        return false;
    }
    canvas_->attachWindow(window_);
    if (options_.installDecoders) {
        Graphics::setImageDecoder(std::make_unique<SdlImageDecoder>());
        Graphics::setFontRasterizer(std::make_unique<SdlFontRasterizer>());
    }
    Director& director = Director::instance();
    director.setWinSizeInPixels(Size(float(options_.width), float(options_.height)));
    auto renderer = std::make_unique<SdlRenderer>(canvas_);
    renderer_ = renderer.get();
    director.setRenderer(std::move(renderer));
    return true;
}

void SdlHost::close() {
    if (Director* d = Director::current(); d && renderer_ && &d->renderer() == static_cast<Renderer*>(renderer_))
        d->setRenderer(nullptr);
    renderer_ = nullptr;
    if (canvas_) canvas_->attachWindow(nullptr);
    canvas_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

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

void SdlHost::toBackground() {
    if (minimized_) return;
    minimized_ = true;
    mouseDown_ = false;
    Director::instance().touchDispatcher().cancelAllTouches();
    if (onMinimize_) onMinimize_();
}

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
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                touches.cancelAllTouches();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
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
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                touches.touchEnded(kMouseTouch, {float(e.button.x) * pixelScaleX(), float(e.button.y) * pixelScaleY()});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = kFirstFingerTouch + int(e.tfinger.fingerId & 0xFFFF);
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

int SdlHost::run(int maxFrames) {
    if (!isOpen()) return 0;
    int frames = 0;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    while ((maxFrames <= 0 || frames < maxFrames) && pollEvents()) {
        if (minimized_ && window_) {
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw while minimised
            continue;
        }
        if (window_)
            Director::instance().hostFrame(FramePacer::monotonicSeconds());  // the game's pace, not the loop's
        else
            Director::instance().step();
        ++frames;
        if (!window_) continue;
        next += Uint64(Director::instance().animationInterval() * double(frequency));
        Uint64 now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay(Uint32((next - now) * 1000 / frequency));
        else
            next = now;  // late: do not try to catch up
    }
    return frames;
}

bool SdlHost::screenshot(const std::string& path) {
    if (!canvas_) {
        log("screenshot not taken (no frame): %s", path.c_str());
        return false;
    }
    return canvas_->savePng(path);
}

}  // namespace engine
