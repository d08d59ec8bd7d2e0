#pragma once
// Lays text out in lines for a TrueType label: breaks at "\n" and, given a
// wrap width, before the first character that would run past it (Japanese
// text breaks between any two characters except before closing marks and
// small kana; Latin text breaks after spaces), then draws the lines aligned
// in a box. Pixels throughout.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/TextAlignment.h"

namespace engine {

class TextLayout {
public:
    // Pictures are cut to this many pixels a side (a broken size must not take all memory).
    static constexpr int kMaxPictureSide = 8192;

    struct Line {
        std::string text;
        float width = 0;
    };

    // wrapWidth <= 0: no wrapping.
    static TextLayout make(FontRasterizer& rasterizer, const std::string& fontName, float fontSize,
                           std::string_view text, float wrapWidth);

    const std::vector<Line>& lines() const { return lines_; }
    // Widest line, and the height of all lines.
    Size size() const { return {width_, height_}; }
    const FontMetrics& metrics() const { return metrics_; }

    // The lines in `color` on transparent, in a box of `box` pixels (a zero
    // width or height takes the text's own), cut at the box's edges. Size only
    // when the rasterizer draws nothing.
    Image rasterize(FontRasterizer& rasterizer, Size box, TextAlignment horizontal, VerticalTextAlignment vertical,
                    Color3B color) const;

private:
    void addParagraph(FontRasterizer& rasterizer, std::string_view paragraph, float wrapWidth);
    void addLine(FontRasterizer& rasterizer, std::string text);

    std::string fontName_;
    float fontSize_ = 0;
    FontMetrics metrics_;
    std::vector<Line> lines_;
    float width_ = 0, height_ = 0;
};

}  // namespace engine
