#pragma once
// Characters a bitmap font lacks, drawn by the TrueType rasterizer
// (Graphics::fontRasterizer()) in the bold face the bitmap fonts are made
// from, at the font's size, on its base line and with its outline, so that
// a text from outside (a store's price) never loses a character. Each
// character is drawn once per font and rasterizer and kept on a texture of
// its own.
#include <string>
#include <unordered_map>

#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture.h"

namespace engine {

class BitmapFontFallback {
public:
    static constexpr const char* kFontName = "Helvetica-Bold";
    static constexpr int kOutlineGrey = 54;  // the bitmap fonts' outline colour

    struct Glyph {
        int xOffset = 0, yOffset = 0;  // from the pen (top of the line) to the picture's top left
        int xAdvance = 0;
        RefPtr<Texture> texture;  // null when nothing could be drawn (no font): the glyph still takes its room
        int width = 0, height = 0;
    };

    // `size` is the pixel size the font was made at, `base` its base line
    // below the top of a line, `outline` its outline width (0: none).
    void configure(int size, int base, int outline, std::string fontName);
    const Glyph& glyph(char32_t codePoint);
    size_t drawnCount() const { return glyphs_.size(); }

private:
    Glyph draw(char32_t codePoint) const;

    int size_ = 0, base_ = 0, outline_ = 0;
    std::string fontName_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    const FontRasterizer* drawnBy_ = nullptr;  // the rasterizer the kept glyphs came from
};

}  // namespace engine
