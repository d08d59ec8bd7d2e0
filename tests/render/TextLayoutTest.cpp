// Line breaking (Japanese between characters but not before closing marks,
// Latin after spaces, over-long words by character), alignment in the box,
// and TrueType labels: content sizes, and pictures re-drawn only on change.
#include <gtest/gtest.h>

#include "engine/nodes/LabelTTF.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/TextLayout.h"
#include "render/BlockFontRasterizer.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Font size 10: Latin characters 5 wide, Japanese 10, lines 12 apart.
std::vector<std::string> linesOf(std::string_view text, float wrap) {
    testsupport::BlockFontRasterizer fonts;
    std::vector<std::string> out;
    // A wrap of 0 means no limit, so then only line breaks in the text end a line.
    TextLayout layout = TextLayout::make(fonts, "Helvetica", 10, text, wrap);
    for (auto& line : layout.lines()) out.push_back(line.text);
    return out;
}

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests their own suite name. The label tests below
// need its director and scene.
class TextLayoutTest : public testsupport::RenderFixture {};

}  // namespace

TEST_F(TextLayoutTest, BreaksLines) {
    struct Case {
        const char* text;
        float wrap;
        Lines lines;
    };
    // Widths decide. At 30 three Japanese characters fit, but in the second case "。" would then
    // start a line, so "う" moves down with it and "う。え" fills the next 30. "hello world" takes 55
    // of 60, and "foo" would make it 75. An empty line between two breaks is kept, while an empty
    // text has no lines at all.
    const Case cases[] = {
        {"あいうえお", 30, {"あいう", "えお"}},
        {"あいう。えお", 30, {"あい", "う。え", "お"}},        // "。" never starts a line
        {"あ「いう」", 20, {"あ", "「い", "う」"}},          // nor "」"; "「" never ends one
        {"hello world foo", 60, {"hello world", "foo"}},     // after spaces; the space is dropped
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},          // a word longer than the line
        {"カードx 10", 40, {"カードx", "10"}},
        {"カードabc", 35, {"カード", "abc"}},                 // between Japanese and Latin
        {"a\n\nb", 0, {"a", "", "b"}},
        {"a\r\nb", 100, {"a", "b"}},
        {"no wrap at all here", 0, {"no wrap at all here"}},
        {"", 30, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.text, c.wrap), c.lines) << c.text << " in " << c.wrap;
}

TEST_F(TextLayoutTest, TheMeasuredLineDecidesNotTheSumOfItsCharacters) {
    testsupport::BlockFontRasterizer fonts(nullptr, 3);  // every line 3 pixels wider than its characters
    Lines lines;
    // By the sum of its characters "abcd" is just 20 wide and would fit. Measured as a line it is
    // 23, so a character has to go back, and "abc" at 15 + 3 = 18 stays.
    const TextLayout layout = TextLayout::make(fonts, "Helvetica", 10, "abcdefghij", 20);
    for (auto& line : layout.lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (Lines{"abc", "def", "ghi", "j"}));  // "abcd" would be 23 wide
}

TEST_F(TextLayoutTest, WrappingAParagraphMeasuresWorkInProportionToItsLength) {
    // A card text with long lines: measuring each growing prefix would take
    // the square of the line length.
    auto bytesMeasured = [](int characters, float wrap) {
        std::string text;
        // Each fortieth character is a closing mark, so the rule against starting a line with one
        // is at work too. Both characters take three bytes in UTF-8, which keeps the ratio below
        // comparable.
        for (int i = 0; i < characters; ++i) text += (i % 40 == 39) ? "。" : "あ";
        // Outlives the rasterizer, which writes to it through the pointer it is given.
        testsupport::BlockFontRasterizer::Counts counts;
        testsupport::BlockFontRasterizer fonts(&counts);
        TextLayout::make(fonts, "Helvetica", 10, text, wrap);
        // Bytes measured for each byte of text: it stays level when the work grows with the length
        // and climbs when it grows with the square.
        return double(counts.measuredBytes) / double(text.size());
    };
    // The widths hold 10, 200 and 2000 characters a line. Measuring each growing prefix of a 200
    // character line would cost about 100 times its length, far over the limit of 6. The same
    // limit for 1000 and 4000 characters is what shows that the work is proportional.
    for (float wrap : {100.0f, 2000.0f, 20000.0f}) {
        EXPECT_LT(bytesMeasured(1000, wrap), 6.0) << "wrap " << wrap;
        EXPECT_LT(bytesMeasured(4000, wrap), 6.0) << "wrap " << wrap;
    }
}

TEST_F(TextLayoutTest, SizeIsTheWidestLineAndAllLineHeights) {
    testsupport::BlockFontRasterizer fonts;
    auto layout = TextLayout::make(fonts, "Helvetica", 10, "ab\nあいう\nc", 0);
    // "あいう" is the widest at 30, and three lines of 12 make 36.
    EXPECT_EQ(layout.size(), Size(30, 36));
    EXPECT_EQ(TextLayout::make(fonts, "Helvetica", 10, "", 0).size(), Size(0, 0));
}

TEST_F(TextLayoutTest, LinesSitInTheBoxByAlignment) {
    testsupport::BlockFontRasterizer fonts;
    auto layout = TextLayout::make(fonts, "Helvetica", 10, "ab\nあいう", 0);  // lines 10 and 30 wide
    auto firstOpaqueColumn = [](const Image& image, int row) {
        // Looks at the fourth byte of each pixel, its alpha. A row without text gives -1, which
        // the checks above and below the text rely on.
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(size_t(row) * size_t(image.width) + size_t(x)) * 4 + 3]) return x;
        return -1;
    };
    struct Case {
        TextAlignment horizontal;
        VerticalTextAlignment vertical;
        int firstLineX, secondLineX, topY;
    };
    // The text block is 24 high in a box of 60 by 76. Centred, the lines start at (60 - 10) / 2 =
    // 25 and (60 - 30) / 2 = 15, and the top is at (76 - 24) / 2 = 26. At the right and bottom
    // they are at 60 - 10 = 50, 60 - 30 = 30 and 76 - 24 = 52.
    for (Case c : {Case{TextAlignment::Left, VerticalTextAlignment::Top, 0, 0, 0},
                   Case{TextAlignment::Center, VerticalTextAlignment::Center, 25, 15, 26},
                   Case{TextAlignment::Right, VerticalTextAlignment::Bottom, 50, 30, 52}}) {
        // Box and alignment come in only at drawing, so one layout serves all three cases.
        Image image = layout.rasterize(fonts, Size(60, 76), c.horizontal, c.vertical, Color3B::white());
        ASSERT_EQ(image.width, 60);
        ASSERT_EQ(image.height, 76);
        EXPECT_EQ(firstOpaqueColumn(image, c.topY), c.firstLineX);
        EXPECT_EQ(firstOpaqueColumn(image, c.topY + 12), c.secondLineX);
        // With the text at the very top there is no row above it, and row -1 would read outside
        // the pixels. The check below the text has the same guard for row 76.
        if (c.topY > 0) {
            EXPECT_EQ(firstOpaqueColumn(image, c.topY - 1), -1);
        }
        if (c.topY + 24 < 76) {
            EXPECT_EQ(firstOpaqueColumn(image, c.topY + 24), -1);
        }
    }
    // A box smaller than the text cuts it.
    Image cut = layout.rasterize(fonts, Size(12, 8), TextAlignment::Left, VerticalTextAlignment::Top, Color3B::white());
    EXPECT_EQ(cut.width, 12);
    EXPECT_EQ(cut.height, 8);
}

TEST_F(TextLayoutTest, LabelContentSizeIsTheTextOrTheDimensions) {
    // Labels take their rasterizer from Graphics, so it has to be in place before the first one is
    // made.
    Graphics::setFontRasterizer(std::make_unique<testsupport::BlockFontRasterizer>());
    struct Case {
        const char* text;
        Size dimensions;
        Size content;
        int lines;
    };
    // A zero dimension follows the text and any other one is kept. Seven characters of 20 in a
    // width of 80 break after four, which gives two lines and a height of 48. "ok" keeps its 80 by
    // 40 box although it needs less, and an empty text keeps its box with no lines in it.
    for (Case c : {Case{"ハート", {}, {60, 24}, 1}, Case{"ハート\nx 3", {}, {60, 48}, 2},
                   Case{"ハートとダイヤ", {80, 0}, {80, 48}, 2}, Case{"ok", {80, 40}, {80, 40}, 1},
                   Case{"", {}, {0, 0}, 0}, Case{"", {30, 20}, {30, 20}, 0}}) {
        auto label = LabelTTF::create(c.text, "Helvetica-Bold", 20, c.dimensions, TextAlignment::Left);
        EXPECT_EQ(label->getContentSize(), c.content) << c.text;
        EXPECT_EQ(label->lineCount(), c.lines) << c.text;
    }
    auto label = LabelTTF::create("あ", "Helvetica", 20);
    // The size is read right after each setter with no frame in between, so it must be up to date
    // without any drawing.
    label->setString("あいう");
    EXPECT_EQ(label->getContentSize(), Size(60, 24));
    label->setFontSize(10);
    EXPECT_EQ(label->getContentSize(), Size(30, 12));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(TextLayoutTest, LabelPictureIsDrawnOnlyAfterAChange) {
    testsupport::BlockFontRasterizer::Counts counts;
    Graphics::setFontRasterizer(std::make_unique<testsupport::BlockFontRasterizer>(&counts));
    auto renderer = std::make_unique<RecordingRenderer>();
    RecordingRenderer* recorded = renderer.get();
    director().setRenderer(std::move(renderer));
    Scene* scene = runScene();
    auto label = LabelTTF::create("ハート", "Helvetica-Bold", 20);
    label->setPosition(100, 100);
    scene->addChild(label);

    frames(3);
    // renders counts lines, not labels: one line in three frames is drawn once.
    EXPECT_EQ(counts.renders, 1);
    int measures = counts.measures;
    ASSERT_EQ(recorded->recorded().size(), 1u);
    const Texture* first = recorded->recorded()[0].texture;

    label->setColor({255, 0, 0});  // tints the same picture
    label->setOpacity(128);
    label->setString("ハート");
    frames(2);
    EXPECT_EQ(counts.renders, 1);
    // Setting the string it already has must not even measure again.
    EXPECT_EQ(counts.measures, measures);
    ASSERT_EQ(recorded->recorded().size(), 1u);
    EXPECT_EQ(recorded->recorded()[0].texture, first);
    // The tint travels in the draw's colour, which is why the picture can stay the same.
    Color4F c = recorded->recorded()[0].color;
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);

    label->setString("ダイヤ\n10");
    frames(2);
    EXPECT_EQ(counts.renders, 3);  // two lines, once
    label->setHorizontalAlignment(TextAlignment::Right);
    frames(1);
    // Alignment moves the lines within the picture, so both are drawn again, 3 + 2, while the
    // content size stays as it was.
    EXPECT_EQ(counts.renders, 5);
    EXPECT_EQ(label->getContentSize(), Size(60, 48));
}
