/*
 * Checks the conversion between UTF-8 and UTF-16. Valid pairs must convert exactly in both
 * directions; broken input must turn into U+FFFD instead of being dropped or passed on.
 */
#include "hosts/android/Utf16Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Pair {
    const char* name;
    // A std::string, not a C string, so that the text with a NUL keeps its full length of 3.
    std::string utf8;
    std::u16string utf16;
};

// GoogleTest finds this by argument type and prints the name instead of raw bytes.
void PrintTo(const Pair& p, std::ostream* out) { *out << p.name; }

// Texts that must cross unchanged in both directions, including the ones
// modified UTF-8 would mangle (NUL, characters beyond U+FFFF).
class Utf16TextRoundTrip : public ::testing::TestWithParam<Pair> {};

TEST_P(Utf16TextRoundTrip, ConvertsBothWays) {
    const Pair& p = GetParam();
    EXPECT_EQ(Utf16Text::fromUtf8(p.utf8), p.utf16);
    EXPECT_EQ(Utf16Text::toUtf8(p.utf16), p.utf8);
}

// The emoji is U+1F48E: less 0x10000 that leaves 0xF48E, whose upper bits 0x3D give D83D and lower
// ten bits 0x8E give DC8E. The names become test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16TextRoundTrip,
    ::testing::Values(Pair{"empty", "", u""}, Pair{"ascii", "velune_dia_480", u"velune_dia_480"},
                      Pair{"japanese", "ダイヤ￥480", u"ダイヤ￥480"},
                      Pair{"emoji", "\xF0\x9F\x92\x8E", u"\xD83D\xDC8E"},
                      Pair{"mixed", "新曲\xF0\x9F\x8E\xB8!", u"新曲\xD83C\xDFB8!"},
                      Pair{"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      Pair{"lastBmp", "\xEF\xBF\xBF", u"\xFFFF"},
                      Pair{"lastPlane", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty text fails too, so input that vanishes does not pass.
bool allReplacement(const std::u16string& s) {
    for (char16_t c : s)
        if (c != 0xFFFD) return false;
    return !s.empty();
}

TEST(Utf16Text, BrokenUtf8BecomesReplacementCharactersNeverSurrogates) {
    // Modified UTF-8's NUL, CESU-8's surrogate halves, an overlong slash, a
    // cut-off sequence and bytes that never start one.
    for (std::string broken : {"\xC0\x80", "\xED\xA0\xBD\xED\xB2\x8E", "\xC0\xAF", "\xE3\x83", "\xFF", "\x80"})
        EXPECT_TRUE(allReplacement(Utf16Text::fromUtf8(broken))) << "input of " << broken.size() << " bytes";
    // Each byte of the cut-off sequence gives its own replacement, and the valid letter before it
    // survives.
    EXPECT_EQ(Utf16Text::fromUtf8("a\xE3\x83"), u"a\xFFFD\xFFFD");
}

TEST(Utf16Text, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16Text::toUtf8(u"\xD83D"), "\xEF\xBF\xBD");
    // The literal is split because "a" would otherwise be read as another hex digit.
    EXPECT_EQ(Utf16Text::toUtf8(u"\xDC8E" u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(Utf16Text::toUtf8(u"\xDC8E\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf16Text::toUtf8(u"\xD83D" u"b"), "\xEF\xBF\xBD" "b");
}

}  // namespace
