// Offscreen frames of the SDL backend: known pixels of a small scene (a
// picture with transparent rows, a dimming draw node, a clipped scroll
// view, tint and opacity, a rotated picture), the PNG screenshot, the same
// pixels in a window, and steady frames that upload and draw nothing anew.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "backends/sdl/SdlFontRasterizer.h"
#include "engine/services/FolderAssetFiles.h"
#include "backends/sdl/SdlHost.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Keeps one 80 x 60 host per test. Nodes are placed in engine points from the bottom left, while
// at() reads pixels from the top left, so engine rows 10..18 are pixel rows 42..49.
class SdlFrameTest : public testsupport::RenderFixture {
protected:
    static constexpr int kWidth = 80, kHeight = 60;

    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. This has to run
        // before open() starts SDL video.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RenderFixture::SetUp();
    }
    void TearDown() override {
        // The host goes first, while the director it draws for is still set up.
        host_.reset();
        RenderFixture::TearDown();
    }
    // Drops any earlier host before making the new one, so a second call in a test gives a fresh
    // canvas. The returned reference holds until the next open() or TearDown(). EXPECT is used
    // because ASSERT cannot return from a function with a result.
    SdlHost& open(bool headless) {
        host_.reset();
        SdlHostOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = headless;
        host_ = std::make_unique<SdlHost>(options);
        EXPECT_TRUE(host_->open());
        return *host_;
    }
    // White ground; the portrait picture (30 x 50) with its lower-left corner
    // at (4, 4); a half-black draw node over x 50..80; an 8 x 8 scroll view at
    // (40, 10) over a big green container.
    void buildScene() {
        Scene* scene = runScene();
        scene->addChild(LayerColor::create({255, 255, 255}, 255));
        auto sprite = Sprite::create("portrait.png");
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(4, 4);
        // The second 1 is the tag by which the tint test finds this sprite again. The z orders 1,
        // 2 and 3 put the picture, the dimmer and the scroll view above the ground in that order.
        scene->addChild(sprite, 1, 1);
        auto dimmer = DrawNode::create();
        dimmer->drawRect(Rect(50, 0, 30, 60), {0, 0, 0, 0.5f});
        scene->addChild(dimmer, 2);
        auto scroll = ScrollView::create({8, 8});
        scroll->setPosition(40, 10);
        // The container is five times as wide and high as the view, so without clipping the green
        // would reach the pixels checked just outside it.
        scroll->getContainer()->addChild(LayerColor::create({0, 255, 0}, 255, 40, 40));
        scroll->setContainerSize({40, 40});
        scene->addChild(scroll, 3);
    }
    Pixel at(int x, int y) { return host_->canvas()->pixelAt(x, y); }  // window pixels, top left

    std::unique_ptr<SdlHost> host_;
};

// Compares red, green and blue only; the alpha in `want` is not looked at.
void expectNear(Pixel p, Pixel want, int tolerance, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[size_t(i)], want[size_t(i)], tolerance) << what << " channel " << i;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(SdlFrameTest, KnownPixelsOfAnOffscreenFrame) {
    open(true);
    buildScene();
    frames(1);
    // The picture spans pixel rows 6..55: green band, red | blue, clear rows.
    expectNear(at(10, 10), {0, 255, 0, 255}, 0, "picture's green top rows");
    // The picture starts at pixel column 4 and row 6, so this is its column 4, row 24. Red fills
    // columns 4..18 of the canvas and blue 19..33.
    expectNear(at(8, 30), {255, 0, 0, 255}, 0, "picture's red left half");
    expectNear(at(28, 30), {0, 0, 255, 255}, 0, "picture's blue right half");
    expectNear(at(8, 50), {255, 255, 255, 255}, 0, "ground through the clear rows");
    expectNear(at(2, 2), {255, 255, 255, 255}, 0, "ground");
    // Half black over white is 255 * 0.5 = 127.5, and the tolerance of 1 accepts either rounding.
    expectNear(at(60, 5), {128, 128, 128, 255}, 1, "dimmed ground");
    // The view covers pixel columns 40..47 and rows 42..49. This point lies inside, (43, 38) lies
    // four rows above it and (49, 45) just past its right edge.
    expectNear(at(43, 45), {0, 255, 0, 255}, 0, "inside the scroll view");
    expectNear(at(43, 38), {255, 255, 255, 255}, 0, "container clipped away above the view");
    expectNear(at(49, 45), {255, 255, 255, 255}, 0, "container clipped away beside the view");
}

TEST_F(SdlFrameTest, TintAndOpacityBlendOverTheGround) {
    open(true);
    buildScene();
    Node* sprite = director().runningScene()->getChildByTag(1);
    sprite->setColor({166, 166, 166});
    frames(1);
    // The tint multiplies: 255 * 166 / 255 = 166 in red, while green and blue stay 0.
    expectNear(at(8, 30), {166, 0, 0, 255}, 1, "pressed tint");
    sprite->setOpacity(128);
    frames(1);
    // Opacity 128 is about 0.502, so red is 166 * 0.502 + 255 * 0.498 = 210, and green and blue
    // get just the ground's share, 127.
    expectNear(at(8, 30), {210, 127, 127, 255}, 2, "tinted red at half opacity over white");
}

TEST_F(SdlFrameTest, RotatedPictureIsTintedOnce) {
    open(true);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 0}, 255));
    auto square = Sprite::create("square.png");  // grey 128
    square->setScale(3);
    square->setRotation(30);
    square->setColor({255, 0, 0});
    square->setPosition(40, 30);
    scene->addChild(square);
    frames(1);
    // Grey 128 multiplied by the tint (255, 0, 0) leaves 128 in red and nothing in the others. The
    // scaled side is 48, so a corner reaches about 34 from the centre; pixel (2, 2) is about 46
    // away and stays black.
    expectNear(at(40, 30), {128, 0, 0, 255}, 2, "centre of the turned square");
    expectNear(at(2, 2), {0, 0, 0, 255}, 0, "outside");
}

TEST_F(SdlFrameTest, APictureIsDrawnFromItsOwnPixelsStretchedOncePerSizeAndOneColourIsAFill) {
    open(true);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 0}, 255));
    auto square = Sprite::create("square.png");  // 16 x 16 grey
    square->setAnchorPoint({0, 0});
    square->setPosition(10, 10);
    scene->addChild(square);
    auto stretched = Sprite::create("portrait.png");
    stretched->setScale(1.5f);
    stretched->setPosition(60, 40);
    scene->addChild(stretched);
    auto* renderer = dynamic_cast<SdlRenderer*>(&director().renderer());
    ASSERT_NE(renderer, nullptr);
    frames(1);
    EXPECT_TRUE(square->getTexture()->hasPixels()) << "drawn from its own pixels";
    // The square at scale 1 adds nothing to the count; the portrait at 1.5 adds the one copy.
    EXPECT_EQ(renderer->uploadCount(), 1) << "no copy of a picture drawn at its own size; one of the stretched one";
    expectNear(at(10, 49), {128, 128, 128, 255}, 0, "square, bottom left");

    square->setScale(2.5f);  // stretched, but one colour: filled, no copy
    stretched->setScale(1.25f);  // a second size: one more copy
    frames(1);
    EXPECT_EQ(renderer->uploadCount(), 2);
    // 16 * 2.5 = 40, so the square now fills pixel columns and rows 10..49. The checks take two
    // opposite corners and the pixel diagonally outside the first.
    expectNear(at(10, 10), {128, 128, 128, 255}, 0, "stretched square, top left");
    expectNear(at(49, 49), {128, 128, 128, 255}, 0, "stretched square, bottom right");
    expectNear(at(9, 9), {0, 0, 0, 255}, 0, "outside the stretched square");
    frames(2);
    EXPECT_EQ(renderer->uploadCount(), 2) << "the copies are kept";
}

TEST_F(SdlFrameTest, APictureThatLetItsPixelsGoIsDrawnOnANewCanvas) {
    open(true);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 0}, 255));
    auto square = Sprite::create("square.png");  // 16 x 16 grey
    square->setAnchorPoint({0, 0});
    square->setPosition(10, 10);
    scene->addChild(square);
    frames(1);
    square->getTexture()->releasePixels();  // as after an upload by a renderer that keeps its own copy
    ASSERT_FALSE(square->getTexture()->hasPixels());
    // The scene is not built again: the same sprite and texture carry over to the new host, so the
    // renderer has to get the picture back although the texture holds no pixels.
    open(true);  // a new drawing surface (the app's surface made again)
    frames(1);
    expectNear(at(10, 49), {128, 128, 128, 255}, 0, "the square on the new canvas");
}

TEST_F(SdlFrameTest, StretchedPicturesCoverTheirScaledRectangles) {
    open(true);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 0}, 255));
    // The sides become 16 * 2.5 = 40 and 16 * 1.25 = 20. The big square covers columns 10..49 and
    // rows 10..49, the small one columns 60..79 and rows 30..49, up to the canvas's right edge.
    // The checks below sit on those edges and one pixel beyond them.
    for (auto [x, scale] : {std::pair{10.0f, 2.5f}, std::pair{60.0f, 1.25f}}) {
        auto square = Sprite::create("square.png");  // 16 x 16 grey
        square->setAnchorPoint({0, 0});
        square->setPosition(x, 10);
        square->setScale(scale);
        scene->addChild(square);
    }
    frames(2);
    expectNear(at(10, 10), {128, 128, 128, 255}, 0, "big square, top left");
    expectNear(at(49, 49), {128, 128, 128, 255}, 0, "big square, bottom right");
    expectNear(at(9, 30), {0, 0, 0, 255}, 0, "left of the big square");
    expectNear(at(50, 30), {0, 0, 0, 255}, 0, "right of the big square");
    expectNear(at(10, 9), {0, 0, 0, 255}, 0, "above the big square");
    expectNear(at(79, 49), {128, 128, 128, 255}, 0, "small square, bottom right");
    expectNear(at(70, 29), {0, 0, 0, 255}, 0, "above the small square");
}

TEST_F(SdlFrameTest, ScreenshotHasTheFramePixels) {
    open(true);
    buildScene();
    frames(1);
    std::string path = ::testing::TempDir() + "velune_frame.png";
    ASSERT_TRUE(host_->screenshot(path));
    Image shot = SdlImageDecoder().decode(fileBytes(path));
    std::remove(path.c_str());
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    // PNG is lossless, so the file must match the canvas byte for byte, alpha included.
    EXPECT_EQ(shot.pixels, host_->canvas()->snapshot().pixels);
}

TEST_F(SdlFrameTest, WindowShowsTheSamePixelsAsOffscreen) {
    open(true);
    buildScene();
    frames(1);
    // Kept as an Image of its own, because the next open() destroys this host together with its
    // canvas.
    Image offscreen = host_->canvas()->snapshot();
    director().end();

    SdlHost& window = open(false);
    ASSERT_TRUE(window.canvas()->window());
    buildScene();
    frames(1);
    EXPECT_EQ(window.canvas()->snapshot().pixels, offscreen.pixels);
    // And the window's own surface holds them.
    SDL_Surface* surface = SDL_GetWindowSurface(window.canvas()->window());
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->w, kWidth);
    // One point each from the picture, the dimmed ground and the scroll view.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{60, 5}, std::pair{43, 45}}) {
        Uint32 value;
        // Rows are stepped by the pitch, as a surface may pad them, and each pixel is taken as
        // four bytes. The copy avoids reading through a cast pointer, and SDL_GetRGB sorts out the
        // surface's own channel order.
        std::memcpy(&value, static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        Pixel p = window.canvas()->pixelAt(x, y);
        // The window's alpha is not read, so the canvas pixel must be fully opaque to match.
        EXPECT_EQ((Pixel{r, g, b, 255}), p) << x << "," << y;
    }
}

TEST_F(SdlFrameTest, SteadyFramesDecodeUploadAndRenderNothingAnew) {
    open(true);
    // The game's fonts, from the real asset folder (the pictures come from the fixtures).
    Graphics::setFontRasterizer(
        std::make_unique<SdlFontRasterizer>(std::make_unique<FolderAssetFiles>(VELUNE_TEST_ASSET_DIR)));
    // These pointers are fetched only after open() and the new rasterizer are in place; taken
    // earlier, they would point at services that have since been replaced.
    auto* decoder = dynamic_cast<SdlImageDecoder*>(&Graphics::imageDecoder());
    auto* fonts = dynamic_cast<SdlFontRasterizer*>(&Graphics::fontRasterizer());
    auto* renderer = dynamic_cast<SdlRenderer*>(&director().renderer());
    ASSERT_TRUE(decoder && fonts && renderer);
    buildScene();
    Scene* scene = director().runningScene();
    scene->addChild(LabelTTF::create("ダイヤ", "Helvetica-Bold", 16), 4);
    scene->addChild(LabelBMFont::create("123", "digits.fnt"), 4);
    for (int i = 0; i < 3; ++i) scene->addChild(Sprite::create("portrait.png"), 4);
    auto stretched = Sprite::create("portrait.png");
    stretched->setScale(1.5f);
    scene->addChild(stretched, 4);
    frames(1);
    // The first frame may do all the work; its totals are the baseline the later frames must not
    // exceed.
    int decodes = decoder->decodeCount(), uploads = renderer->uploadCount(), renders = fonts->renderCount();
    // Five sprites show portrait.png, one from buildScene() and four added here, yet it is decoded
    // once.
    EXPECT_EQ(decodes, 2);  // portrait.png and the font page
    EXPECT_EQ(uploads, 1);  // the stretched copy: the rest is drawn from its own pixels
    frames(5);
    EXPECT_EQ(decoder->decodeCount(), decodes);
    EXPECT_EQ(renderer->uploadCount(), uploads);
    EXPECT_EQ(fonts->renderCount(), renders);

    // One picture at more sizes in every frame than the renderer keeps
    // stretched copies of when they are not all in use: none is stretched again.
    for (int i = 0; i < 120; ++i) {
        auto picture = Sprite::create("portrait.png");
        // The last digit of i sets the width and the tens set the height: i = 25 gives 1.6 by 1.3.
        // The widths run 1.1..2.0 and the heights 1.1..2.2, so no pair repeats among the 120. At i
        // = 44 both are 1.5, the size of the stretched sprite already in the scene.
        picture->setScaleX(1.0f + 0.1f * float(i % 10 + 1));  // 120 sizes
        picture->setScaleY(1.0f + 0.1f * float(i / 10 + 1));
        scene->addChild(picture, 5);
    }
    frames(1);
    uploads = renderer->uploadCount();
    // The count is a running total that includes the one copy made earlier, so more than 65 means
    // more than 64 new ones in this frame.
    EXPECT_GT(uploads, 64 + 1) << "a stretched copy for each size";
    frames(3);
    // All the pictures are still in the scene, so dropping a copy that is in use would force a new
    // one and raise the count.
    EXPECT_EQ(renderer->uploadCount(), uploads);
}
