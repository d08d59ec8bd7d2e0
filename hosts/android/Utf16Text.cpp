/*
 * Converts text one code point at a time in both directions, splitting and joining surrogate pairs
 * itself and leaving UTF-8 coding to engine::utf8.
 */
#include "hosts/android/Utf16Text.h"

#include "engine/render/Utf8.h"

std::u16string Utf16Text::fromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Moves `pos` forward, which is what ends the loop.
        char32_t c = engine::utf8::next(utf8, pos);
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
            continue;
        }
        // U+1F600 leaves 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
        // give 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    return out;
}

std::string Utf16Text::toUtf8(std::u16string_view utf16) {
    std::string out;
    // Enough for any input: one unit needs at most 3 bytes, and a pair needs 4 for its two units.
    out.reserve(utf16.size() * 3);
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            engine::utf8::append(out, c);
            // Skips the low half, already used.
            ++i;
        } else if (high || low) {
            engine::utf8::append(out, engine::utf8::kReplacement);  // a lone half of a pair
        } else {
            engine::utf8::append(out, unit);
        }
    }
    return out;
}
