#pragma once
// The game in a web page: a WebGL 1 context on the page's canvas drawn by
// the GL ES renderer, the browser's backends installed in the engine's
// slots, and the frame loop on the browser's animation frames through the
// director's frame pacer (the game steps 60 times a second whatever the
// display's rate). The page (page.js) sizes the canvas, turns pointer
// events into the game frame's pixels and calls the entry points in main.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class WebHostCalls;
namespace engine {
class WebAudioEngine;
}

struct WebOptions {
    int widthPixels = 640;  // the game frame the game lays out for (the canvas at the start)
    int heightPixels = 960;
    std::optional<std::int64_t> clockSeconds;  // the game's wall clock at start
    std::optional<std::uint64_t> holdAt;       // tests: see WebProgram::holdAt
    std::string eventServer;                   // empty: the game's own default
};

class WebProgram {
public:
    static WebProgram& instance();

    // Opens the canvas's context and starts the game; false (logged) when no WebGL.
    bool start(const WebOptions& options);
    // One animation frame at the page's clock (milliseconds).
    void frame(double nowMilliseconds);
    // phase 0 began, 1 moved, 2 ended, 3 cancelled; the point as a share
    // (0..1) of the canvas's width and height from its top left.
    void touch(int phase, int id, float x, float y);
    // The canvas's drawing buffer has a new size in device pixels.
    void resize(int widthPixels, int heightPixels);
    void setHidden(bool hidden);
    // The WebGL context was lost and is back, empty: shaders and textures again.
    void contextRestored();
    // Tests: the game steps up to `frames` steps in all and then stays there
    // (drawing the same frame) until held elsewhere; nothing lets it go on at
    // the pacer's rate. Near the hold it steps once per animation frame, so
    // it stops exactly there, and host answers count those steps, so a run
    // replays a desktop script frame by frame.
    void holdAt(std::optional<std::uint64_t> frames) { holdAt_ = frames; }
    // Benchmarks: the time of the page's frame calls (steps and drawing) since
    // the last reset, in milliseconds, at quantile q (0..1); 0 with none.
    double frameMilliseconds(double q) const;
    void resetFrameTimes() { frameTimes_.clear(); }

private:
    WebProgram() = default;
    bool openDrawing(int widthPixels, int heightPixels);
    void installServices();

    // One animation frame while held: one step if the hold is not reached.
    void heldFrame(double nowSeconds);

    WebOptions options_;
    std::optional<std::uint64_t> holdAt_;
    std::vector<double> frameTimes_;  // the last kKeptFrameTimes calls
    static constexpr std::size_t kKeptFrameTimes = 4096;
    bool contextOpen_ = false;
    bool started_ = false;
    bool hidden_ = false;
    bool firstFrameReported_ = false;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    WebHostCalls* host_ = nullptr;
    engine::WebAudioEngine* audio_ = nullptr;
};
