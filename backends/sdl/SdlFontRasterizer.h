#pragma once
// Text through SDL_ttf in the fonts of SdlFontTable, read from the asset
// files (Platform::files(), or the files given at construction): no path
// outside the assets is opened. A font file is read once and kept; opened
// fonts are kept per file and pixel size. A name outside the table, or a
// file that is missing or no font, falls back along the table with one log
// line; with no font at all, sizes are estimated and nothing is drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/EstimatedFontRasterizer.h"
#include "engine/render/FontRasterizer.h"
#include "engine/services/AssetFiles.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFontRasterizer : public FontRasterizer {
public:
    // Null `fontFiles`: the platform's asset files at the first text.
    explicit SdlFontRasterizer(std::unique_ptr<AssetFiles> fontFiles = nullptr);
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    FontMetrics metrics(const std::string& fontName, float fontSize) override;
    float measure(const std::string& fontName, float fontSize, std::string_view line) override;
    Image render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) override;

    // The asset path of the font file a name resolves to ("" when none).
    std::string fontFileFor(const std::string& fontName);
    // Whether the font of a name has a glyph for the character.
    bool hasGlyph(const std::string& fontName, char32_t codePoint);
    int renderCount() const { return renders_; }

private:
    AssetFiles& files();
    const std::string* fileFor(const std::string& fontName);
    TTF_Font* fontFor(const std::string& fontName, float fontSize);

    bool ready_ = false;
    std::unique_ptr<AssetFiles> ownFiles_;
    std::map<std::string, std::string> files_;  // font name -> asset path; "": none found
    std::map<std::string, std::vector<std::uint8_t>> bytes_;  // asset path -> file (fonts read from it)
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by asset path and pixel size
    EstimatedFontRasterizer estimate_;
    int renders_ = 0;
};

}  // namespace engine
