/*
 * Turns the text of a font file into glyph, kerning and page tables and answers lookups from them.
 * parse() cuts the text into lines, and parseLine() splits each into fields and stores what its
 * tag describes. The checks for required parts and the setup of the fallback wait until the last
 * line is read, so the lines may come in any order. A lookup for an absent glyph gives null;
 * drawing a replacement through fallback() and logging through reportMissing() are separate calls.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"

namespace engine {
namespace {

// key=value pairs after the line's tag; values may be quoted (with spaces).
using Fields = std::map<std::string, std::string, std::less<>>;

// Expects the text after the tag and stops with false at the first malformed field, which makes
// parseLine() drop the whole line. For example, id=0 file="a b.png" gives "0" under id and "a
// b.png" under file, without the quotes. A repeated key keeps its last value.
bool splitFields(std::string_view rest, Fields& fields) {
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        if (i >= rest.size()) break;
        size_t eq = rest.find('=', i);
        if (eq == std::string_view::npos) return false;
        std::string key(rest.substr(i, eq - i));
        i = eq + 1;
        std::string value;
        if (i < rest.size() && rest[i] == '"') {
            size_t close = rest.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = std::string(rest.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = rest.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = rest.size();
            value = std::string(rest.substr(i, end - i));
            i = end;
        }
        fields[key] = std::move(value);
    }
    return true;
}

// The whole value must be one decimal number that fits an int: "-3" is taken, while "12px", "+3"
// and an empty value give nothing, just like an absent key. Callers thus decide alone whether a
// field is required or has a default.
std::optional<int> intField(const Fields& fields, std::string_view key) {
    auto it = fields.find(key);
    if (it == fields.end()) return std::nullopt;
    const std::string& v = it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

// The first character fills the upper 32 bits, so the pairs (65, 86) and (86, 65) get different
// keys.
std::uint64_t pairKey(char32_t first, char32_t second) { return std::uint64_t(first) << 32 | second; }

}  // namespace

RefPtr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& directory, const std::string& name) {
    RefPtr<BitmapFont> font(new BitmapFont());
    font->name_ = name;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // With CRLF line ends the '\r' would otherwise join the last unquoted value, and
        // intField() would refuse it. A line holding nothing else becomes empty and is passed over
        // without a log line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        if (!line.empty() && !font->parseLine(line, directory, lineNumber))
            log("bitmap font %s: line %d skipped: %.*s", name.c_str(), lineNumber, int(std::min<size_t>(line.size(), 80)),
                line.data());
        start = end + 1;
    }
    if (!font->hasCommon_ || font->lineHeight_ <= 0) {
        log("bitmap font %s: no \"common\" line with a line height; not a font", name.c_str());
        return nullptr;
    }
    // Ids may leave gaps, which stay in the list as empty names; only page 0 must have one.
    if (font->pages_.empty() || font->pages_[0].empty()) {
        log("bitmap font %s: no page picture; not a font", name.c_str());
        return nullptr;
    }
    // When no size was given, the height from the top of the line to the base line, less the
    // outline, stands in for it: base 40 and outline 2 give 38.
    int size = font->size_ > 0 ? font->size_ : font->base_ - font->outline_;
    font->fallback_.configure(size, font->base_, font->outline_, name);
    return font;
}

bool BitmapFont::parseLine(std::string_view line, const std::string& directory, int) {
    size_t space = line.find_first_of(" \t");
    std::string_view tag = line.substr(0, space);
    Fields fields;
    if (space != std::string_view::npos && !splitFields(line.substr(space), fields)) return false;

    if (tag == "info") {
        size_ = std::abs(intField(fields, "size").value_or(0));  // negative: "match char height"
        outline_ = std::max(intField(fields, "outline").value_or(0), 0);
        return true;
    }
    // These lines announce how many entries follow. The maps grow as needed, so the counts are
    // ignored, but the tags are accepted here to keep them from being logged as skipped.
    if (tag == "chars" || tag == "kernings") return true;
    if (tag == "common") {
        auto height = intField(fields, "lineHeight");
        if (!height || *height <= 0) return false;
        lineHeight_ = *height;
        base_ = intField(fields, "base").value_or(*height);
        hasCommon_ = true;
        return true;
    }
    if (tag == "page") {
        auto id = intField(fields, "id");
        auto file = fields.find("file");
        // The id becomes an index into pages_, so the upper bound also limits how far one bad line
        // can grow the list.
        if (!id || *id < 0 || *id > 255 || file == fields.end() || file->second.empty()) return false;
        if (pages_.size() <= size_t(*id)) pages_.resize(size_t(*id) + 1);
        pages_[size_t(*id)] = directory.empty() ? file->second : directory + "/" + file->second;
        return true;
    }
    if (tag == "char") {
        auto id = intField(fields, "id");
        if (!id || *id < 0) return false;
        Glyph g;
        auto x = intField(fields, "x"), y = intField(fields, "y");
        auto w = intField(fields, "width"), h = intField(fields, "height");
        // Position and size are required, but a width or height of 0 passes, so a space can be
        // listed with nothing but an advance.
        if (!x || !y || !w || !h || *w < 0 || *h < 0 || *x < 0 || *y < 0) return false;
        g.x = *x, g.y = *y, g.width = *w, g.height = *h;
        g.xOffset = intField(fields, "xoffset").value_or(0);
        g.yOffset = intField(fields, "yoffset").value_or(0);
        g.xAdvance = intField(fields, "xadvance").value_or(g.width);
        g.page = intField(fields, "page").value_or(0);
        if (g.page < 0) return false;
        // A second line for the same character replaces the first.
        glyphs_[char32_t(*id)] = g;
        return true;
    }
    if (tag == "kerning") {
        auto first = intField(fields, "first"), second = intField(fields, "second");
        auto amount = intField(fields, "amount");
        if (!first || !second || !amount || *first < 0 || *second < 0) return false;
        kernings_[pairKey(char32_t(*first), char32_t(*second))] = *amount;
        return true;
    }
    // An unknown tag counts as a failed line, so parse() logs it and goes on.
    return false;
}

// The pointer leads into the font's own map, which changes only during parse(), so it stays valid
// as long as the font lives.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

void BitmapFont::reportMissing(char32_t codePoint) {
    // insert() tells whether the character is new to the set, which limits the log to one line per
    // character for the life of the font.
    if (!reported_.insert(codePoint).second) return;
    log("bitmap font %s has no glyph U+%04X; drawn in %s", name_.c_str(), unsigned(codePoint),
        BitmapFontFallback::kFontName);
}

}  // namespace engine
