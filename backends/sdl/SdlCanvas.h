#pragma once
// The frame: an ARGB surface in memory with SDL's software renderer drawing
// into it. It needs no video driver. When a window is attached, present()
// copies the frame to the window's surface, so the window shows exactly the
// pixels that screenshots save.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/FramePixels.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class SdlCanvas {
public:
    // Null (with a log line) when SDL cannot make the surface or renderer.
    static std::shared_ptr<SdlCanvas> create(int width, int height);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* renderer() const { return renderer_; }

    void attachWindow(SDL_Window* window) { window_ = window; }
    SDL_Window* window() const { return window_; }
    // Finishes pending drawing and shows the frame in the window, if any.
    void present();
    // Finishes pending drawing.
    void flush();
    // The frame's ARGB8888 pixels, for drawing into them directly (after a flush of SDL's drawing).
    FrameRows rows();

    // The frame as RGBA (opaque).
    Image snapshot();
    std::array<std::uint8_t, 4> pixelAt(int x, int y);  // RGBA, origin top left
    bool savePng(const std::string& path);

private:
    SdlCanvas() = default;

    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
};

}  // namespace engine
