// SDL_ttf text: the game's eight font names reach the Japanese fonts shipped
// in the assets, and labels measure and draw real text.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/sdl/SdlFontRasterizer.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/services/FolderAssetFiles.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Fonts come from the real asset folder, while other files still come from the drawing fixtures.
class SdlTextTest : public testsupport::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto fonts = std::make_unique<SdlFontRasterizer>(std::make_unique<FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
        // Taken before the move, which leaves `fonts` empty. Graphics then owns the rasterizer, so
        // this pointer is good until Graphics is given another one or is reset in TearDown().
        fonts_ = fonts.get();
        Graphics::setFontRasterizer(std::move(fonts));
    }
    SdlFontRasterizer* fonts_ = nullptr;
};

}  // namespace

TEST_F(SdlTextTest, EveryGameFontNameReachesAJapaneseFont) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Two files serve all eight names. Three names get the bold one; the other five,
    // STHeitiJ-Medium among them, get the gothic one.
    const Case cases[] = {
        {"Helvetica", "fonts/velune-gothic.ttf"},          {"Helvetica-Bold", "fonts/velune-sans-bold.ttf"},
        {"ArialRoundedMTBold", "fonts/velune-sans-bold.ttf"}, {"STHeitiJ-Light", "fonts/velune-gothic.ttf"},
        {"STHeitiJ-Medium", "fonts/velune-gothic.ttf"},    {"AppleColorEmoji", "fonts/velune-gothic.ttf"},
        {"HiraKakuProN-W3", "fonts/velune-gothic.ttf"},    {"HiraKakuProN-W6", "fonts/velune-sans-bold.ttf"},
    };
    for (const Case& c : cases) {
        std::string file = fonts_->fontFileFor(c.name);
        EXPECT_EQ(file, c.file) << c.name;
        // Japanese text has ink in every face.
        Image line = fonts_->render(c.name, 24, "ハート", Color3B::white());
        ASSERT_TRUE(line.hasPixels()) << c.name;
        EXPECT_TRUE(std::any_of(line.pixels.begin(), line.pixels.end(), [](std::uint8_t v) { return v > 200; }));
    }
    // Started after the loop, so the single line counted below belongs to the unknown name, which
    // falls back to the gothic file.
    LogCapture capture;
    EXPECT_EQ(fonts_->fontFileFor("Comic Sans"), "fonts/velune-gothic.ttf");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(SdlTextTest, LabelsMeasureRealText) {
    FontMetrics m = fonts_->metrics("Helvetica-Bold", 32);
    ASSERT_GT(m.lineHeight, 30);

    auto one = LabelTTF::create("ハートが足りません", "Helvetica-Bold", 32);
    EXPECT_EQ(one->getContentSize().height, m.lineHeight);
    // The text has nine full-width characters of about one em each, so roughly 9 * 32 = 288. The
    // bounds allow a fifth either way, 230.4 to 345.6.
    EXPECT_GT(one->getContentSize().width, 9 * 32 * 0.8f);
    EXPECT_LT(one->getContentSize().width, 9 * 32 * 1.2f);

    auto two = LabelTTF::create("ハートが\n足りません", "Helvetica-Bold", 32);
    // Lines are one lineSkip apart and the last adds its full lineHeight, so n lines are (n - 1) *
    // lineSkip + lineHeight high.
    EXPECT_EQ(two->getContentSize().height, m.lineSkip + m.lineHeight);
    EXPECT_LT(two->getContentSize().width, one->getContentSize().width);

    // The width is fixed at 200 and the height of 0 lets the label grow. Sixteen full-width
    // characters alone need about 16 * 32 = 512, more than two lines of 200 can hold, hence at
    // least three.
    auto wrapped = LabelTTF::create("ダイヤを使用してCDを回復しますか？", "Helvetica-Bold", 32, Size(200, 0),
                                    TextAlignment::Center);
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GE(wrapped->lineCount(), 3);
    EXPECT_EQ(wrapped->getContentSize().height, float(wrapped->lineCount() - 1) * m.lineSkip + m.lineHeight);

    EXPECT_LT(LabelTTF::create("x 3", "Helvetica", 20)->getContentSize().width,
              LabelTTF::create("x 30", "Helvetica", 20)->getContentSize().width);
}

TEST_F(SdlTextTest, LabelPictureIsWhiteInkOfTheContentSize) {
    auto label = LabelTTF::create("楽譜 No.12", "Helvetica-Bold", 28);
    Texture* texture = label->getTexture();
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->hasPixels());
    // The picture must be exactly as large as the label, so it can be drawn without stretching.
    EXPECT_EQ(texture->pixelSize(), label->getContentSize());
    const auto& px = texture->image().pixels;
    int ink = 0, clear = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        // Only pixels more than half opaque count as ink and must be white; the faint edges of the
        // strokes fall in neither count.
        if (px[i + 3] > 128) {
            ++ink;
            EXPECT_EQ(px[i], 255);
            EXPECT_EQ(px[i + 2], 255);
        }
        if (px[i + 3] == 0) ++clear;
    }
    EXPECT_GT(ink, 100);
    // Strokes cover less than the space around them, so a picture filled in as a solid block would
    // fail here.
    EXPECT_GT(clear, ink);
}
