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
        long measuredBytes = 0;
        int renders = 0;
    };
    // `overhang`: pixels every measured line is wider than its characters (as a glyph's tail).
    explicit BlockFontRasterizer(Counts* counts = nullptr, float overhang = 0) : counts_(counts), overhang_(overhang) {}

    engine::FontMetrics metrics(const std::string& font, float size) override { return estimate_.metrics(font, size); }
    float measure(const std::string& font, float size, std::string_view line) override {
        if (counts_) ++counts_->measures, counts_->measuredBytes += long(line.size());
        return line.empty() ? 0 : estimate_.measure(font, size, line) + overhang_;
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
    float overhang_;
    engine::EstimatedFontRasterizer estimate_;
};

}  // namespace testsupport
