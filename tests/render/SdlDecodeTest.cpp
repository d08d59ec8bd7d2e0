// SDL_image decoding of the real fixture files into RGBA, and PNG writing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlPngWriter.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Loads picture files as raw bytes, hands them to SdlImageDecoder and checks the size and chosen
// pixels of what comes back, or that nothing does. fileBytes supplies the input, and a file that
// can't be opened gives it an empty vector instead of an error; rgba reads the result. One test
// reaches the decoder through Graphics and Sprite instead, and the last one writes a PNG and
// decodes it again.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels lie row by row, four bytes each: (5, 20) in an image 30 wide starts at byte (20 * 30 + 5)
// * 4 = 2420. There is no range check, so assert hasPixels() first. The ints make a failed
// comparison print numbers, not characters.
std::array<int, 4> rgba(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class SdlDecodeTest : public testsupport::RenderFixture {};

}  // namespace

TEST_F(SdlDecodeTest, DecodesPngPixelsWithTheirAlpha) {
    Image image = SdlImageDecoder().decode(fileBytes(fixtureDir() + "/portrait.png"));
    ASSERT_TRUE(image.hasPixels());
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 50);
    // Row 0 is the top of the picture, unlike engine points, which count from the bottom. The
    // sample points lie well inside their areas, and for the clear rows only the alpha is
    // compared.
    EXPECT_EQ(rgba(image, 0, 0), (std::array<int, 4>{0, 255, 0, 255}));    // top rows green
    EXPECT_EQ(rgba(image, 5, 20), (std::array<int, 4>{255, 0, 0, 255}));   // left half red
    EXPECT_EQ(rgba(image, 20, 20), (std::array<int, 4>{0, 0, 255, 255}));  // right half blue
    EXPECT_EQ(rgba(image, 5, 45)[3], 0);                                   // bottom rows clear
}

TEST_F(SdlDecodeTest, DecodesJpeg) {
    Image image = SdlImageDecoder().decode(fileBytes(fixtureDir() + "/landscape.jpg"));
    ASSERT_TRUE(image.hasPixels());
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 40);
    auto p = rgba(image, 30, 20);
    // JPEG is lossy, so the colours get a tolerance of 6; it has no alpha channel, so alpha must
    // be exactly 255.
    EXPECT_NEAR(p[0], 255, 6);
    EXPECT_NEAR(p[1], 128, 6);
    EXPECT_NEAR(p[2], 0, 6);
    EXPECT_EQ(p[3], 255);
}

TEST_F(SdlDecodeTest, BytesThatAreNoPictureGiveNothing) {
    LogCapture capture;
    SdlImageDecoder decoder;
    EXPECT_TRUE(decoder.decode({}).isEmpty());
    auto text = fileBytes(fixtureDir() + "/digits.fnt");
    EXPECT_TRUE(decoder.decode(text).isEmpty());
    auto png = fileBytes(fixtureDir() + "/portrait.png");
    // The first 33 bytes, signature and header chunk, stay whole; the file breaks off 7 bytes into
    // the next chunk.
    png.resize(40);
    EXPECT_TRUE(decoder.decode(png).isEmpty());
}

// Only PNG and JPEG files whose header is sound reach the picture library,
// each its own loader: a damaged length or another format's file never does.
TEST_F(SdlDecodeTest, OnlySoundPngAndJpegFilesReachTheLibrary) {
    SdlImageDecoder decoder;
    auto png = fileBytes(fixtureDir() + "/portrait.png");
    std::vector<std::uint8_t> longChunk = png;
    // The signature takes 8 bytes and the header chunk 25, so offset 33 is the first length byte
    // of the following chunk.
    longChunk.insert(longChunk.begin() + 33, 'A');  // the next chunk claims 0x41000000 bytes
    ASSERT_EQ(longChunk.size(), 123u);
    const std::vector<std::vector<std::uint8_t>> refused = {
        longChunk,
        std::vector<std::uint8_t>(png.begin(), png.end() - 12),  // cut before its end chunk
        {'G', 'I', 'F', '8', '9', 'a', 0x10, 0, 0x10, 0, 0, 0, 0},
        {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},
        {'q', 'o', 'i', 'f', 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 4, 0},
    };
    for (size_t i = 0; i < refused.size(); ++i) EXPECT_TRUE(decoder.decode(refused[i]).isEmpty()) << "case " << i;
    // The count tells a file refused beforehand from one the library tried and failed on: still 0
    // after the refused files, then 1 after the sound one.
    EXPECT_EQ(decoder.decodeCount(), 0);
    EXPECT_TRUE(decoder.decode(png).hasPixels());
    EXPECT_EQ(decoder.decodeCount(), 1);
}

TEST_F(SdlDecodeTest, TextureCacheDecodesThroughTheInstalledDecoder) {
    // Replaces the fixture's header-only decoder; the reset in TearDown keeps it from reaching the
    // next test.
    Graphics::setImageDecoder(std::make_unique<SdlImageDecoder>());
    auto sprite = Sprite::create("landscape.jpg");
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_TRUE(sprite->getTexture()->hasPixels());
    EXPECT_EQ(sprite->getContentSize(), Size(64, 40));
}

TEST_F(SdlDecodeTest, PngRoundTrip) {
    Image image = Image::blank(3, 2);
    // 3 x 2 pixels make 24 bytes with the values 0 to 230, all different, so swapped channels or
    // rows would show. The alphas run from 30 to 230, so partial transparency has to survive too.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = std::uint8_t(i * 10);
    std::string path = ::testing::TempDir() + "round_trip.png";
    ASSERT_TRUE(SdlPngWriter::write(image, path));
    Image back = SdlImageDecoder().decode(fileBytes(path));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    std::remove(path.c_str());

    // Capturing starts after the successful write, so the two lines belong to the two failures: an
    // image with a size but no pixels, and a folder that isn't there.
    LogCapture capture;
    EXPECT_FALSE(SdlPngWriter::write(Image::sizeOnly(3, 2), path));
    EXPECT_FALSE(SdlPngWriter::write(image, "/nonexistent-dir/x.png"));
    EXPECT_EQ(capture.lines().size(), 2u);
}
