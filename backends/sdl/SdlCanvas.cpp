/*
 * Keeps one frame in memory, drawn into by SDL's software renderer, and hands it on as a window
 * update, an image, a single pixel or a PNG. SDL queues its drawing, so present(), snapshot() and
 * pixelAt() flush before they touch the surface, and savePng() gets the same through snapshot().
 * rows() does not flush: its caller must call flush() first, or queued drawing lands on top of
 * what it writes.
 */
#include "backends/sdl/SdlCanvas.h"

#include <SDL.h>

#include <cstring>

#include "backends/sdl/SdlPngWriter.h"
#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<SdlCanvas> SdlCanvas::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("canvas of %d x %d pixels refused", width, height);
        return nullptr;
    }
    // The destructor frees whatever was made, so a return after a later failure does not leak the
    // surface.
    std::shared_ptr<SdlCanvas> canvas(new SdlCanvas());
    canvas->width_ = width;
    canvas->height_ = height;
    canvas->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas->surface_) {
        log("frame surface not made: %s", SDL_GetError());
        return nullptr;
    }
    // present() blits from this surface; without blending, the frame's pixels replace the window's
    // whatever their alpha.
    SDL_SetSurfaceBlendMode(canvas->surface_, SDL_BLENDMODE_NONE);
    canvas->renderer_ = SDL_CreateSoftwareRenderer(canvas->surface_);
    if (!canvas->renderer_) {
        log("software renderer not made: %s", SDL_GetError());
        return nullptr;
    }
    return canvas;
}

SdlCanvas::~SdlCanvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);  // frees its textures too
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlCanvas::flush() { SDL_RenderFlush(renderer_); }

FrameRows SdlCanvas::rows() {
    // A surface that must be locked has no steady pixel address, so the caller gets a null first
    // row instead.
    if (!surface_ || SDL_MUSTLOCK(surface_)) return {};
    return {static_cast<std::uint8_t*>(surface_->pixels), surface_->pitch};
}

void SdlCanvas::present() {
    flush();
    if (!window_) return;
    // Fetched again for every frame, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    if (target->w == width_ && target->h == height_) {
        SDL_BlitSurface(surface_, nullptr, target, nullptr);
    } else {
        SDL_BlitScaled(surface_, nullptr, target, nullptr);
    }
    SDL_UpdateWindowSurface(window_);
}

Image SdlCanvas::snapshot() {
    flush();
    Image image = Image::blank(width_, height_);
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width_ * 4);
    // The fourth byte of each pixel is its alpha; the image is opaque whatever drawing left there.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

std::array<std::uint8_t, 4> SdlCanvas::pixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    flush();
    auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    std::uint32_t value;
    std::memcpy(&value, row + size_t(x) * 4, 4);
    std::uint8_t r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r, g, b, 255};
}

bool SdlCanvas::savePng(const std::string& path) { return SdlPngWriter::write(snapshot(), path); }

}  // namespace engine
