#pragma once
// A rasterizer for layout tests: a Latin character is half the font size
// wide, any other one the full size, lines are 1.2 x size high; a rendered
// line is a solid block of its colour. Counts its calls.
#include "engine/render/EstimatedFontRasterizer.h"

namespace testsupport {

class BlockFontRasterizer : public engine::FontRasterizer {
public:
    struct Counts {
        int measures = 0;
        int renders = 0;
    };
    explicit BlockFontRasterizer(Counts* counts = nullptr) : counts_(counts) {}

    engine::FontMetrics metrics(const std::string& font, float size) override { return estimate_.metrics(font, size); }
    float measure(const std::string& font, float size, std::string_view line) override {
        if (counts_) ++counts_->measures;
        return estimate_.measure(font, size, line);
    }
    engine::Image render(const std::string& font, float size, std::string_view line, engine::Color3B c) override {
        if (counts_) ++counts_->renders;
        engine::Image shape = estimate_.render(font, size, line, c);
        engine::Image image = engine::Image::blank(shape.width, shape.height);
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = c.r, image.pixels[i + 1] = c.g, image.pixels[i + 2] = c.b, image.pixels[i + 3] = 255;
        }
        return image;
    }

private:
    Counts* counts_;
    engine::EstimatedFontRasterizer estimate_;
};

}  // namespace testsupport
