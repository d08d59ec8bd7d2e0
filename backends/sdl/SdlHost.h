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
//
// The frame is drawn by SDL's software renderer into an SdlCanvas, or (when
// this build has the GL backend and the options ask for it) by the GL ES 2.0
// renderer: in a window through an SDL GL ES context, headless on an EGL
// pbuffer. open() fails when the GL ES context cannot be had; the caller may
// then open again with the software renderer.
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/SdlCanvas.h"

union SDL_Event;

namespace engine {

class EglPbufferContext;
class GlesRenderer;
class Renderer;
class SdlRenderer;

enum class SdlHostDrawing { Software, Gles };

struct SdlHostOptions {
    int width = 640;
    int height = 960;
    bool headless = false;
    std::string title = "Velune Card";
    bool installDecoders = true;  // SdlImageDecoder and SdlFontRasterizer into Graphics
    SdlHostDrawing drawing = SdlHostDrawing::Software;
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
    bool isOpen() const { return open_; }
    // Whether this build has the GL renderer at all.
    static bool canDrawWithGles();
    SdlHostDrawing drawing() const { return options_.drawing; }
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
    // The last frame, opaque RGBA rows from the top (empty when not open).
    Image snapshot();
    // The software renderer's frame (null when drawing with GL).
    SdlCanvas* canvas() const { return canvas_.get(); }
    // The GL renderer (null when drawing with the software renderer).
    GlesRenderer* glesRenderer() const { return glesRenderer_; }

    // One SDL event as the window would get it (tests feed events through this).
    void handleEvent(const SDL_Event& event);

private:
    bool openSoftware();
    bool openGles();
    void toBackground();
    void toForeground();
    float pixelScaleX() const;
    float pixelScaleY() const;

    SdlHostOptions options_;
    std::shared_ptr<SdlCanvas> canvas_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;  // SDL_GLContext of the window
    std::shared_ptr<EglPbufferContext> pbuffer_;  // shared: the type is only known to GL builds
    Renderer* renderer_ = nullptr;  // owned by the director
    GlesRenderer* glesRenderer_ = nullptr;
    bool open_ = false;
    bool videoStarted_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    bool mouseDown_ = false;
    std::function<void()> onMinimize_, onRestore_;
};

}  // namespace engine
