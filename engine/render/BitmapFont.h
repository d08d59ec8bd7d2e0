#pragma once
// A bitmap font read from an AngelCode .fnt text file: line height, base
// line, glyph rectangles on page pictures, and kerning pairs. Values are in
// page pixels. Lines that do not parse are skipped with a log line; a file
// without a "common" line or a page gives no font. A character without a
// glyph is drawn by its fallback (BitmapFontFallback) at the font's size.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/BitmapFontFallback.h"

namespace engine {

class BitmapFont : public Ref {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // on the page
        int xOffset = 0, yOffset = 0;             // from the pen (top of the line) to the glyph's top left
        int xAdvance = 0;
        int page = 0;
    };

    // `directory` is joined before the page file names ("" for none);
    // `name` identifies the font in log lines. Null when the text is no font.
    static RefPtr<BitmapFont> parse(std::string_view text, const std::string& directory, const std::string& name);

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const std::string& name() const { return name_; }
    // Asset paths of the page pictures, by page id.
    const std::vector<std::string>& pagePaths() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }
    const Glyph* glyph(char32_t codePoint) const;
    // The pen adjustment between two characters (0 when the file gives none).
    int kerning(char32_t first, char32_t second) const;

    // One log line the first time a text asks for a character the font lacks.
    void reportMissing(char32_t codePoint);
    // Draws the characters the font lacks.
    BitmapFontFallback& fallback() { return fallback_; }
    // The pixel size and outline width the "info" line gives (0 when it gives none).
    int size() const { return size_; }
    int outline() const { return outline_; }

private:
    BitmapFont() = default;
    bool parseLine(std::string_view line, const std::string& directory, int lineNumber);

    std::string name_;
    int lineHeight_ = 0;
    int base_ = 0;
    int size_ = 0;
    int outline_ = 0;
    bool hasCommon_ = false;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kernings_;
    std::set<char32_t> reported_;
    BitmapFontFallback fallback_;
};

}  // namespace engine
