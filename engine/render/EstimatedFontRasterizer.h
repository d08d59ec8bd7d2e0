#pragma once
// The rasterizer of machines without fonts: estimates sizes (a Latin
// character half the font size wide, a Japanese one the full size, lines
// 1.2 times the size apart) and draws nothing. Logic tests lay out with it.
#include "engine/render/FontRasterizer.h"

namespace engine {

class EstimatedFontRasterizer : public FontRasterizer {
public:
    FontMetrics metrics(const std::string& fontName, float fontSize) override;
    float measure(const std::string& fontName, float fontSize, std::string_view line) override;
    Image render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) override;
};

}  // namespace engine
