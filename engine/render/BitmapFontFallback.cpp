/*
 * Draws single characters to match a bitmap font and keeps them by code point. glyph() answers
 * from the map or calls draw(), which has the rasterizer render the character in white, adds the
 * outline, crops the picture to its ink and shifts the offsets to match. configure() has to come
 * first, because without a size draw() returns an empty glyph that takes no room.
 */
#include "engine/render/BitmapFontFallback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Graphics.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// The glyph (white ink on transparent) over its outline: the ink's alpha
// spread by `radius` pixels in grey, the picture grown by `radius` each side.
Image withOutline(const Image& ink, int radius) {
    Image out = Image::blank(ink.width + 2 * radius, ink.height + 2 * radius);
    // Points outside the ink count as transparent, which lets the loops below reach past its edges
    // without checks of their own.
    auto inkAlpha = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= ink.width || y >= ink.height) return 0;
        return ink.pixels[(size_t(y) * size_t(ink.width) + size_t(x)) * 4 + 3];
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int spread = 0;
            // Takes the strongest ink alpha within a disc around the pixel; radius 1 covers the
            // pixel itself and its four direct neighbours.
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius)
                        spread = std::max(spread, inkAlpha(x - radius + dx, y - radius + dy));
            // Half-covered white ink with a = 128 over a full outline (spread 255) gives alpha 128
            // + 127 = 255 and a channel value of (255 * 128 + 54 * 127) / 255 = 154, a blend of
            // white and the outline grey.
            int a = inkAlpha(x - radius, y - radius);
            std::uint8_t* px = &out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            // ink over outline, straight alpha
            int alpha = a + spread * (255 - a) / 255;
            // The colour below is divided by alpha, so it must not be 0; the pixel is already
            // transparent from blank().
            if (alpha == 0) continue;
            for (int ch = 0; ch < 3; ++ch) {
                // A non-zero a means the point lies inside the ink picture, which keeps this index
                // in range.
                int inkValue =
                    a ? ink.pixels[(size_t(y - radius) * size_t(ink.width) + size_t(x - radius)) * 4 + size_t(ch)] : 0;
                px[ch] =
                    std::uint8_t((inkValue * a + BitmapFontFallback::kOutlineGrey * spread * (255 - a) / 255) / alpha);
            }
            px[3] = std::uint8_t(alpha);
        }
    }
    return out;
}

// The smallest rectangle holding every pixel with alpha; false when there is none.
bool inkBounds(const Image& image, int& left, int& top, int& right, int& bottom) {
    // The bounds start inside out, so the first pixel with alpha sets all four, and right stays -1
    // when there is none.
    left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right >= 0;
}

// Copies row by row without checking bounds: the rectangle must lie inside the image, as the one
// from inkBounds() does.
Image crop(const Image& image, int left, int top, int width, int height) {
    Image out = Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        std::copy_n(&image.pixels[(size_t(top + y) * size_t(image.width) + size_t(left)) * 4], size_t(width) * 4,
                    &out.pixels[size_t(y) * size_t(width) * 4]);
    return out;
}

}  // namespace

void BitmapFontFallback::configure(int size, int base, int outline, std::string fontName) {
    size_ = size;
    base_ = base;
    outline_ = std::max(outline, 0);
    fontName_ = std::move(fontName);
    glyphs_.clear();
}

// The reference stays good while more characters are added, but not after configure() or a later
// call that finds another rasterizer, since both clear the map.
const BitmapFontFallback::Glyph& BitmapFontFallback::glyph(char32_t codePoint) {
    FontRasterizer* rasterizer = &Graphics::fontRasterizer();
    if (rasterizer != drawnBy_) {  // a new rasterizer (the host's real one after a measuring one): draw anew
        glyphs_.clear();
        drawnBy_ = rasterizer;
    }
    auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second;
    return glyphs_.emplace(codePoint, draw(codePoint)).first->second;
}

BitmapFontFallback::Glyph BitmapFontFallback::draw(char32_t codePoint) const {
    Glyph glyph;
    if (size_ <= 0) return glyph;
    std::string text;
    utf8::append(text, codePoint);
    FontRasterizer& fonts = Graphics::fontRasterizer();
    float size = float(size_);
    FontMetrics metrics = fonts.metrics(kFontName, size);
    // Without a known ascent, 80% of the line height is used: a 20 pixel line gives 16.
    float ascent = metrics.ascent > 0 ? metrics.ascent : std::round(metrics.lineHeight * 0.8f);
    int advance = int(std::ceil(fonts.measure(kFontName, size, text)));
    glyph.xOffset = -outline_;
    // Puts the character's base line on the font's: base 40, ascent 30 and outline 2 start the
    // picture 8 pixels below the top of the line.
    glyph.yOffset = base_ - int(std::lround(ascent)) - outline_;
    // The advance is set before anything is rendered, so a space or an undrawable character
    // returned early below still takes its room.
    glyph.xAdvance = advance + 2 * outline_;
    Image line = fonts.render(kFontName, size, text, Color3B::white());
    if (line.isEmpty()) return glyph;  // a space, or nothing the rasterizer could draw
    Image picture;
    if (!line.hasPixels()) {
        picture = Image::sizeOnly(line.width + 2 * outline_, line.height + 2 * outline_);  // a measuring rasterizer
    } else {
        picture = outline_ > 0 ? withOutline(line, outline_) : std::move(line);
        // Only the ink goes on the texture, as on the font's pages.
        int left, top, right, bottom;
        if (!inkBounds(picture, left, top, right, bottom)) return glyph;
        picture = crop(picture, left, top, right - left + 1, bottom - top + 1);
        // Cropping moved the picture's top left corner, so the offsets follow it: xOffset -2 with
        // 3 empty columns cut away becomes 1.
        glyph.xOffset += left;
        glyph.yOffset += top;
    }
    glyph.width = picture.width;
    glyph.height = picture.height;
    char name[64];
    std::snprintf(name, sizeof name, "U+%04X in %s", unsigned(codePoint), fontName_.c_str());
    glyph.texture = Texture::create(std::move(picture), name);
    return glyph;
}

}  // namespace engine
