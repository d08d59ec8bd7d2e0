/*
 * Turns a font name and size into an open SDL_ttf font, then measures or draws one line of text
 * with it. fontFor() rounds the size, asks fileFor() for the asset path and opens the font over
 * bytes held in bytes_. Each stage keeps its answer, failures included, so a bad file or size is
 * tried and logged once. When no font comes out of this, the public calls fall back to the
 * estimating rasterizer.
 */
#include "backends/sdl/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "backends/sdl/SdlFontTable.h"
#include "backends/sdl/SdlSurfaceImage.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace engine {
namespace {

constexpr int kProbeSize = 16;  // pixel size a font file is tried at before it is taken

// A font over bytes that the rasterizer keeps for as long as the font is open.
TTF_Font* openFont(const std::vector<std::uint8_t>& bytes, int pixels) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails; the
    // 0 picks the first face in the file.
    return TTF_OpenFontIndexRW(source, 1, pixels, 0);
}

}  // namespace

SdlFontRasterizer::SdlFontRasterizer(std::unique_ptr<AssetFiles> fontFiles) : ownFiles_(std::move(fontFiles)) {
    ready_ = TTF_Init() == 0;
    if (!ready_) log("SDL_ttf did not start (%s); text is measured, not drawn", TTF_GetError());
}

SdlFontRasterizer::~SdlFontRasterizer() {
    // Fonts close before TTF_Quit() and before bytes_ goes, since SDL_ttf reads glyphs from those
    // bytes for as long as a font is open.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

AssetFiles& SdlFontRasterizer::files() { return ownFiles_ ? *ownFiles_ : Platform::files(); }

// Returns a pointer into files_, whose map nodes do not move when other names are added. An empty
// stored path means that the search failed before, and gives null without searching again.
const std::string* SdlFontRasterizer::fileFor(const std::string& fontName) {
    auto found = files_.find(fontName);
    if (found != files_.end()) return found->second.empty() ? nullptr : &found->second;

    if (!SdlFontTable::isKnown(fontName)) log("font \"%s\" is not one of the game's fonts; using the regular face", fontName.c_str());
    std::string chosen;
    for (std::string_view candidate : SdlFontTable::filesFor(fontName)) {
        std::string path(candidate);
        // Several names can list the same file. Only the first to reach it reads it; a later one
        // finds either the bytes or the empty entry of a file that failed.
        auto [kept, fresh] = bytes_.try_emplace(path);
        if (fresh && ready_) kept->second = files().readBytes(path);
        TTF_Font* probe = kept->second.empty() ? nullptr : openFont(kept->second, kProbeSize);
        if (probe) {
            TTF_CloseFont(probe);
            chosen = path;
            break;
        }
        if (fresh && ready_)
            log("font %s is missing or no font (for \"%s\"); trying the next", path.c_str(), fontName.c_str());
        // Empties the bytes but keeps the entry, which marks the file as tried: the next name
        // skips it without reading or logging.
        kept->second.clear();
    }
    if (chosen.empty() && ready_) log("no font file for \"%s\"; its text is not drawn", fontName.c_str());
    auto& stored = files_[fontName] = chosen;
    return stored.empty() ? nullptr : &stored;
}

TTF_Font* SdlFontRasterizer::fontFor(const std::string& fontName, float fontSize) {
    if (!ready_) return nullptr;
    // Rounds to whole pixels, so 15.6 and 16.2 share the font opened at 16, while 0.4 becomes 0
    // and gives no font.
    int pixels = int(std::lround(fontSize));
    if (pixels <= 0) return nullptr;
    const std::string* file = fileFor(fontName);
    if (!file) return nullptr;
    // Keyed by file rather than by name, so names that resolve to one file share its open fonts.
    auto key = std::make_pair(*file, pixels);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = openFont(bytes_[*file], pixels);
    if (!font) log("font %s did not open at %d px: %s", file->c_str(), pixels, TTF_GetError());
    // A null is stored too, so a size that failed to open is not tried again for each text.
    fonts_[key] = font;
    return font;
}

FontMetrics SdlFontRasterizer::metrics(const std::string& fontName, float fontSize) {
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return estimate_.metrics(fontName, fontSize);
    return {float(TTF_FontHeight(font)), float(TTF_FontLineSkip(font)), float(TTF_FontAscent(font))};
}

float SdlFontRasterizer::measure(const std::string& fontName, float fontSize, std::string_view line) {
    TTF_Font* font = fontFor(fontName, fontSize);
    if (!font) return estimate_.measure(fontName, fontSize, line);
    if (line.empty()) return 0;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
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
    const std::string* file = fileFor(fontName);
    return file ? *file : std::string();
}

bool SdlFontRasterizer::hasGlyph(const std::string& fontName, char32_t codePoint) {
    // Any size would do, as the glyphs in a file do not depend on it; the probe size is one the
    // file has already opened at.
    TTF_Font* font = fontFor(fontName, float(kProbeSize));
    return font && TTF_GlyphIsProvided32(font, Uint32(codePoint)) != 0;
}

}  // namespace engine
