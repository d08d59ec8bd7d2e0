#pragma once
// Text set from a bitmap font (.fnt file and its page pictures). Glyphs are
// placed with the font's offsets, advances and kerning; "\n" starts a new
// line, and lines are aligned left, centred or right within the widest one.
// Sizes are page pixels divided by the content scale factor, like sprites.
// A character the font lacks is drawn by the font's TrueType fallback on
// the same line (one log line per font and character), never dropped.
// Colour tints, opacity fades; anchor (0.5, 0.5), counting.
#include <string>
#include <vector>

#include "engine/render/BitmapFont.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class LabelBMFont : public Node {
public:
    // `fntFile` is an asset path; a missing or broken font gives an empty label.
    static RefPtr<LabelBMFont> create(const std::string& text, const std::string& fntFile,
                                      TextAlignment alignment = TextAlignment::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    const std::string& getFntFile() const { return fntFile_; }
    BitmapFont* getFont() const { return font_.get(); }

    struct PlacedGlyph {
        char32_t codePoint = 0;
        Rect source;  // page pixels (or the fallback texture's)
        Rect local;   // node points
        int page = 0;
        RefPtr<Texture> fallback;  // set for a character the font lacks: drawn from this texture
    };
    const std::vector<PlacedGlyph>& placedGlyphs() const { return glyphs_; }

    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LabelBMFont() = default;
    bool init() override;

private:
    void relayout();

    std::string text_;
    std::string fntFile_;
    TextAlignment alignment_ = TextAlignment::Left;
    RefPtr<BitmapFont> font_;
    std::vector<RefPtr<Texture>> pages_;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace engine
