// Store price texts in the game's bitmap fonts, drawn by the SDL renderer
// with the shipped assets: every character lands on the picture with ink in
// its box, the currency signs and 税込 included; a character the bitmap font
// lacks is drawn by the TrueType fallback, with the framed font's outline.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/SdlHost.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Utf8.h"
#include "engine/services/FolderAssetFiles.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 400, kHeight = 60;
constexpr Color3B kGround{0, 0, 120};

class PriceTextPictureTest : public testsupport::RenderFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RenderFixture::SetUp();
        Platform::setFiles(std::make_unique<FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
        SdlHostOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        host_ = std::make_unique<SdlHost>(options);
        ASSERT_TRUE(host_->open());
    }
    void TearDown() override {
        host_.reset();
        RenderFixture::TearDown();
    }

    // The label drawn alone on a plain ground, its lower left corner at (10, 10).
    RefPtr<LabelBMFont> draw(const std::string& text, const std::string& font) {
        Scene* scene = runScene();
        scene->addChild(LayerColor::create(kGround, 255));
        auto label = LabelBMFont::create(text, font);
        label->setAnchorPoint({0, 0});
        label->setPosition(10, 10);
        scene->addChild(label, 1);
        frames(1);
        return label;
    }
    // Pixels inside a glyph's box that are not the ground, and how many of them are the outline's grey.
    struct Ink {
        int any = 0;
        int outline = 0;
    };
    Ink inkIn(const LabelBMFont::PlacedGlyph& glyph) {
        Ink ink;
        const Rect& r = glyph.local;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y) {
            for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
                auto p = host_->canvas()->pixelAt(10 + x, kHeight - 1 - (10 + y));
                if (p[0] == kGround.r && p[1] == kGround.g && p[2] == kGround.b) continue;
                ++ink.any;
                if (std::abs(p[0] - 54) < 12 && std::abs(p[1] - 54) < 12)
                    ++ink.outline;  // the ground has no red or green
            }
        }
        return ink;
    }
    static std::u32string inkedCharacters(const std::string& text) {
        std::u32string out;
        for (char32_t c : utf8::decode(text))
            if (c != U' ' && c != U'\u00a0' && c != U'\u202f') out += c;
        return out;
    }

    std::unique_ptr<SdlHost> host_;
};

}  // namespace

TEST_F(PriceTextPictureTest, EveryCharacterOfAStorePriceHasInkInBothFonts) {
    // Prices as stores format them for their countries (no-break spaces where they put them).
    const char* const prices[] = {
        "12,99\u00a0€", "9800円（税込）", "₩12,000",       "R$\u00a05,90",   "₹99.00", "1\u202f234,56\u00a0₽",
        "￥980",        "US$0.99",        "12,99\u00a0zł", "฿35.00",         "₺29,99", "22.000\u00a0₫",
        "₱49.00",       "£4.99",          "CHF\u00a01.00", "￦１２，０００", "¥120",   "249\u00a0Kč",
    };
    for (const char* font : {"app_fonts/score_font.fnt", "app_fonts/score_font_noframe.fnt"}) {
        for (const char* price : prices) {
            auto label = draw(price, font);
            std::u32string expected = inkedCharacters(price);
            const auto& glyphs = label->placedGlyphs();
            ASSERT_EQ(glyphs.size(), expected.size()) << font << ": " << price;
            for (size_t i = 0; i < glyphs.size(); ++i) {
                EXPECT_EQ(glyphs[i].codePoint, expected[i]) << price;
                EXPECT_FALSE(glyphs[i].fallback) << price << " #" << i << ": the bitmap font has the glyph";
                EXPECT_GT(inkIn(glyphs[i]).any, 3) << font << ": " << price << " #" << i;
            }
        }
    }
}

TEST_F(PriceTextPictureTest, ACharacterTheBitmapFontLacksIsDrawnByTheTrueTypeFallback) {
    // 曜 is a jōyō kanji outside the bitmap fonts' set; ₼ is in it, as a neighbour to compare with.
    auto label = draw("円曜 ₼5", "app_fonts/score_font.fnt");
    const auto& glyphs = label->placedGlyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    ASSERT_TRUE(glyphs[1].fallback);
    EXPECT_EQ(glyphs[1].codePoint, U'曜');
    EXPECT_FALSE(glyphs[0].fallback);
    Ink drawn = inkIn(glyphs[1]);
    Ink fromPage = inkIn(glyphs[0]);
    EXPECT_GT(drawn.any, 60);
    EXPECT_GT(drawn.outline, 10) << "the framed font's outline";
    // Same size as its neighbour from the page, on the same line.
    EXPECT_NEAR(glyphs[1].local.size.height, glyphs[0].local.size.height, 6);
    EXPECT_NEAR(glyphs[1].local.minY(), glyphs[0].local.minY(), 4);
    EXPECT_GT(fromPage.any, 60);
    EXPECT_GE(glyphs[2].local.minX(), glyphs[1].local.maxX() - 2);  // the text goes on after it
}
