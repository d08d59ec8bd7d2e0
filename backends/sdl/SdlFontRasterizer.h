#pragma once
// Text through SDL_ttf in the fonts of SdlFontTable. Opened fonts are kept
// per face and pixel size. A name outside the table, or a face whose file is
// missing, falls back along the table with one log line; with no font file
// at all, sizes are estimated and nothing is drawn.
#include <map>
#include <string>
#include <utility>

#include "engine/render/EstimatedFontRasterizer.h"
#include "engine/render/FontRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFontRasterizer : public FontRasterizer {
public:
    SdlFontRasterizer();
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    FontMetrics metrics(const std::string& fontName, float fontSize) override;
    float measure(const std::string& fontName, float fontSize, std::string_view line) override;
    Image render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) override;

    // The font file a name resolves to on this machine ("" when none).
    std::string fontFileFor(const std::string& fontName);
    int renderCount() const { return renders_; }

private:
    struct Face {
        std::string path;
        int index = 0;
    };
    const Face* faceFor(const std::string& fontName);
    TTF_Font* fontFor(const std::string& fontName, float fontSize);

    bool ready_ = false;
    std::map<std::string, Face> faces_;  // by font name; empty path: none found
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by face path + index and pixel size
    EstimatedFontRasterizer estimate_;
    int renders_ = 0;
};

}  // namespace engine
