#pragma once
// An offscreen SDL frame for picture tests: opening it makes the director
// draw into an offscreen canvas (640 x 960 unless a size is given); the frame can
// then be measured (brightness, what shows where a finger taps each control)
// and written as PNG files for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl/SdlCanvas.h"
#include "backends/sdl/SdlHost.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "ui/LayoutInspector.h"

namespace testsupport {

class OffscreenFrame {
public:
    bool open(int width = 640, int height = 960) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::SdlHostOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        host_ = std::make_unique<engine::SdlHost>(options);
        return host_->open();
    }
    void close() { host_.reset(); }
    // Runs frames through the host (director step and drawing).
    void run(int frames) { host_->run(frames); }

    // Mean brightness of the last frame, 0..255, sampled every 16 pixels.
    double brightness() const { return brightness(0, host_->height()); }
    // The same over the rows [top, bottom) and the columns [left, right)
    // (pixels, origin top left; all columns unless given).
    double brightness(int top, int bottom, int left = 0, int right = 1 << 30) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, top); y < std::min(bottom, host_->height()); y += 16)
            for (int x = std::max(0, left); x < std::min(right, host_->width()); x += 16, ++n) {
                auto p = host_->canvas()->pixelAt(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return n ? sum / n : 0;
    }
    // On the last frame, every control a finger can reach shows its own
    // picture at its middle, where the finger taps it (nothing is drawn
    // over it); controls whose middle is transparent or still fading are
    // skipped. Returns how many were checked.
    int expectControlsShowWhereTapped(const std::string& where) const {
        engine::Scene* running = engine::Director::instance().runningScene();
        if (!running) return 0;
        int checked = 0;
        LayoutInspector inspector(running);
        for (const auto& c : inspector.reachableControls()) {
            auto* item = dynamic_cast<engine::MenuItemSprite*>(c.node);
            auto* sprite = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
            if (!sprite || !sprite->isVisible() || sprite->getOpacity() < 255) continue;
            const engine::Texture* texture = sprite->getTexture();
            // The renderer lets a picture file's pixels go once uploaded; read them again.
            if (!texture || !texture->restorePixels()) continue;
            const engine::Image& image = texture->image();
            const engine::Rect& region = sprite->getTextureRect();
            int tx = int(region.origin.x + region.size.width / 2), ty = int(region.origin.y + region.size.height / 2);
            if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) continue;
            const std::uint8_t* texel = &image.pixels[(size_t(ty) * size_t(image.width) + size_t(tx)) * 4];
            if (texel[3] < 250) continue;
            engine::Rect box = LayoutInspector::screenBox(item);
            engine::Vec2 middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            if (!c.box.containsPoint(middle)) continue;  // cut by its list
            engine::Color3B tint = sprite->getColor();
            const int want[3] = {texel[0] * tint.r / 255, texel[1] * tint.g / 255, texel[2] * tint.b / 255};
            engine::Vec2 pixel = engine::Director::instance().convertToUI(middle);
            // The closest of the 3 x 3 pixels around the middle (scaling moves a picture by a pixel).
            int best = 1 << 30;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    auto got = host_->canvas()->pixelAt(int(pixel.x) + dx, int(pixel.y) + dy);
                    int d = 0;
                    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(got[size_t(k)]) - want[k]));
                    best = std::min(best, d);
                }
            EXPECT_LE(best, 40) << where << ": " << c.path << " does not show its picture where it is tapped";
            ++checked;
        }
        EXPECT_GT(checked, 0) << where << ": no control could be looked at";
        return checked;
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
