#pragma once
// Conversion between the game's UTF-8 texts and the UTF-16 of Java strings.
// The JNI's own UTF functions speak "modified UTF-8", which writes a
// character outside the Basic Multilingual Plane (an emoji in a price text or
// a post) as two 3-byte halves and NUL as two bytes; going through UTF-16
// with this converter keeps every character as real UTF-8.
//
// Broken input never stops a conversion: each byte of an invalid UTF-8
// sequence (engine::utf8 decodes one byte at a time there) and each lone
// UTF-16 surrogate becomes U+FFFD (the replacement character).
#include <string>
#include <string_view>

class Utf16Text {
public:
    static std::u16string fromUtf8(std::string_view utf8);
    static std::string toUtf8(std::u16string_view utf16);
};
