#pragma once
// A line or block of text in a TrueType font (UTF-8, Japanese included).
// The font name is one of the game's names; the installed rasterizer maps
// it to a real font. The content size is the measured text, or the given
// dimensions (a width wraps the text; a height of 0 fits the text). One
// point is one pixel of the label's picture.
//
// Layout happens when the text, font, size, dimensions or alignment change;
// the picture is drawn at the next frame after such a change and kept
// until the next one. The colour tints the picture (white glyphs), so a
// colour or opacity change costs nothing. Anchor (0.5, 0.5), counting.
#include <string>

#include "engine/render/TextAlignment.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class LabelTTF : public Node {
public:
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize);
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize,
                                   Size dimensions, TextAlignment alignment,
                                   VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return alignment_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return verticalAlignment_; }

    int lineCount() const { return int(layout_.lines().size()); }
    // The current picture, drawn now if a change is pending (null for no text).
    Texture* getTexture();

    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LabelTTF() = default;
    bool init() override;

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment alignment_ = TextAlignment::Center;
    VerticalTextAlignment verticalAlignment_ = VerticalTextAlignment::Top;
    TextLayout layout_;
    RefPtr<Texture> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine
