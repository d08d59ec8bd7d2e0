/*
 * Works out text sizes from the font size and the code points alone, ignoring the font's name;
 * render() joins the two estimates into an image without pixels.
 */
#include "engine/render/EstimatedFontRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Utf8.h"

namespace engine {

FontMetrics EstimatedFontRasterizer::metrics(const std::string&, float fontSize) {
    float size = std::max(fontSize, 0.0f);
    // Fills line height and line skip; ascent keeps its 0, which means not known.
    return {std::ceil(size * 1.2f), std::ceil(size * 1.2f)};
}

float EstimatedFontRasterizer::measure(const std::string&, float fontSize, std::string_view line) {
    float width = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        char32_t c = utf8::next(line, pos);
        // Code points from U+1100 up count as full width: a Latin letter and a kana at size 20
        // give 10 + 20 = 30.
        width += c < 0x1100 ? fontSize * 0.5f : fontSize;
    }
    return width;
}

Image EstimatedFontRasterizer::render(const std::string& fontName, float fontSize, std::string_view line, Color3B) {
    return Image::sizeOnly(int(std::ceil(measure(fontName, fontSize, line))), int(metrics(fontName, fontSize).lineHeight));
}

}  // namespace engine
