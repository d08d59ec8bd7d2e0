#pragma once
// Numbers written as decimal text in master files and in the settings store.
// The lenient readers follow the C library's atoi / strtoul rules (leading
// blanks and a sign allowed, reading stops at the first non-digit, no digits
// give 0) but never overflow: values beyond the range saturate. The strict
// reader is for the content checker, which must tell "12" from "12abc".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TextNumber {
public:
    // atoi: "12abc" -> 12, "abc" -> 0, " -7" -> -7.
    static std::int32_t toInt(std::string_view text);
    // strtoul taken to 32 bits: "-1" -> 4294967295 (as the C library wraps a
    // negated value), values above 4294967295 saturate.
    static std::uint32_t toUnsigned(std::string_view text);
    // The whole text is an optional "-" and decimal digits within 32 bits;
    // nothing otherwise (empty text, blanks, "12abc", "+3", "1.5").
    static std::optional<std::int32_t> parseStrict(std::string_view text);

    // "%d" and "%u".
    static std::string fromInt(std::int32_t value);
    static std::string fromUnsigned(std::uint32_t value);
};
