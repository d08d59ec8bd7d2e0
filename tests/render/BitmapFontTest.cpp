// AngelCode .fnt parsing from the real fixture file and from damaged texts,
// and bitmap-font labels: glyph placement, kerning, alignment, content size
// under the content scale, missing characters drawn by the fallback, drawing
// with the page.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/render/RecordingRenderer.h"
#include "render/BlockFontRasterizer.h"
#include "render/RenderFixture.h"

using namespace engine;
using testsupport::BlockFontRasterizer;

namespace {

class BitmapFontTest : public testsupport::RenderFixture {
protected:
    // Lists the boxes in the order of placement. Spaces and line breaks give no box, so an index
    // here may differ from the index in the text.
    std::vector<Rect> glyphRects(const LabelBMFont& label) {
        std::vector<Rect> rects;
        for (auto& g : label.placedGlyphs()) rects.push_back(g.local);
        return rects;
    }
};

}  // namespace

TEST_F(BitmapFontTest, ParsesTheFixtureFont) {
    auto font = Graphics::bitmapFonts().load(fixtureDir() + "/digits.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->base(), 8);
    EXPECT_EQ(font->glyphCount(), 13u);
    // The page's file name is resolved against the folder of the .fnt file.
    EXPECT_EQ(font->pagePaths(), std::vector<std::string>{fixtureDir() + "/digits_0.png"});
    const BitmapFont::Glyph* one = font->glyph('1');
    ASSERT_TRUE(one);
    EXPECT_EQ((std::vector<int>{one->x, one->y, one->width, one->height, one->xOffset, one->yOffset, one->xAdvance,
                                one->page}),
              (std::vector<int>{7, 0, 5, 8, 0, 2, 6, 0}));
    ASSERT_TRUE(font->glyph(U'個'));
    EXPECT_EQ(font->glyph(U'個')->xAdvance, 10);
    // An unknown character gives null rather than some default glyph, which is how a label knows
    // that it needs the fallback.
    EXPECT_FALSE(font->glyph('a'));
    // Kerning belongs to an ordered pair; a pair the file does not list gives 0.
    EXPECT_EQ(font->kerning('1', '1'), -2);
    EXPECT_EQ(font->kerning('1', '2'), 0);
    EXPECT_EQ(Graphics::bitmapFonts().load(fixtureDir() + "/digits.fnt"), font);  // parsed once
}

TEST_F(BitmapFontTest, DamagedTextsGiveNoFontOrSkipTheirBadLines) {
    struct Case {
        const char* text;
        bool isFont;
        size_t glyphs;
        // Counts the complaints exactly, so a bad line must be reported once and a good text must
        // stay silent.
        size_t logLines;
    };
    // Without a usable common line or a page there is no font. A line height of 0 costs two log
    // lines, one more than a missing common line. In the long text five lines are bad and are
    // skipped one by one, leaving the glyph with id 50. The last text checks Windows line ends and
    // a file name with a space.
    const Case cases[] = {
        {"", false, 0, 1},
        {"page id=0 file=\"p.png\"\nchar id=48 x=0 y=0 width=1 height=1\n", false, 0, 1},  // no common line
        {"common lineHeight=10 base=8\n", false, 0, 1},                                    // no page
        {"common lineHeight=0 base=8\npage id=0 file=\"p.png\"\n", false, 0, 2},
        {"common lineHeight=10 base=8\npage id=0 file=\"p.png\"\n"
         "char id=48 x=0 y=0 width=5\n"                                         // no height
         "char id=49 x=abc y=0 width=5 height=5\n"                              // not a number
         "char id=50 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=3\n"
         "kerning first=50 second=50\n"                                         // no amount
         "page id=1 file=\"unclosed\n"
         "something else\n",
         true, 1, 5},
        {"common lineHeight=12 base=9\r\npage id=0 file=\"my page.png\"\r\nchar id=65 x=1 y=2 width=3 height=4\r\n", true,
         1, 0},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that its lines are not added to those of the case before.
        LogCapture capture;
        auto font = BitmapFont::parse(c.text, "fonts", "test.fnt");
        EXPECT_EQ(bool(font), c.isFont) << c.text;
        EXPECT_EQ(capture.lines().size(), c.logLines) << c.text;
        if (font) {
            EXPECT_EQ(font->glyphCount(), c.glyphs) << c.text;
        }
    }
    // With no base given, the line height of 12 serves as the base.
    auto spaced = BitmapFont::parse("common lineHeight=12\npage id=0 file=\"my page.png\"\n", "fonts", "t");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->pagePaths()[0], "fonts/my page.png");
    EXPECT_EQ(spaced->base(), 12);
}

TEST_F(BitmapFontTest, PlacesGlyphsWithAdvanceOffsetAndKerning) {
    struct Case {
        const char* text;
        Size content;
        std::vector<Rect> glyphs;
    };
    // The width is the sum of the advances plus kerning. "1" advances 6, so "10" is 6 + 6 = 12
    // wide; in "11" the second glyph moves back to 6 - 2 = 4 and the width is 10. The space
    // advances 4, which puts the last "1" of "1 1" at 10. Vertically, a line of 10 less offset 2
    // and height 8 puts the digits at 0. An empty text has no height either.
    const Case cases[] = {
        {"10", {12, 10}, {Rect(0, 0, 5, 8), Rect(6, 0, 5, 8)}},
        {"11", {10, 10}, {Rect(0, 0, 5, 8), Rect(4, 0, 5, 8)}},  // kerning -2
        {"個1", {16, 10}, {Rect(0, 0, 9, 9), Rect(10, 0, 5, 8)}},
        {"1 1", {16, 10}, {Rect(0, 0, 5, 8), Rect(10, 0, 5, 8)}},
        {"", {0, 0}, {}},
    };
    for (const Case& c : cases) {
        auto label = LabelBMFont::create(c.text, "digits.fnt");
        EXPECT_EQ(label->getContentSize(), c.content) << c.text;
        EXPECT_EQ(glyphRects(*label), c.glyphs) << c.text;
    }
}

// Pixels are divided by the factor: 12 x 10 becomes 6 x 5, and the second glyph moves from 6 to 3
// and shrinks from 5 x 8 to 2.5 x 4.
TEST_F(BitmapFontTest, ContentScaleShrinksLikeSprites) {
    director().setContentScaleFactor(2);
    auto label = LabelBMFont::create("10", "digits.fnt");
    EXPECT_EQ(label->getContentSize(), Size(6, 5));
    EXPECT_EQ(glyphRects(*label)[1], Rect(3, 0, 2.5f, 4));
}

// "100" is 18 wide and "1" is 6, which leaves 12 to share out: 0 on the left, half of it when
// centred, all of it when aligned right. The y axis points up, so the first line lies at 10 and
// the last at 0.
TEST_F(BitmapFontTest, LinesAlignWithinTheWidestLine) {
    struct Case {
        TextAlignment alignment;
        float firstLineX;
    };
    for (Case c : {Case{TextAlignment::Left, 0}, Case{TextAlignment::Center, 6}, Case{TextAlignment::Right, 12}}) {
        auto label = LabelBMFont::create("1\n100", "digits.fnt", c.alignment);
        EXPECT_EQ(label->getContentSize(), Size(18, 20));
        auto rects = glyphRects(*label);
        ASSERT_EQ(rects.size(), 4u);
        EXPECT_EQ(rects[0], Rect(c.firstLineX, 10, 5, 8));
        EXPECT_EQ(rects[1], Rect(0, 0, 5, 8));
    }
}

TEST_F(BitmapFontTest, MissingCharacterIsDrawnByTheFallbackOnceWithOneLogLine) {
    // Lives outside the rasterizer, which the graphics own after the next line, so the test can
    // still read the count.
    BlockFontRasterizer::Counts counts;
    Graphics::setFontRasterizer(std::make_unique<BlockFontRasterizer>(&counts));
    LogCapture capture;
    auto label = LabelBMFont::create("1a0", "digits.fnt");
    const auto& glyphs = label->placedGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].codePoint, U'a');
    ASSERT_TRUE(glyphs[1].fallback);
    EXPECT_TRUE(glyphs[1].fallback->hasPixels());
    // Size 10 of the font's info line: a block 5 x 12 after the advance of "1",
    // its base line (9.6 rounded below its top) on the font's (8).
    EXPECT_EQ(glyphs[1].local, Rect(6, 0, 5, 12));
    // The block advances 5, so "0" starts at 6 + 5 = 11, and its own advance of 6 makes the label
    // 17 wide.
    EXPECT_EQ(glyphs[2].local.minX(), 11);
    EXPECT_EQ(label->getContentSize(), Size(17, 10));
    // Both texts need the missing character again and must reuse the drawing kept with the font,
    // without a second render or log line.
    label->setString("a");
    label->setString("0a");
    EXPECT_EQ(counts.renders, 1);  // drawn once for the font
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("U+0061"));
}

// The layout must not depend on whether pixels can be drawn: "0" starts at 11, just as with the
// drawing rasterizer.
TEST_F(BitmapFontTest, MissingCharacterTakesItsRoomWithoutADrawingRasterizer) {
    auto label = LabelBMFont::create("1a0", "digits.fnt");  // the estimating rasterizer: sizes, no pixels
    const auto& glyphs = label->placedGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[2].local.minX(), 11);
    EXPECT_FALSE(glyphs[1].fallback->hasPixels());
    // Once the host installs a drawing rasterizer, the character is drawn anew.
    Graphics::setFontRasterizer(std::make_unique<BlockFontRasterizer>());
    EXPECT_TRUE(LabelBMFont::create("a", "digits.fnt")->placedGlyphs().at(0).fallback->hasPixels());
}

// A missing font still gives a label, only with no glyphs and no size, so code that creates one
// can go on using it. The failure shows up as a single log line.
TEST_F(BitmapFontTest, MissingFontGivesAnEmptyLabel) {
    LogCapture capture;
    auto label = LabelBMFont::create("123", "app_fonts/none.fnt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(label->placedGlyphs().empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(BitmapFontTest, DrawsEachGlyphFromThePageWithTintAndOpacity) {
    auto renderer = std::make_unique<RecordingRenderer>();
    // Taken before the director becomes the owner, to read the recorded draws later.
    RecordingRenderer* recorded = renderer.get();
    director().setRenderer(std::move(renderer));
    auto label = LabelBMFont::create("10", "digits.fnt");
    // With the anchor in the corner, the position is the label's lower left and the points below
    // need no further shift.
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 200);
    label->setColor({255, 0, 0});
    label->setOpacity(51);
    runScene()->addChild(label);
    frames(1);
    const auto& draws = recorded->recorded();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].textureName, "digits_0.png");
    EXPECT_EQ(draws[0].source, Rect(7, 0, 5, 8));
    EXPECT_EQ(draws[1].source, Rect(0, 0, 5, 8));
    // The second glyph starts at 100 + 6 = 106; the opposite corner adds its 5 x 8 pixels, giving
    // 111 and 208.
    EXPECT_EQ(draws[1].points[0], Vec2(106, 200));
    EXPECT_EQ(draws[1].points[2], Vec2(111, 208));
    // The red tint takes out the green, and an opacity of 51 out of 255 gives an alpha of 0.2.
    EXPECT_FLOAT_EQ(draws[0].color.g, 0);
    EXPECT_FLOAT_EQ(draws[0].color.a, 0.2f);
}
