// Texts counted by UTF-8 character, line separators and rounding.
#include <gtest/gtest.h>

#include "ValuePrinter.h"
#include "core/PelkaUtil.h"

using engine::Value;

namespace {

// a (1 byte), é (2), 日 (3), 𝄞 (4), b (1): five characters of every length.
const std::string kMixed = "a\xC3\xA9\xE6\x97\xA5\xF0\x9D\x84\x9E" "b";

TEST(PelkaUtilTextTest, CreateMultiSubStrCountsCharactersByTheirFirstByte) {
    struct Case {
        std::string text;
        int start, count;
        std::string expected;
    };
    const Case cases[] = {
        {kMixed, 2, 0, "\xE6\x97\xA5\xF0\x9D\x84\x9E" "b"},  // to the end: the last three characters
        {kMixed, 1, 2, "\xC3\xA9\xE6\x97\xA5"},
        {kMixed, 0, 1, "a"},
        {kMixed, 4, 9, "b"},
        {kMixed, 5, 0, ""},
        {kMixed, 9, 1, ""},
        {kMixed, -3, 1, "a"},
        {kMixed, 0, -1, ""},
        {"", 0, 0, ""},
        // Not validated: a stray continuation byte starts a two-byte character,
        // and a character cut short by the end of the text stops there.
        {"\x80" "ab", 0, 1, "\x80" "a"},
        {"a\xE6\x97", 1, 1, "\xE6\x97"},
        {"a\xF0", 0, 5, "a\xF0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
        EXPECT_EQ(PelkaUtil::createMultiSubStr(c.text, c.start, c.count), Value(c.expected));
    }
}

TEST(PelkaUtilTextTest, CreateChLineStringBreaksOnceAfterNCharacters) {
    const std::string name = "あいうえおか";
    EXPECT_EQ(PelkaUtil::createChLineString(name, 4), Value("あいうえ\nおか"));
    EXPECT_EQ(PelkaUtil::createChLineString(name, 6), Value("あいうえおか\n"));
    EXPECT_EQ(PelkaUtil::createChLineString(name, 8), Value("あいうえおか\n"));
    EXPECT_EQ(PelkaUtil::createChLineString(name, 0), Value(name));
    EXPECT_EQ(PelkaUtil::createChLineString("", 3), Value("\n"));
}

TEST(PelkaUtilTextTest, ChangeSeparatorToChLineTurnsSeparatorsIntoLineBreaks) {
    EXPECT_EQ(PelkaUtil::changeSeparatorToChLine("一行目+二行目+三行目", "+"), Value("一行目\n二行目\n三行目"));
    EXPECT_EQ(PelkaUtil::changeSeparatorToChLine("一行目+二行目+", "+"), Value("一行目\n二行目"));
    EXPECT_EQ(PelkaUtil::changeSeparatorToChLine("a++b", "+"), Value("a\n\nb"));
    EXPECT_EQ(PelkaUtil::changeSeparatorToChLine("", "+"), Value(""));
}

TEST(PelkaUtilTextTest, Round05RoundsHalvesAwayFromZero) {
    const std::pair<double, double> cases[] = {{2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.5, -1}, {1.4999, 1}, {7, 7}};
    for (auto [x, expected] : cases) EXPECT_EQ(PelkaUtil::round05(x), expected) << x;
}

}  // namespace
