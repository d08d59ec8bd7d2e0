#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Hangul, kana, CJK ideographs, full-width forms: a line may break between two.
bool isWide(char32_t c) { return c >= 0x1100; }

bool contains(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Marks that must not begin a line (closing brackets, stops, small kana, the long vowel mark).
bool mustNotStartLine(char32_t c) {
    static constexpr std::u32string_view set =
        U",.!?;:)]}%、。，．・：；？！ー～」』）］｝〉》】〕％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return contains(set, c);
}

// Opening brackets, which must not end a line.
bool mustNotEndLine(char32_t c) {
    static constexpr std::u32string_view set = U"([{「『（［｛〈《【〔";
    return contains(set, c);
}

bool canBreakBefore(char32_t previous, char32_t c) {
    if (isSpace(c)) return false;  // spaces stay at the end of the line they follow
    if (isSpace(previous)) return true;
    if (mustNotStartLine(c) || mustNotEndLine(previous)) return false;
    return isWide(c) || isWide(previous);
}

}  // namespace

TextLayout TextLayout::make(FontRasterizer& rasterizer, const std::string& fontName, float fontSize,
                            std::string_view text, float wrapWidth) {
    TextLayout layout;
    layout.fontName_ = fontName;
    layout.fontSize_ = fontSize;
    layout.metrics_ = rasterizer.metrics(fontName, fontSize);
    if (text.empty()) return layout;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        layout.addParagraph(rasterizer, paragraph, wrapWidth);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    size_t n = layout.lines_.size();
    layout.height_ = n == 0 ? 0 : float(n - 1) * layout.metrics_.lineSkip + layout.metrics_.lineHeight;
    return layout;
}

void TextLayout::addLine(FontRasterizer& rasterizer, std::string text) {
    Line line;
    line.width = text.empty() ? 0 : rasterizer.measure(fontName_, fontSize_, text);
    line.text = std::move(text);
    width_ = std::max(width_, line.width);
    lines_.push_back(std::move(line));
}

void TextLayout::addParagraph(FontRasterizer& rasterizer, std::string_view paragraph, float wrapWidth) {
    if (wrapWidth <= 0 || paragraph.empty()) {
        addLine(rasterizer, std::string(paragraph));
        return;
    }
    // Code points and the byte offset where each begins (plus the end).
    std::u32string chars;
    std::vector<size_t> offsets;
    for (size_t pos = 0; pos < paragraph.size();) {
        offsets.push_back(pos);
        chars.push_back(utf8::next(paragraph, pos));
    }
    offsets.push_back(paragraph.size());
    auto slice = [&](size_t from, size_t to) { return paragraph.substr(offsets[from], offsets[to] - offsets[from]); };

    const size_t n = chars.size();
    auto measure = [&](size_t from, size_t to) { return rasterizer.measure(fontName_, fontSize_, slice(from, to)); };
    // Each character's own width, measured once: their sum guesses where a
    // line runs past the wrap width, and a measure of the real line (kerning,
    // overhangs) settles it, usually in one or two measures a line. So the work
    // is linear in the paragraph, not in the square of its line length.
    std::unordered_map<char32_t, float> widths;
    auto charWidth = [&](size_t k) {
        auto [it, added] = widths.try_emplace(chars[k], 0.0f);
        if (added) it->second = measure(k, k + 1);
        return it->second;
    };

    size_t lineStart = 0;
    while (lineStart < n) {
        // The shortest line from lineStart, of two characters or more, that is
        // wider than the wrap width: it ends at `over` (n + 1 when none).
        auto tooWide = [&](size_t end) { return measure(lineStart, end) > wrapWidth; };
        size_t over = lineStart + 1;
        float estimate = charWidth(lineStart);
        while (over < n && estimate + charWidth(over) <= wrapWidth) estimate += charWidth(over++);
        over = std::max(over + 1, lineStart + 2);
        if (over > n) over = n + 1;
        if (over <= n && tooWide(over)) {
            while (over - 1 >= lineStart + 2 && tooWide(over - 1)) --over;
        } else if (over == n + 1 && n >= lineStart + 2 && tooWide(n)) {
            over = n;
            while (over - 1 >= lineStart + 2 && tooWide(over - 1)) --over;
        } else if (over <= n) {
            while (over <= n && !tooWide(over)) ++over;
        }
        // Spaces may run past the edge: the line breaks before the first other character.
        size_t i = over - 1;
        while (i < n && isSpace(chars[i])) ++i;
        if (over > n || i >= n) break;  // the rest fits

        size_t breakAt = i;
        for (size_t j = i; j > lineStart; --j) {
            if (canBreakBefore(chars[j - 1], chars[j])) {
                breakAt = j;
                break;
            }
        }
        size_t lineEnd = breakAt;
        while (lineEnd > lineStart && isSpace(chars[lineEnd - 1])) --lineEnd;
        addLine(rasterizer, std::string(slice(lineStart, lineEnd)));
        lineStart = breakAt;
        while (lineStart < n && isSpace(chars[lineStart])) ++lineStart;
    }
    if (lineStart < n) {
        size_t lineEnd = n;
        while (lineEnd > lineStart && isSpace(chars[lineEnd - 1])) --lineEnd;
        addLine(rasterizer, std::string(slice(lineStart, lineEnd)));
    }
}

Image TextLayout::rasterize(FontRasterizer& rasterizer, Size box, TextAlignment horizontal,
                            VerticalTextAlignment vertical, Color3B color) const {
    float fw = std::ceil(box.width > 0 ? box.width : width_);
    float fh = std::ceil(box.height > 0 ? box.height : height_);
    if (!(fw >= 1 && fh >= 1)) return {};
    if (fw > kMaxPictureSide || fh > kMaxPictureSide) {
        log("text picture of %.0f x %.0f pixels cut to %d: %.40s", double(fw), double(fh), kMaxPictureSide,
            lines_.empty() ? "" : lines_[0].text.c_str());
        fw = std::min(fw, float(kMaxPictureSide));
        fh = std::min(fh, float(kMaxPictureSide));
    }
    int w = int(fw), h = int(fh);

    std::vector<Image> rendered(lines_.size());
    bool anyPixels = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].text.empty()) continue;
        rendered[i] = rasterizer.render(fontName_, fontSize_, lines_[i].text, color);
        anyPixels = anyPixels || rendered[i].hasPixels();
    }
    if (!anyPixels) return Image::sizeOnly(w, h);

    Image image = Image::blank(w, h);
    float top = 0;
    if (vertical == VerticalTextAlignment::Center) top = std::floor((float(h) - height_) * 0.5f);
    if (vertical == VerticalTextAlignment::Bottom) top = float(h) - height_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Image& line = rendered[i];
        if (!line.hasPixels()) continue;
        float x = 0;
        if (horizontal == TextAlignment::Center) x = std::floor((float(w) - lines_[i].width) * 0.5f + 0.5f);
        if (horizontal == TextAlignment::Right) x = std::round(float(w) - lines_[i].width);
        int x0 = int(x);
        int y0 = int(std::round(top + float(i) * metrics_.lineSkip));
        // Copy the rows that fall inside the box (lines do not overlap).
        int fromX = std::max(0, -x0), toX = std::min(line.width, w - x0);
        if (toX <= fromX) continue;
        for (int row = 0; row < line.height; ++row) {
            int y = y0 + row;
            if (y < 0 || y >= h) continue;
            std::memcpy(&image.pixels[(size_t(y) * size_t(w) + size_t(x0 + fromX)) * 4],
                        &line.pixels[(size_t(row) * size_t(line.width) + size_t(fromX)) * 4], size_t(toX - fromX) * 4);
        }
    }
    return image;
}

}  // namespace engine
