#include <SDL_hints.h>

#include <memory>

#include "backends/gles/GlesRenderer.h"
#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "bridge/DrawingBackend.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"

namespace {

engine::GlesRenderer* installedRenderer() {
    engine::Director* director = engine::Director::current();
    return director ? dynamic_cast<engine::GlesRenderer*>(&director->renderer()) : nullptr;
}

}  // namespace

void DrawingBackend::install(int widthPixels, int heightPixels) {
    // SDL would take over SIGINT and SIGTERM, which belong to the Java VM
    // (its orderly shutdown) in this process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    engine::Graphics::setImageDecoder(std::make_unique<engine::SdlImageDecoder>());
    engine::Graphics::setFontRasterizer(std::make_unique<engine::SdlFontRasterizer>());
    auto renderer = std::make_unique<engine::GlesRenderer>(widthPixels, heightPixels);
    if (!renderer->isReady()) {
        engine::log("no GL ES 2.0 drawing for the surface of %dx%d (is a context current?); the game runs without drawing",
                    widthPixels, heightPixels);
        return;
    }
    engine::Director::instance().setRenderer(std::move(renderer));
}

void DrawingBackend::resize(int widthPixels, int heightPixels) {
    if (engine::GlesRenderer* renderer = installedRenderer()) renderer->resize(widthPixels, heightPixels);
}

void DrawingBackend::recreate() {
    if (engine::GlesRenderer* renderer = installedRenderer()) {
        renderer->contextRecreated();
        return;
    }
    // The first context had no drawing (no context was current then): try again in this one.
    engine::Director& director = engine::Director::instance();
    engine::Size size = director.winSizeInPixels();
    engine::log("re-created surface without GL drawing; installing it for %.0fx%.0f", size.width, size.height);
    install(int(size.width), int(size.height));
}
