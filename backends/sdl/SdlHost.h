#pragma once
// Runs the director in an SDL window of a chosen pixel size, or offscreen
// (no window, no video driver needed). open() installs the SDL renderer in
// the director, sets the director's window size to the pixel size, and (by
// default) installs SDL_image and SDL_ttf in Graphics. In a window, the left
// mouse button and its motion become touch 0 (window pixels, origin top
// left) and fingers become touches 1 and up; minimising and restoring the
// window (or the app going to the background and back) reach the callbacks,
// after every touch still down was cancelled. screenshot() writes the last
// frame as PNG.
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/SdlCanvas.h"

union SDL_Event;

namespace engine {

class SdlRenderer;

struct SdlHostOptions {
    int width = 640;
    int height = 960;
    bool headless = false;
    std::string title = "Velune Card";
    bool installDecoders = true;  // SdlImageDecoder and SdlFontRasterizer into Graphics
};

class SdlHost {
public:
    explicit SdlHost(SdlHostOptions options = {});
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // False (with a log line) when SDL cannot make the window or the frame.
    bool open();
    void close();
    bool isOpen() const { return canvas_ != nullptr; }
    bool isHeadless() const { return options_.headless; }
    int width() const { return options_.width; }
    int height() const { return options_.height; }

    // Handles waiting window events. False once the window was closed.
    bool pollEvents();
    // Events, then one director step (which draws and shows the frame).
    bool runFrame();
    // Frames until the window is closed or maxFrames ran (0: no limit); in a
    // window paced at the director's frame interval. Returns the frames run.
    int run(int maxFrames);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    bool isMinimized() const { return minimized_; }

    void setOnMinimize(std::function<void()> callback) { onMinimize_ = std::move(callback); }
    void setOnRestore(std::function<void()> callback) { onRestore_ = std::move(callback); }

    bool screenshot(const std::string& path);
    SdlCanvas* canvas() const { return canvas_.get(); }

    // One SDL event as the window would get it (tests feed events through this).
    void handleEvent(const SDL_Event& event);

private:
    void toBackground();
    void toForeground();
    float pixelScaleX() const;
    float pixelScaleY() const;

    SdlHostOptions options_;
    std::shared_ptr<SdlCanvas> canvas_;
    SDL_Window* window_ = nullptr;
    SdlRenderer* renderer_ = nullptr;  // owned by the director
    bool videoStarted_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    bool mouseDown_ = false;
    std::function<void()> onMinimize_, onRestore_;
};

}  // namespace engine
