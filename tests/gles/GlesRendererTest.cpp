// The GL ES renderer's own rules on an 80 x 60 pbuffer: where quads land
// (engine points, origin bottom left), tint and opacity blended as straight
// alpha, nested scissor clips, mirrored pictures, consecutive quads of one
// texture sent as one draw call, textures uploaded once, and a picture
// file's pixels let go after the upload and read again for a new context.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/render/Texture.h"
#include "gles/GlesFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 80, kHeight = 60;
using Pixel = std::array<int, 3>;

// A picture of w x h in one colour; its left half in `left` when given.
RefPtr<Texture> picture(int w, int h, Pixel colour, std::optional<Pixel> left = {}) {
    Image image = Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel c = left && x < w / 2 ? *left : colour;
            std::uint8_t* p = &image.pixels[size_t(y * w + x) * 4];
            p[0] = std::uint8_t(c[0]), p[1] = std::uint8_t(c[1]), p[2] = std::uint8_t(c[2]), p[3] = 255;
        }
    return Texture::create(std::move(image), "test picture");
}

void quad(Renderer& r, const Texture& t, Rect at, Color4F modulate = {}, bool mirrored = false) {
    Vec2 corners[4] = {{at.minX(), at.minY()}, {at.maxX(), at.minY()}, {at.maxX(), at.maxY()}, {at.minX(), at.maxY()}};
    if (mirrored) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    r.drawTexture(t, Rect(0, 0, float(t.pixelWidth()), float(t.pixelHeight())), corners, modulate);
}

class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = testsupport::GlesContext::open(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no EGL display";
        renderer_ = std::make_unique<GlesRenderer>(kWidth, kHeight);
        ASSERT_TRUE(renderer_->isReady());
    }
    // Window pixel, origin top left.
    Pixel at(const Image& frame, int x, int y) const {
        const std::uint8_t* p = &frame.pixels[size_t(y * frame.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<EglPbufferContext> context_;
    std::unique_ptr<GlesRenderer> renderer_;
};

TEST_F(GlesRendererTest, PlacesTintsBlendsClipsAndMirrors) {
    auto white = picture(10, 10, {255, 255, 255});
    auto halves = picture(10, 10, {0, 0, 255}, Pixel{255, 0, 0});
    GlesRenderer& r = *renderer_;
    r.beginFrame(Size(kWidth, kHeight));
    quad(r, *white, Rect(0, 0, 10, 10));                                  // bottom left corner
    quad(r, *white, Rect(20, 0, 10, 10), {1, 0, 0, 0.5f});                // red at half opacity over black
    const Vec2 grey[4] = {{40, 0}, {50, 0}, {50, 10}, {40, 10}};
    r.fillPolygon(grey, 4, {0.5f, 0.5f, 0.5f, 1});
    quad(r, *white, Rect(40, 0, 10, 10), {0, 1, 0, 0.5f});                // half green over the grey
    r.pushClip(Rect(60, 0, 20, 20));
    r.pushClip(Rect(0, 0, 65, 5));                                        // nested: 60..65 x 0..5
    quad(r, *white, Rect(55, 0, 20, 20), {1, 1, 0, 1});
    r.popClip();
    r.popClip();
    quad(r, *halves, Rect(0, 40, 10, 10));                                // red left, blue right
    quad(r, *halves, Rect(20, 40, 10, 10), {}, true);                     // mirrored: blue left
    r.endFrame();
    Image frame = r.snapshot();

    // Rows from the top: engine y 0..10 is window rows 50..59.
    EXPECT_EQ(at(frame, 5, 55), (Pixel{255, 255, 255}));
    EXPECT_EQ(at(frame, 10, 55), (Pixel{0, 0, 0}));  // just right of the first quad
    EXPECT_EQ(at(frame, 5, 49), (Pixel{0, 0, 0}));   // just above it
    Pixel red = at(frame, 25, 55);
    EXPECT_NEAR(red[0], 128, 1);
    EXPECT_EQ(red[1], 0);
    Pixel greenOverGrey = at(frame, 45, 55);
    EXPECT_NEAR(greenOverGrey[0], 64, 1);
    EXPECT_NEAR(greenOverGrey[1], 191, 1);
    EXPECT_EQ(at(frame, 62, 57), (Pixel{255, 255, 0}));  // inside both clips
    EXPECT_EQ(at(frame, 57, 57), (Pixel{0, 0, 0}));      // left of the outer clip
    EXPECT_EQ(at(frame, 67, 57), (Pixel{0, 0, 0}));      // right of the inner clip
    EXPECT_EQ(at(frame, 62, 52), (Pixel{0, 0, 0}));      // above the inner clip
    EXPECT_EQ(at(frame, 2, 15), (Pixel{255, 0, 0}));
    EXPECT_EQ(at(frame, 8, 15), (Pixel{0, 0, 255}));
    EXPECT_EQ(at(frame, 22, 15), (Pixel{0, 0, 255}));
    EXPECT_EQ(at(frame, 28, 15), (Pixel{255, 0, 0}));
}

TEST_F(GlesRendererTest, BatchesQuadsOfOneTextureAndUploadsEachTextureOnce) {
    auto a = picture(4, 4, {255, 0, 0});
    auto b = picture(4, 4, {0, 255, 0});
    const Vec2 square[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    auto drawFrame = [&] {
        renderer_->beginFrame(Size(kWidth, kHeight));
        for (int i = 0; i < 10; ++i) quad(*renderer_, *a, Rect(float(i * 5), 0, 4, 4));  // one call
        renderer_->fillPolygon(square, 4, {0, 0, 1, 1});                                    // a second
        renderer_->fillPolygon(square, 4, {0, 0, 1, 1});                                    // same call
        quad(*renderer_, *b, Rect(0, 10, 4, 4));                                             // a third
        quad(*renderer_, *a, Rect(0, 20, 4, 4));                                             // a fourth
        renderer_->pushClip(Rect(0, 0, 40, 40));                                             // clip: new call
        quad(*renderer_, *a, Rect(5, 20, 4, 4));                                             // a fifth
        renderer_->popClip();
        renderer_->endFrame();
    };
    drawFrame();
    EXPECT_EQ(renderer_->drawCallCount(), 5);
    EXPECT_EQ(renderer_->uploadCount(), 2);
    drawFrame();
    EXPECT_EQ(renderer_->drawCallCount(), 5);
    EXPECT_EQ(renderer_->uploadCount(), 2);  // a steady frame uploads nothing
    // A new picture (a label's new text) is a new texture: uploaded once.
    a = picture(4, 4, {255, 255, 0});
    drawFrame();
    drawFrame();
    EXPECT_EQ(renderer_->uploadCount(), 3);
}

TEST_F(GlesRendererTest, PictureFileLetsItsPixelsGoAndIsReadAgainInANewContext) {
    auto file = picture(4, 4, {0, 255, 0});
    int reads = 0;
    file->setPixelSource([&] {
        ++reads;
        return picture(4, 4, {0, 255, 0})->image();
    });
    auto label = picture(4, 4, {255, 0, 0});  // rendered text: no file to read again
    auto draw = [&] {
        renderer_->beginFrame(Size(kWidth, kHeight));
        quad(*renderer_, *file, Rect(0, 0, 4, 4));
        quad(*renderer_, *label, Rect(10, 0, 4, 4));
        renderer_->endFrame();
        return renderer_->snapshot();
    };
    draw();
    EXPECT_FALSE(file->hasPixels());
    EXPECT_TRUE(label->hasPixels());

    context_.reset();  // every GL object is gone
    context_ = testsupport::GlesContext::open(kWidth, kHeight);
    ASSERT_TRUE(context_);
    renderer_->contextRecreated();
    Image frame = draw();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(file->hasPixels());
    EXPECT_EQ(at(frame, 2, 57), (Pixel{0, 255, 0}));
    EXPECT_EQ(at(frame, 12, 57), (Pixel{255, 0, 0}));
}

}  // namespace
