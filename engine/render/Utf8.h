#pragma once
// UTF-8 walking for text layout and glyph lookup. Malformed bytes decode
// as U+FFFD, one byte at a time, so any input terminates.
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at byte `pos`; moves `pos` past it.
char32_t next(std::string_view text, size_t& pos);
std::u32string decode(std::string_view text);
void append(std::string& out, char32_t codePoint);

}  // namespace engine::utf8
