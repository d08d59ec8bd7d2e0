#pragma once
// Draws single lines of text in a named font. The host installs the real one
// (Graphics::setFontRasterizer); TextLayout breaks text into lines, aligns
// them and asks the rasterizer for each. Sizes are pixels (font size = the
// height the font is set at).
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

struct FontMetrics {
    float lineHeight = 0;  // height of one rendered line
    float lineSkip = 0;    // from the top of one line to the top of the next
    float ascent = 0;      // from the top of a line to its base line (0: not known)
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    virtual FontMetrics metrics(const std::string& fontName, float fontSize) = 0;
    // Advance width of one line (no line breaks in it).
    virtual float measure(const std::string& fontName, float fontSize, std::string_view line) = 0;
    // One line, metrics().lineHeight high and measure() wide (rounded up),
    // in `color` on transparent. A rasterizer without fonts gives a size-only image.
    virtual Image render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) = 0;
};

}  // namespace engine
