// velune-demo [--headless] [--frames N] [--screenshot PNG] [--size WxH]:
// the drawing demo in a window (until closed, or N frames) or offscreen
// (N frames, 2 by default), then optionally the last frame as PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/sdl/SdlHost.h"
#include "engine/scene/Director.h"
#include "hosts/demo/DemoScene.h"

namespace {

// Gives 2, the exit code for a bad command line, while 1 stands for a failure during the run.
int usage() {
    std::fprintf(stderr, "usage: velune-demo [--headless] [--frames N] [--screenshot PNG] [--size WxH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SdlHostOptions options;
    options.title = "Velune Card - drawing demo";
    // Negative until --frames is given, so the default can wait until --headless is known.
    int frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that lacks its value matches no branch below and ends in usage().
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
            // Also catches text that is no number, for which atoi gives 0.
            if (frames <= 0) return usage();
        } else if (arg == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0)
                return usage();
        } else {
            return usage();
        }
    }
    // With no window there is nothing to close, so a headless run needs a frame count of its own.
    if (frames < 0) frames = options.headless ? 2 : 0;

    engine::SdlHost host(options);
    if (!host.open()) return 1;
    engine::Director& director = engine::Director::instance();
    // Tied to a width of 640: a window 640 wide gives 1, one 1280 wide gives 0.5.
    director.setContentScaleFactor(640.0f / float(options.width));
    director.setAnimationInterval(1.0 / 60);
    host.setOnMinimize([&] { director.stopAnimation(); });
    host.setOnRestore([&] { director.startAnimation(); });
    director.runWithScene(demo::DemoScene::create());
    host.run(frames);
    int status = 0;
    // Taken while the host is still open; a failure changes the exit code but does not skip the
    // cleanup below.
    if (!screenshot.empty() && !host.screenshot(screenshot)) status = 1;
    engine::Director::reset();
    host.close();
    return status;
}
