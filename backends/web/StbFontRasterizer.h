#pragma once
// Text through stb_truetype (Debian's libstb-dev) in the fonts of
// SdlFontTable, read from the asset files, for a build without SDL_ttf: the
// browser build. Metrics follow what SDL_ttf reports for the same font and
// pixel size (ascent, height and line skip rounded up from the font's
// horizontal header; advances and kerning rounded to whole pixels), so text
// lays out as on the desktop. A font file is read once and kept. A name
// outside the table, or a file that is missing or no font, falls back along
// the table with one log line; with no font at all, sizes are estimated and
// nothing is drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/EstimatedFontRasterizer.h"
#include "engine/render/FontRasterizer.h"

namespace engine {

class StbFontRasterizer : public FontRasterizer {
public:
    StbFontRasterizer();
    ~StbFontRasterizer() override;
    StbFontRasterizer(const StbFontRasterizer&) = delete;
    StbFontRasterizer& operator=(const StbFontRasterizer&) = delete;

    FontMetrics metrics(const std::string& fontName, float fontSize) override;
    float measure(const std::string& fontName, float fontSize, std::string_view line) override;
    Image render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) override;
    int renderCount() const { return renders_; }

private:
    struct Face;
    struct Sized {
        const Face* face = nullptr;
        float scale = 0;
        int ascent = 0, height = 0, lineSkip = 0;
    };
    const Face* faceFor(const std::string& fontName);
    // The face at a whole pixel size; no face when none opens.
    Sized sized(const std::string& fontName, float fontSize);
    // The pen's move after character i (its advance, and the kerning to the next), whole pixels.
    int advanceAt(const Sized& font, const std::u32string& text, std::size_t i) const;
    int advanceOf(const Sized& font, const std::u32string& text) const;

    std::map<std::string, std::unique_ptr<Face>> faces_;  // asset path -> font (null: missing or no font)
    std::map<std::string, const Face*> chosen_;          // font name -> face (null: none)
    EstimatedFontRasterizer estimate_;
    int renders_ = 0;
};

}  // namespace engine
