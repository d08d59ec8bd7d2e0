/*
 * Turns UTF-8 lines into pixel sizes and images with stb_truetype. Each public call goes through
 * sized(), which picks a face by way of faceFor() and scales its vertical metrics; without a face
 * the call is passed to estimate_. Measuring and drawing both move the pen by advanceAt(), so an
 * image is as wide as the measured line. faces_ owns the loaded fonts and chosen_ points into it,
 * so entries of faces_ must not be dropped while chosen_ refers to them.
 */
#include "backends/web/StbFontRasterizer.h"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "backends/sdl/SdlFontTable.h"
#include "engine/base/Log.h"
#include "engine/render/Utf8.h"
#include "engine/services/Platform.h"

namespace engine {

// stbtt_fontinfo keeps a pointer into bytes, so the two live together and bytes must not change
// after stbtt_InitFont. Faces are held by unique_ptr, so their address stays the same.
struct StbFontRasterizer::Face {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascender = 0, descender = 0, lineGap = 0;  // font units
};

namespace {

// Rounded up as FreeType's 26.6 fixed point rounds: a value a hair above a
// whole pixel (by float error) stays on it.
int ceilPixels(float value) { return int(std::ceil(value - 1.0f / 128)); }

}  // namespace

StbFontRasterizer::StbFontRasterizer() = default;
// Defined here because destroying the unique_ptrs in faces_ needs the complete Face, which the
// header only declares.
StbFontRasterizer::~StbFontRasterizer() = default;

const StbFontRasterizer::Face* StbFontRasterizer::faceFor(const std::string& fontName) {
    // A null answer is remembered too, so a name without any font is searched and logged once.
    if (auto found = chosen_.find(fontName); found != chosen_.end()) return found->second;
    if (!SdlFontTable::isKnown(fontName))
        log("font \"%s\" is not one of the game's fonts; using the regular face", fontName.c_str());
    const Face* chosen = nullptr;
    for (std::string_view candidate : SdlFontTable::filesFor(fontName)) {
        std::string path(candidate);
        // A path that fails keeps its null entry, so another font name that falls back to the same
        // file doesn't read it again.
        auto [kept, fresh] = faces_.try_emplace(path);
        if (fresh) {
            auto face = std::make_unique<Face>();
            face->bytes = Platform::files().readBytes(path);
            // Empty bytes skip stb, which would read a header from them; -1 is also what stb
            // returns when there is no font at the index.
            const int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
            if (offset >= 0 && stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
                stbtt_GetFontVMetrics(&face->info, &face->ascender, &face->descender, &face->lineGap);
                kept->second = std::move(face);
            } else {
                log("font %s is missing or no font (for \"%s\"); trying the next", path.c_str(), fontName.c_str());
            }
        }
        if (kept->second) {
            chosen = kept->second.get();
            break;
        }
    }
    if (!chosen) log("no font file for \"%s\"; its text is not drawn", fontName.c_str());
    chosen_[fontName] = chosen;
    return chosen;
}

StbFontRasterizer::Sized StbFontRasterizer::sized(const std::string& fontName, float fontSize) {
    Sized font;
    // Sizes snap to whole pixels: 17.6 becomes 18, while 0.4 becomes 0 and yields no face.
    const int pixels = int(std::lround(fontSize));
    if (pixels <= 0) return font;
    font.face = faceFor(fontName);
    if (!font.face) return font;
    font.scale = stbtt_ScaleForMappingEmToPixels(&font.face->info, float(pixels));
    const float ascender = float(font.face->ascender) * font.scale;
    // The descender is negative below the baseline, so subtracting it adds height. With 2048 units
    // to the em at 16 pixels, ascender 1900 and descender -500 give 14.84 and -3.91: ascent 15,
    // height 19 (from 18.75).
    const float descender = float(font.face->descender) * font.scale;
    font.ascent = ceilPixels(ascender);
    font.height = ceilPixels(ascender - descender);
    font.lineSkip = ceilPixels(ascender - descender + float(font.face->lineGap) * font.scale);
    return font;
}

// Advance and kerning are rounded separately: 7.4 and -0.6 give 7 - 1 = 6, where rounding the sum
// 6.8 would give 7. The last character has no kerning.
int StbFontRasterizer::advanceAt(const Sized& font, const std::u32string& text, std::size_t i) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font.face->info, int(text[i]), &advance, &bearing);
    int pixels = int(std::lround(float(advance) * font.scale));
    if (i + 1 < text.size())
        pixels += int(std::lround(
            float(stbtt_GetCodepointKernAdvance(&font.face->info, int(text[i]), int(text[i + 1]))) * font.scale));
    return pixels;
}

int StbFontRasterizer::advanceOf(const Sized& font, const std::u32string& text) const {
    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) pen += advanceAt(font, text, i);
    return pen;
}

FontMetrics StbFontRasterizer::metrics(const std::string& fontName, float fontSize) {
    Sized font = sized(fontName, fontSize);
    if (!font.face) return estimate_.metrics(fontName, fontSize);
    return {float(font.height), float(font.lineSkip), float(font.ascent)};
}

float StbFontRasterizer::measure(const std::string& fontName, float fontSize, std::string_view line) {
    Sized font = sized(fontName, fontSize);
    if (!font.face) return estimate_.measure(fontName, fontSize, line);
    if (line.empty()) return 0;
    return float(advanceOf(font, utf8::decode(line)));
}

Image StbFontRasterizer::render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) {
    Sized font = sized(fontName, fontSize);
    if (!font.face) return estimate_.render(fontName, fontSize, line, color);
    if (line.empty()) return {};
    // Counts only lines drawn with a real face; estimated and empty ones return earlier.
    ++renders_;
    const std::u32string text = utf8::decode(line);
    const int width = advanceOf(font, text);
    // At least one pixel each way, as a line can have an advance of zero.
    Image image = Image::blank(std::max(width, 1), std::max(font.height, 1));
    if (image.isEmpty()) return image;
    // Every pixel gets the text colour, even where nothing is drawn, so smoothing at glyph edges
    // doesn't mix in another colour. The glyph loop then writes only alpha.
    for (std::size_t p = 0; p < image.pixels.size(); p += 4) {
        image.pixels[p] = color.r;
        image.pixels[p + 1] = color.g;
        image.pixels[p + 2] = color.b;
    }
    const stbtt_fontinfo* info = &font.face->info;
    std::vector<std::uint8_t> coverage;
    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int codePoint = int(text[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the pen on the baseline with y growing downwards, so y0 is
        // negative above it: with ascent 15 and y0 -11 the glyph starts at row 4.
        stbtt_GetCodepointBitmapBox(info, codePoint, font.scale, font.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            coverage.assign(std::size_t(w) * std::size_t(h), 0);
            stbtt_MakeCodepointBitmap(info, coverage.data(), w, h, w, font.scale, font.scale, codePoint);
            // Glyphs may overlap (kerning, wide bearings): the darker coverage wins.
            for (int y = 0; y < h; ++y) {
                const int row = font.ascent + y0 + y;
                if (row < 0 || row >= image.height) continue;
                for (int x = 0; x < w; ++x) {
                    const int column = pen + x0 + x;
                    // A glyph may reach left of the first pen position or past the last advance;
                    // those columns are cut off.
                    if (column < 0 || column >= image.width) continue;
                    std::uint8_t& alpha = image.pixels[(std::size_t(row) * std::size_t(image.width) + std::size_t(column)) * 4 + 3];
                    alpha = std::max(alpha, coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
                }
            }
        }
        // Runs for glyphs without a bitmap too, so a space still moves the pen.
        pen += advanceAt(font, text, i);
    }
    return image;
}

}  // namespace engine
