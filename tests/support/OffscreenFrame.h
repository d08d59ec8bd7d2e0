#pragma once
// An offscreen SDL frame for picture tests: opening it makes the director
// draw into an offscreen canvas of the default window size; the frame can
// then be measured and written as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl/SdlHost.h"

namespace testsupport {

class OffscreenFrame {
public:
    bool open() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::SdlHostOptions options;
        options.headless = true;
        host_ = std::make_unique<engine::SdlHost>(options);
        return host_->open();
    }
    void close() { host_.reset(); }
    // Runs frames through the host (director step and drawing).
    void run(int frames) { host_->run(frames); }

    // Mean brightness of the last frame, 0..255, sampled every 16 pixels.
    double brightness() const {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < host_->height(); y += 16)
            for (int x = 0; x < host_->width(); x += 16, ++n) {
                auto p = host_->canvas()->pixelAt(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return n ? sum / n : 0;
    }
    // Writes the last frame under the test's temporary folder.
    void shot(const std::string& fileName) const {
        std::string path = ::testing::TempDir() + fileName;
        EXPECT_TRUE(host_->screenshot(path)) << path;
    }

private:
    std::unique_ptr<engine::SdlHost> host_;
};

}  // namespace testsupport
