/*
 * Runs the game inside a web page: start opens the WebGL context, installs the host and services,
 * and launches the app; after that the page drives everything through frame, touch, resize and the
 * visibility and context calls. Those entry points do nothing until the state they depend on, an
 * open context or a finished start, is there. Game work runs inside a wrapper that logs
 * exceptions, so one failed step does not end the frame loop. A hold replaces paced stepping with
 * single steps up to an exact count.
 */
#include "hosts/web/WebProgram.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/AppDelegate.h"
#include "backends/gles/GlesRenderer.h"
#include "backends/web/FetchHttpClient.h"
#include "backends/web/LocalStorageSettingsStore.h"
#include "backends/web/StbFontRasterizer.h"
#include "backends/web/StbImageDecoder.h"
#include "backends/web/WebAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/scene/FramePacer.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
#include "hosts/web/WebHostCalls.h"
#include "ui/OutsideAddresses.h"

namespace {

constexpr const char* kCanvas = "#game";

// Runs `work`; an exception is logged and goes no further (the page's event
// handlers and frame loop must never be left by one).
template <typename Work>
void guarded(const char* what, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        engine::log("%s failed: %s", what, e.what());
    } catch (...) {
        engine::log("%s failed: unknown exception", what);
    }
}

EM_JS(void, velune_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame(performance.now());
});

}  // namespace

WebProgram& WebProgram::instance() {
    // Never deleted, so no destructor can run while the page still calls in.
    static WebProgram* program = new WebProgram();  // lives as long as the page
    return *program;
}

bool WebProgram::start(const WebOptions& options) {
    options_ = options;
    holdAt_ = options.holdAt;
    // advance takes a distance, not a target: with the clock at 1000 and 5000 asked for, it moves
    // by 4000.
    if (options_.clockSeconds)
        engine::Clock::instance().advance(*options_.clockSeconds - std::int64_t(engine::Clock::instance().now()));
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (width > 0 && height > 0) {
        // The game lays out once, for the canvas as it is at the start (the
        // page keeps it at the game's shape): a finer screen gets finer text.
        options_.widthPixels = width;
        options_.heightPixels = height;
    }
    engine::log("game frame: %d x %d pixels", options_.widthPixels, options_.heightPixels);
    if (!openDrawing(options_.widthPixels, options_.heightPixels)) return false;
    auto host = std::make_unique<WebHostCalls>();
    // Borrowed pointer, taken before ownership moves to HostCalls; frame uses it to deliver
    // answers, so this host must stay installed.
    host_ = host.get();
    HostCalls::install(std::move(host));
    guarded("the start", [&] {
        // Services and the event server address are in place before the app launches, so launch
        // code already finds them.
        installServices();
        if (!options_.eventServer.empty()) OutsideAddresses::setEventServerBase(options_.eventServer);
        AppDelegate& app = AppDelegate::instance();
        app.onSurfaceCreated(options_.widthPixels, options_.heightPixels);
        if (!app.isLaunched()) app.applicationDidFinishLaunching();
    });
    // Set last: until now frame, touch and setHidden return at once, and resize does not redraw.
    started_ = true;
    return true;
}

bool WebProgram::openDrawing(int widthPixels, int heightPixels) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // An opaque canvas keeps the page's background from showing through the game's picture.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        engine::log("no WebGL context on the canvas; the game cannot draw");
        return false;
    }
    // Must precede the resize call below, which returns at once without an open context.
    contextOpen_ = true;
    engine::Graphics::setImageDecoder(std::make_unique<engine::StbImageDecoder>());
    engine::Graphics::setFontRasterizer(std::make_unique<engine::StbFontRasterizer>());
    resize(widthPixels, heightPixels);
    // resize returns nothing and logs its failures, but sets the buffer width only after the
    // renderer is ready, so the width tells whether drawing works.
    return bufferWidth_ > 0;
}

void WebProgram::installServices() {
    auto store = std::make_unique<engine::LocalStorageSettingsStore>();
    engine::log("save: %s", store->keepsProgress() ? "the page's local storage" : "in memory only");
    engine::Platform::setSettings(std::move(store));
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>("/assets"));
    auto audio = std::make_unique<engine::WebAudioEngine>();
    // Borrowed like host_; setHidden uses it to suspend and resume the sound.
    audio_ = audio.get();
    engine::Platform::setAudio(std::move(audio));
    engine::Platform::setHttp(std::make_unique<engine::FetchHttpClient>());
}

void WebProgram::frame(double nowMilliseconds) {
    if (!started_ || hidden_) return;
    const double began = emscripten_get_now();
    engine::Director& director = engine::Director::instance();
    // One paced frame may take several steps and overshoot the hold, so single stepping begins
    // early. If the catch-up limit were 4 and the hold 100, held frames would begin at step 96.
    if (holdAt_ && director.frameCount() + engine::FramePacer::kMaxCatchUpSteps >= *holdAt_) {
        heldFrame(nowMilliseconds / 1000.0);
    } else {
        // Guarded apart from the frame, so a failing answer does not cost the step and drawing.
        guarded("a host answer", [&] { host_->deliverDue(); });
        guarded("a frame", [&] { director.hostFrame(nowMilliseconds / 1000.0); });
    }
    // Recording stops once the list is full, so it covers the first 4096 calls after a reset.
    if (frameTimes_.size() < kKeptFrameTimes) frameTimes_.push_back(emscripten_get_now() - began);
    if (!firstFrameReported_ && engine::Director::instance().drawCount() > 0) {
        firstFrameReported_ = true;
        velune_page_first_frame();
    }
}

double WebProgram::frameMilliseconds(double q) const {
    if (frameTimes_.empty()) return 0;
    std::vector<double> sorted = frameTimes_;
    std::sort(sorted.begin(), sorted.end());
    // Rounds down to a recorded time: with five entries, q 0.5 picks index 2 and q 0.95 (3.8)
    // picks index 3.
    const double at = std::clamp(q, 0.0, 1.0) * double(sorted.size() - 1);
    return sorted[std::size_t(at)];
}

void WebProgram::heldFrame(double nowSeconds) {
    engine::Director& director = engine::Director::instance();
    // Host answers are delivered only along with a step, so waiting at the hold does not bring
    // them nearer.
    if (director.frameCount() < *holdAt_) {
        guarded("a host answer", [&] { host_->deliverDue(); });
        guarded("a frame", [&] { director.step(); });
    } else {
        guarded("a frame", [&] { director.redraw(); });
    }
    // The pacer counts from this frame when the hold is let go (no catching up).
    if (director.isAnimating()) {
        director.stopAnimation();
        director.hostFrame(nowSeconds);
        director.startAnimation();
    }
}

void WebProgram::touch(int phase, int id, float x, float y) {
    if (!started_) return;
    guarded("a touch", [&] {
        engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
        // The page gives the point as a share of the canvas's width and height.
        const engine::Vec2 pixel(x * float(options_.widthPixels), y * float(options_.heightPixels));
        switch (phase) {
            case 0: touches.touchBegan(id, pixel); break;
            case 1: touches.touchMoved(id, pixel); break;
            case 2: touches.touchEnded(id, pixel); break;
            default: touches.touchCancelled(id, pixel); break;
        }
    });
}

void WebProgram::resize(int widthPixels, int heightPixels) {
    if (!contextOpen_ || widthPixels <= 0 || heightPixels <= 0) return;
    // An unchanged size would rebuild the renderer and upload every texture again for nothing.
    if (widthPixels == bufferWidth_ && heightPixels == bufferHeight_) return;
    guarded("a resize", [&] {
        // The cached pictures let go of their GL textures while their renderer
        // still lives (they upload again, at the next draw, to the new one).
        engine::Graphics::textureCache().forEachTexture(
            [](const engine::Texture& texture) { texture.setRendererHandle(nullptr); });
        auto renderer = std::make_unique<engine::GlesRenderer>(widthPixels, heightPixels);
        // On failure the recorded size stays as it was, so a later call with the same size tries
        // again.
        if (!renderer->isReady()) {
            engine::log("the GL ES renderer did not start on WebGL; the game cannot draw");
            return;
        }
        engine::Director& director = engine::Director::instance();
        director.setRenderer(std::move(renderer));
        bufferWidth_ = widthPixels;
        bufferHeight_ = heightPixels;
        engine::log("drawing at %d x %d device pixels", widthPixels, heightPixels);
        // The first call comes from openDrawing, before the app has anything to draw.
        if (started_) director.redraw();
    });
}

void WebProgram::contextRestored() {
    if (!contextOpen_) return;
    guarded("a restored context", [&] {
        engine::Director& director = engine::Director::instance();
        // The renderer rebuilds its own GL objects before the app reacts and the redraw uses them.
        // The size is unchanged, so resize would not do this.
        if (auto* renderer = dynamic_cast<engine::GlesRenderer*>(&director.renderer())) renderer->contextRecreated();
        if (started_) {
            AppDelegate::instance().onSurfaceRecreated();
            director.redraw();
        }
    });
}

void WebProgram::setHidden(bool hidden) {
    // Repeated reports of one state are dropped, so each suspend is matched by one resume.
    if (!started_ || hidden == hidden_) return;
    // Set outside the guard, so frames stop or go on even if a handler below throws.
    hidden_ = hidden;
    guarded("a visibility change", [&] {
        if (hidden) {
            if (audio_) audio_->suspend();
            AppDelegate::instance().applicationDidEnterBackground();
        } else {
            // Mirrors the order of hiding: sound stops before the app goes to the background and
            // returns after it comes back.
            AppDelegate::instance().applicationWillEnterForeground();
            if (audio_) audio_->resume();
        }
    });
}
