#include <SDL_hints.h>

#include <memory>

#include "backends/sdl/SdlCanvas.h"
#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlRenderer.h"
#include "bridge/DrawingBackend.h"
#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"

void DrawingBackend::install(int widthPixels, int heightPixels) {
    // SDL would take over SIGINT and SIGTERM, which belong to the Java VM
    // (its orderly shutdown) in this process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto canvas = engine::SdlCanvas::create(widthPixels, heightPixels);
    if (!canvas) {
        engine::log("no offscreen frame of %dx%d; the game runs without drawing", widthPixels, heightPixels);
        return;
    }
    engine::log("this build has no GL ES drawing; the game draws with SDL's software renderer into an offscreen frame "
                "of %dx%d, which the host's surface never shows", widthPixels, heightPixels);
    engine::Graphics::setImageDecoder(std::make_unique<engine::SdlImageDecoder>());
    engine::Graphics::setFontRasterizer(std::make_unique<engine::SdlFontRasterizer>());
    engine::Director::instance().setRenderer(std::make_unique<engine::SdlRenderer>(std::move(canvas)));
}

// The offscreen frame lives in memory: no context to lose.
void DrawingBackend::recreate() {}

// A frame of the new size (what the old one showed is drawn again next frame).
void DrawingBackend::resize(int widthPixels, int heightPixels) { install(widthPixels, heightPixels); }
