/*
 * Turns a string into placed glyph rectangles and draws them as textured quads. Every change of
 * text or alignment goes through relayout(), which rebuilds the glyph list and the content size
 * together; draw() only reads the result. Layout works in page pixels with y down, then converts
 * to node points with y up.
 */
#include "engine/nodes/LabelBMFont.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/DrawQuad.h"
#include "engine/render/Graphics.h"
#include "engine/render/Utf8.h"
#include "engine/scene/Director.h"

namespace engine {

RefPtr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile, TextAlignment alignment) {
    RefPtr<LabelBMFont> label(new LabelBMFont());
    if (!label->init()) return nullptr;
    label->text_ = text;
    label->fntFile_ = fntFile;
    label->alignment_ = alignment;
    label->font_ = Graphics::bitmapFonts().load(fntFile);
    // One entry is kept per page, null for an empty path, so that a glyph's page number stays a
    // valid index into the list.
    if (label->font_) {
        for (const std::string& page : label->font_->pagePaths())
            label->pages_.push_back(page.empty() ? nullptr : Graphics::textureCache().addImage(page));
    }
    // Runs without a font too, which leaves the label with no glyphs and a zero size.
    label->relayout();
    return label;
}

bool LabelBMFont::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    relayout();
}

// Pass 1 places glyphs from the left edge and records each line's width; pass 2 needs the widest
// line and the total height, so it can start only when all lines are known.
void LabelBMFont::relayout() {
    glyphs_.clear();
    if (!font_ || text_.empty()) {
        setContentSize({0, 0});
        return;
    }
    // Pass 1 in page pixels, y down from the top of the first line.
    struct LineExtent {
        size_t firstGlyph;
        float width;
    };
    std::vector<LineExtent> lines{{0, 0}};
    float pen = 0, right = 0;
    char32_t previous = 0;
    size_t pos = 0;
    while (pos < text_.size()) {
        char32_t c = utf8::next(text_, pos);
        if (c == '\r') continue;
        if (c == '\n') {
            // The last glyph's picture may reach past its advance, so the line is as wide as the
            // further of the two. Clearing the previous character below prevents kerning across
            // the line break.
            lines.back().width = std::max(pen, right);
            lines.push_back({glyphs_.size(), 0});
            pen = right = 0;
            previous = 0;
            continue;
        }
        PlacedGlyph placed;
        placed.codePoint = c;
        int xOffset = 0, yOffset = 0, advance = 0;
        if (const BitmapFont::Glyph* g = font_->glyph(c)) {
            placed.page = g->page;
            placed.source = Rect(float(g->x), float(g->y), float(g->width), float(g->height));
            xOffset = g->xOffset, yOffset = g->yOffset, advance = g->xAdvance;
        } else {
            font_->reportMissing(c);
            const BitmapFontFallback::Glyph& drawn = font_->fallback().glyph(c);
            placed.page = -1;
            placed.fallback = drawn.texture;
            placed.source = Rect(0, 0, float(drawn.width), float(drawn.height));
            xOffset = drawn.xOffset, yOffset = drawn.yOffset, advance = drawn.xAdvance;
        }
        if (previous) pen += float(font_->kerning(previous, c));
        // Line height 20 and offset 3 put a glyph of the second line at top = 1 * 20 + 3 = 23.
        float top = float(lines.size() - 1) * float(font_->lineHeight()) + float(yOffset);
        placed.local = Rect(pen + float(xOffset), top, placed.source.size.width, placed.source.size.height);
        right = std::max(right, placed.local.maxX());
        pen += float(advance);
        previous = c;
        // Characters without a picture, such as a space, move the pen but are not stored, so glyph
        // indexes do not match character indexes.
        if (placed.source.size.width > 0 && placed.source.size.height > 0) glyphs_.push_back(std::move(placed));
    }
    lines.back().width = std::max(pen, right);

    float width = 0;
    for (auto& l : lines) width = std::max(width, l.width);
    // Empty lines count as well: "A\n" is two lines high.
    float height = float(lines.size()) * float(font_->lineHeight());

    // Pass 2: align each line, flip to y up, and scale to points.
    float scale = Director::instance().contentScaleFactor();
    // A line owns the glyphs from its first index up to the first index of the next line; for an
    // empty line the two are equal and the inner loop does nothing.
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].firstGlyph : glyphs_.size();
        float shift = 0;
        // Rounded down to keep whole page pixels: widths 101 and 50 give 25.5, so the shift is 25.
        if (alignment_ == TextAlignment::Center) shift = std::floor((width - lines[li].width) * 0.5f);
        if (alignment_ == TextAlignment::Right) shift = width - lines[li].width;
        for (size_t gi = lines[li].firstGlyph; gi < end; ++gi) {
            Rect& r = glyphs_[gi].local;
            // The glyph's bottom edge becomes its new y: height 40, top 23 and glyph height 10
            // give 40 - 33 = 7, or 3.5 points at scale 2.
            r = Rect((r.minX() + shift) / scale, (height - r.maxY()) / scale, r.size.width / scale,
                     r.size.height / scale);
        }
    }
    setContentSize({width / scale, height / scale});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (opacity_ == 0 || glyphs_.empty()) return;
    Color4F modulate = displayColor(color_, opacity_);
    for (const PlacedGlyph& g : glyphs_) {
        const Texture* texture = g.fallback.get();
        // The fallback texture takes precedence over the page; a glyph whose page is out of range
        // or has no texture is skipped.
        if (!texture && g.page >= 0 && size_t(g.page) < pages_.size()) texture = pages_[size_t(g.page)].get();
        if (texture) drawTextureQuad(renderer, *texture, g.source, g.local, nodeToWorld, modulate);
    }
}

}  // namespace engine
