/*
 * Measures text at once but paints its picture lazily. Setters that affect line breaking or
 * measurement call relayout(), which updates the layout and content size and marks the texture
 * stale; the alignment setters only mark it stale. getTexture() repaints when needed, and draw()
 * stretches the whole picture over the content size.
 */
#include "engine/nodes/LabelTTF.h"

#include <cmath>

#include "engine/nodes/DrawQuad.h"
#include "engine/render/Graphics.h"

namespace engine {

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                                  Size dimensions, TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    RefPtr<LabelTTF> label(new LabelTTF());
    if (!label->init()) return nullptr;
    label->text_ = text;
    label->fontName_ = fontName;
    // Negative sizes and NaN both fail the comparison and become 0.
    label->fontSize_ = fontSize > 0 ? fontSize : 0;
    label->dimensions_ = dimensions;
    label->alignment_ = alignment;
    label->verticalAlignment_ = verticalAlignment;
    label->relayout();
    return label;
}

bool LabelTTF::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    relayout();
}

void LabelTTF::setFontSize(float size) {
    // Clamped before the comparison, so a negative size on a label already at 0 counts as no
    // change.
    size = size > 0 ? size : 0;
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void LabelTTF::setDimensions(Size dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment is an input of rasterize() only, so line breaks and content size stay as they are.
    textureDirty_ = true;
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == verticalAlignment_) return;
    verticalAlignment_ = alignment;
    textureDirty_ = true;
}

void LabelTTF::relayout() {
    // Only the width is passed to the layout; a given height changes the box but not the line
    // breaks.
    layout_ = TextLayout::make(Graphics::fontRasterizer(), fontName_, fontSize_, text_, dimensions_.width);
    Size text = layout_.size();
    // Each side is chosen on its own: dimensions (200, 0) with text measuring 180.4 by 36.2 give a
    // content size of 200 by 37 after rounding up.
    float w = dimensions_.width > 0 ? dimensions_.width : text.width;
    float h = dimensions_.height > 0 ? dimensions_.height : text.height;
    // Empty text without a box has no size, whatever the layout measured; with either dimension
    // set, the label keeps the box computed above.
    if (text_.empty() && dimensions_.width <= 0 && dimensions_.height <= 0) w = h = 0;
    setContentSize({std::ceil(w), std::ceil(h)});
    textureDirty_ = true;
}

Texture* LabelTTF::getTexture() {
    if (textureDirty_) {
        // Cleared before painting, so an empty label or an empty image leaves a null texture that
        // is not tried again until the next change.
        textureDirty_ = false;
        texture_ = nullptr;
        Size size = getContentSize();
        if (!text_.empty() && size.width > 0 && size.height > 0) {
            // Painted white because draw() multiplies the tint in; any other colour here would mix
            // with it.
            Image image = layout_.rasterize(Graphics::fontRasterizer(), size, alignment_, verticalAlignment_,
                                            Color3B::white());
            if (!image.isEmpty()) texture_ = Texture::create(std::move(image), text_);
        }
    }
    return texture_.get();
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (opacity_ == 0) return;
    Texture* texture = getTexture();
    if (!texture) return;
    Size size = getContentSize();
    Rect source(0, 0, float(texture->pixelWidth()), float(texture->pixelHeight()));
    drawTextureQuad(renderer, *texture, source, Rect(0, 0, size.width, size.height), nodeToWorld,
                    displayColor(color_, opacity_));
}

}  // namespace engine
