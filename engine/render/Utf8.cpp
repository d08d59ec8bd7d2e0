/*
 * Converts between UTF-8 bytes and code points. Decoding takes a length from the lead byte, folds
 * in the continuation bytes, then rejects values the bit patterns alone would let through.
 * Whole-string decoding repeats this until the text is used up, and encoding splits a value back
 * into the same layouts.
 */
#include "engine/render/Utf8.h"

namespace engine::utf8 {

char32_t next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // pos must be below text.size(), as decode's loop ensures.
    unsigned char lead = byte(pos);
    int extra;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + extra >= text.size()) {  // cut off at the end
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            // Steps over the lead only, so the byte that broke the sequence is decoded again and
            // may start a character of its own.
            ++pos;
            return kReplacement;
        }
        // E2 82 AC: 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms (C0 80 gives 0, below 0x80), surrogates and values past the Unicode range.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    // An upper bound: each code point uses at least one byte.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(next(text, pos));
    return out;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine::utf8
