// Picture sizes from real files without any picture library, the texture
// cache (one read and decode per file, one log line per bad file), and the
// content size of sprites under the content scale factor.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/HeaderImageDecoder.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Forwards each call to a real HeaderImageDecoder and counts it through a pointer the test owns.
// The int must outlive every decode, because the decoder itself is handed over to Graphics.
class CountingDecoder : public ImageDecoder {
public:
    explicit CountingDecoder(int* count) : count_(count) {}
    Image decode(std::span<const std::uint8_t> bytes) override {
        // Counted before the inner call, so a picture that fails to decode counts as well.
        ++*count_;
        return inner_.decode(bytes);
    }

private:
    int* count_;
    HeaderImageDecoder inner_;
};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. A file that does not open yields an empty
    // vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextureTest : public testsupport::RenderFixture {};

}  // namespace

TEST_F(TextureTest, HeaderSizesOfRealPngAndJpegFiles) {
    struct Case {
        const char* file;
        Size size;
    };
    // Three of the four pictures are not square, so a reader that swapped width and height would
    // fail here.
    for (Case c : {Case{"portrait.png", {30, 50}}, Case{"landscape.jpg", {64, 40}}, Case{"square.png", {16, 16}},
                   Case{"digits_0.png", {80, 24}}}) {
        auto size = HeaderImageDecoder::readSize(fileBytes(fixtureDir() + "/" + c.file));
        ASSERT_TRUE(size) << c.file;
        EXPECT_EQ(*size, c.size) << c.file;
    }
}

TEST_F(TextureTest, DamagedOrForeignBytesHaveNoSize) {
    auto png = fileBytes(fixtureDir() + "/portrait.png");
    auto jpeg = fileBytes(fixtureDir() + "/landscape.jpg");
    std::vector<std::uint8_t> zeroWidth = png;
    // A PNG's width is the big-endian number in bytes 16 to 19, after the 8-byte signature and the
    // header chunk's length and type.
    std::fill(zeroWidth.begin() + 16, zeroWidth.begin() + 20, 0);
    auto widthOf = [&](std::uint32_t width) {
        std::vector<std::uint8_t> wide = png;
        // The header's width field; gcc 12 for ARM64 at -O3 warns on writes
        // into a vector it cannot see is long enough.
        if (wide.size() < 24) return wide;
        // Writes the most significant byte first: 8192 is 0x2000, so the four bytes become 00 00
        // 20 00.
        for (int i = 0; i < 4; ++i) wide[16 + i] = std::uint8_t(width >> (24 - 8 * i));
        return wide;
    };
    std::vector<std::uint8_t> tallJpeg = jpeg;  // the frame header's height, past the limit
    // The scan starts after the two-byte start marker. From FF C0, two length bytes and one
    // precision byte come before the height, which puts it at offsets 5 and 6. 0x2001 is 8193, one
    // more than the 8192 accepted below. The bound keeps those offsets inside the vector.
    for (size_t at = 2; at + 9 < tallJpeg.size(); ++at)
        if (tallJpeg[at] == 0xFF && tallJpeg[at + 1] == 0xC0) {
            tallJpeg[at + 5] = 0x20;
            tallJpeg[at + 6] = 0x01;
            break;
        }
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 20),   // cut inside the header
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 4),  // no frame header
        zeroWidth,
        widthOf(0x7FFFFFFF),
        widthOf(0xFFFFFFFF),
        widthOf(HeaderImageDecoder::kMaxSide + 1),
        tallJpeg,
    };
    // The largest accepted side, with the height of 50 left alone. It shows that the kMaxSide + 1
    // case fails because of its value and not because the header was edited.
    ASSERT_EQ(HeaderImageDecoder::readSize(widthOf(HeaderImageDecoder::kMaxSide)), Size(8192, 50));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(HeaderImageDecoder::readSize(cases[i])) << "case " << i;
        EXPECT_TRUE(HeaderImageDecoder().decode(cases[i]).isEmpty()) << "case " << i;
    }
}

TEST_F(TextureTest, EachFileIsReadAndDecodedOnce) {
    int decodes = 0;
    // Installed before the first sprite is made, so that no decode goes uncounted.
    Graphics::setImageDecoder(std::make_unique<CountingDecoder>(&decodes));
    auto a = Sprite::create("portrait.png");
    auto b = Sprite::create("portrait.png");
    auto c = Sprite::create("landscape.jpg");
    // Pointers are compared: two sprites of one file share a single texture object. Three sprites
    // over two files therefore give two decodes and two loads.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_NE(a->getTexture(), c->getTexture());
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(Graphics::textureCache().loadCount(), 2);

    Graphics::textureCache().removeUnused();  // still held by the sprites
    EXPECT_EQ(Graphics::textureCache().size(), 2u);
    // Dropping the sprites gives up their hold on both textures, but the entries leave the cache
    // only at the next removeUnused().
    a = b = c = nullptr;
    Graphics::textureCache().removeUnused();
    EXPECT_EQ(Graphics::textureCache().size(), 0u);
}

TEST_F(TextureTest, ASceneChangeFreesWhatOnlyTheOldSceneDrew) {
    Scene* first = runScene();
    first->addChild(Sprite::create("portrait.png"));
    first->addChild(Sprite::create("landscape.jpg"));
    auto next = Scene::create();
    // This sprite shares the landscape texture with the old scene and keeps it in use across the
    // change. The portrait has no other holder, so it goes without an explicit removeUnused()
    // here.
    next->addChild(Sprite::create("landscape.jpg"));  // made before the change, as a game does
    director().replaceScene(next);
    EXPECT_EQ(Graphics::textureCache().find("portrait.png"), nullptr);
    EXPECT_NE(Graphics::textureCache().find("landscape.jpg"), nullptr);
    EXPECT_EQ(Graphics::textureCache().size(), 1u);
}

TEST_F(TextureTest, MissingOrUndecodablePictureGivesAnEmptySpriteAndOneLogLine) {
    for (const char* path : {"Images/nothing_here.png", "digits.fnt"}) {
        // A new capture for each path, so the count below belongs to that path alone.
        LogCapture capture;
        auto sprite = Sprite::create(path);
        ASSERT_TRUE(sprite) << path;
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
        // The second request for the same bad path must stay quiet; logging it again would make
        // the count 2.
        auto again = Sprite::create(path);
        EXPECT_EQ(capture.lines().size(), 1u) << path;
        EXPECT_TRUE(capture.contains(path));
    }
}

TEST_F(TextureTest, ContentSizeIsPixelsOverContentScale) {
    struct Case {
        const char* file;
        float contentScale;
        Size points;
    };
    // Points are pixels divided by the factor: 30x50 at 2 gives 15x25, 64x40 at 640/720 gives
    // 72x45, and 16 at 0.5 gives 32. The 640/720 factor is not exact in a float, hence the
    // FLOAT_EQ checks.
    for (Case c : {Case{"portrait.png", 1, {30, 50}}, Case{"portrait.png", 2, {15, 25}},
                   Case{"landscape.jpg", 640.0f / 720, {72, 45}}, Case{"square.png", 0.5f, {32, 32}}}) {
        director().setContentScaleFactor(c.contentScale);
        auto sprite = Sprite::create(c.file);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.points.width) << c.file << " at " << c.contentScale;
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, c.points.height) << c.file << " at " << c.contentScale;
    }
}

TEST_F(TextureTest, SpriteCentresOnItsPositionAndStretchesByScale) {
    auto sprite = Sprite::create("portrait.png");
    sprite->setPosition(100, 200);
    sprite->setScaleX(2);
    // The scaled width is 30 * 2 = 60, so the left edge is 100 - 30 = 70. The height stays 50, so
    // the other edge is 200 - 25 = 175.
    EXPECT_EQ(sprite->boundingBox(), Rect(70, 175, 60, 50));
}

TEST_F(TextureTest, ReplacingThePictureResizesTheSprite) {
    auto sprite = Sprite::create("portrait.png");
    sprite->setTexture("landscape.jpg");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 40));
    LogCapture capture;
    sprite->setTexture("Images/missing.png");  // keeps the picture it has
    EXPECT_EQ(sprite->getContentSize(), Size(64, 40));
    // The content size follows the chosen part of the picture, not the whole 64x40 texture.
    sprite->setTextureRect(Rect(0, 0, 10, 20));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
}
