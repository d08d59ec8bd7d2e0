#include "backends/sdl/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>

#include "backends/sdl/SdlFontTable.h"
#include "backends/sdl/SdlSurfaceImage.h"
#include "engine/base/Log.h"

namespace engine {

SdlFontRasterizer::SdlFontRasterizer() {
    ready_ = TTF_Init() == 0;
    if (!ready_) log("SDL_ttf did not start (%s); text is measured, not drawn", TTF_GetError());
}

SdlFontRasterizer::~SdlFontRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

const SdlFontRasterizer::Face* SdlFontRasterizer::faceFor(const std::string& fontName) {
    auto found = faces_.find(fontName);
    if (found != faces_.end()) return found->second.path.empty() ? nullptr : &found->second;

    if (!SdlFontTable::isKnown(fontName)) log("font \"%s\" is not one of the game's fonts; using the regular face", fontName.c_str());
    Face face;
    bool first = true;
    for (const FontFace& candidate : SdlFontTable::facesFor(fontName)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate.path, ec)) {
            face = {candidate.path, candidate.faceIndex};
            break;
        }
        if (first) log("font file missing: %s (for \"%s\"); trying the next", candidate.path, fontName.c_str());
        first = false;
    }
    if (face.path.empty()) log("no font file for \"%s\"; its text is not drawn", fontName.c_str());
    auto& stored = faces_[fontName] = face;
    return stored.path.empty() ? nullptr : &stored;
}

TTF_Font* SdlFontRasterizer::fontFor(const std::string& fontName, float fontSize) {
    if (!ready_) return nullptr;
    int pixels = int(std::lround(fontSize));
    if (pixels <= 0) return nullptr;
    const Face* face = faceFor(fontName);
    if (!face) return nullptr;
    auto key = std::make_pair(face->path + "#" + std::to_string(face->index), pixels);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(face->path.c_str(), pixels, face->index);
    if (!font) log("font %s did not open at %d px: %s", face->path.c_str(), pixels, TTF_GetError());
    fonts_[key] = font;
    return font;
}

FontMetrics SdlFontRasterizer::metrics(const std::string& fontName, float fontSize) {
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return estimate_.metrics(fontName, fontSize);
    return {float(TTF_FontHeight(font)), float(TTF_FontLineSkip(font))};
}

float SdlFontRasterizer::measure(const std::string& fontName, float fontSize, std::string_view line) {
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return estimate_.measure(fontName, fontSize, line);
    if (line.empty()) return 0;
    std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

Image SdlFontRasterizer::render(const std::string& fontName, float fontSize, std::string_view line, Color3B color) {
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return estimate_.render(fontName, fontSize, line, color);
    if (line.empty()) return {};
    ++renders_;
    std::string text(line);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!glyphs) {
        log("text not drawn (%s): %s", TTF_GetError(), text.c_str());
        return {};
    }
    return takeSurfaceAsImage(glyphs);
}

std::string SdlFontRasterizer::fontFileFor(const std::string& fontName) {
    const Face* face = faceFor(fontName);
    return face ? face->path : std::string();
}

}  // namespace engine
