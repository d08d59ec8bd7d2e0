// Picture files decoded on the decode pool: the size at once, the pixels by
// the first frame; a cache emptied with decodes in flight; a file whose
// header is fine but whose body is not; a held pool, a stopped one.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include "backends/sdl/SdlHost.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
#include "render/RenderFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Reads the file byte for byte, with no whitespace skipped; a file that cannot be opened gives an
// empty vector.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A headless SDL host draws the scene into a small canvas. Tests read its pixels to see what was
// drawn, and the decoder's count to see how often a file was decoded.
class PictureDecodePoolTest : public testsupport::RenderFixture {
protected:
    static constexpr int kWidth = 80, kHeight = 60;

    void SetUp() override {
        // Set before the host opens, so that no display is needed; the final 0 leaves a driver
        // already chosen in the environment alone.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RenderFixture::SetUp();
        SdlHostOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        host_ = std::make_unique<SdlHost>(options);
        ASSERT_TRUE(host_->open());  // installs SDL_image, which decodes on the pool
    }
    void TearDown() override {
        // The host goes before the base fixture is torn down, the reverse of the order in SetUp.
        host_.reset();
        RenderFixture::TearDown();
    }
    // Looked up on each call because tests replace the decoder. The cast to a reference throws if
    // another kind is installed.
    SdlImageDecoder& decoder() { return dynamic_cast<SdlImageDecoder&>(Graphics::imageDecoder()); }
    // A black ground and the picture with its lower-left corner at (0, 0).
    Sprite* showOnBlack(const std::string& path) {
        Scene* scene = runScene();
        scene->addChild(LayerColor::create({0, 0, 0}, 255));
        auto sprite = Sprite::create(path);
        sprite->setAnchorPoint({0, 0});
        scene->addChild(sprite);
        // The pointer is borrowed: the scene holds the sprite once the local reference is gone, so
        // use it only while that scene lives.
        return sprite.get();
    }
    // Canvas rows count down from the top while the scene's count up, so a picture 50 high in this
    // 60-high window fills rows 10 to 59.
    Pixel at(int x, int y) { return host_->canvas()->pixelAt(x, y); }  // top left

    std::unique_ptr<SdlHost> host_;
};

}  // namespace

TEST_F(PictureDecodePoolTest, APictureHasItsSizeAtOnceAndItsPixelsOnTheFirstFrame) {
    struct Case {
        const char* file;
        Size size;
        int x, y;  // a window pixel inside the picture (top left origin)
        Pixel want;
    };
    for (Case c : {Case{"portrait.png", {30, 50}, 5, 30, {255, 0, 0, 255}},  // its red left half
                   Case{"landscape.jpg", {64, 40}, 30, 40, {255, 128, 0, 255}}}) {
        // A fresh decoder for each case starts the decode count at zero.
        Graphics::setImageDecoder(std::make_unique<SdlImageDecoder>());
        Sprite* sprite = showOnBlack(c.file);
        EXPECT_EQ(sprite->getContentSize(), c.size) << c.file << ": laid out before its decode ends";
        frames(1);
        Pixel p = at(c.x, c.y);
        // Alpha is left out, and the tolerance allows for JPEG being lossy.
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.want[i], 6) << c.file << " channel " << i;
        EXPECT_EQ(decoder().decodeCount(), 1) << c.file;
        frames(1);
        EXPECT_EQ(decoder().decodeCount(), 1) << c.file << ": a steady frame decodes nothing";
    }
}

TEST_F(PictureDecodePoolTest, TheCacheLetsGoOfPicturesStillDecoding) {
    Platform::setFiles(std::make_unique<FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(VELUNE_TEST_ASSET_DIR)) {
        if (entry.path().extension() == ".png" || entry.path().extension() == ".jpg")
            paths.push_back(fs::relative(entry.path(), VELUNE_TEST_ASSET_DIR).string());
    }
    // With only a few files there would be little or nothing in flight when the cache is emptied,
    // and the checks below would prove little.
    ASSERT_GT(paths.size(), 20u);
    std::vector<RefPtr<Texture>> kept;
    for (size_t i = 0; i < paths.size(); ++i) {
        auto texture = Graphics::textureCache().addImage(paths[i]);
        ASSERT_TRUE(texture) << paths[i];
        // Every tenth texture gets a second owner; the others belong to the cache alone and are
        // what removeUnused() may drop.
        if (i % 10 == 0) kept.push_back(texture);
    }
    Graphics::textureCache().removeUnused();  // most are dropped while queued or decoding
    EXPECT_EQ(Graphics::textureCache().size(), kept.size());
    Graphics::textureCache().clear();
    // Dropping the neighbours and then the cache itself must not lose the decodes of textures that
    // are still held.
    for (const auto& texture : kept) EXPECT_TRUE(texture->hasPixels()) << texture->name();

    // The returned references are discarded at once, so clear() releases the last owner of each of
    // these textures whatever stage its decode has reached.
    for (const auto& path : paths) Graphics::textureCache().addImage(path);
    Graphics::textureCache().clear();
    Graphics::setImageDecoder(std::make_unique<SdlImageDecoder>());  // stops the pool with decodes queued
    // The kept textures got their pixels before the decoder was replaced and must not depend on
    // the old one.
    for (const auto& texture : kept) EXPECT_TRUE(texture->hasPixels()) << texture->name();
}

TEST_F(PictureDecodePoolTest, AGoodHeaderOverABadBodyKeepsItsSizeDrawsNothingAndLogsOnce) {
    fs::path folder = fs::path(::testing::TempDir()) / "decode_pool_broken";
    fs::create_directories(folder);
    auto png = fileBytes(fixtureDir() + "/portrait.png");
    // 8 bytes of signature and 25 of the IHDR chunk (length, type, 13 bytes of data, checksum)
    // make 33: enough to read the size and nothing of the picture.
    png.resize(33);          // signature and header of 30 x 50
    png.resize(400, 0);      // then no chunk that libpng knows
    std::ofstream(folder / "broken.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    Platform::setFiles(std::make_unique<FolderAssetFiles>(folder.string()));

    // Capturing starts before the sprite is made, so a message logged at load time is counted as
    // well as one logged at decode time.
    LogCapture capture;
    Sprite* sprite = showOnBlack("broken.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 50));
    frames(2);
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_FALSE(sprite->getTexture()->hasPixels());
    EXPECT_EQ(at(5, 30), (Pixel{0, 0, 0, 255})) << "nothing drawn over the ground";
    // Two frames have been drawn but there is one line: the failure is remembered, not met afresh
    // in each frame.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("broken.png"));
    int decodes = decoder().decodeCount();
    frames(1);
    EXPECT_EQ(decoder().decodeCount(), decodes) << "not read again every frame";

    Sprite* missing = showOnBlack("missing.png");
    frames(1);
    // A missing file leaves the sprite with no texture at all, unlike the broken one, whose
    // texture exists with a size but no pixels.
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("missing.png"));
    fs::remove_all(folder);
}

TEST_F(PictureDecodePoolTest, AHeldPoolWaitsButAPictureNeededNowDecodesOnTheCallersThread) {
    Platform::setFiles(std::make_unique<FolderAssetFiles>(fixtureDir()));
    PictureDecodePool& pool = Graphics::pictureDecodes();
    pool.hold();
    pool.hold();  // holds nest: one release leaves it held
    auto needed = Graphics::textureCache().addImage("portrait.png");
    auto queued = Graphics::textureCache().addImage("landscape.jpg");
    ASSERT_TRUE(needed && queued);
    pool.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(decoder().decodeCount(), 0) << "held: no worker decodes";
    EXPECT_TRUE(needed->hasPixels()) << "read now: decoded here, not waited for";
    EXPECT_EQ(decoder().decodeCount(), 1);

    pool.release();
    EXPECT_TRUE(queued->hasPixels());
    EXPECT_EQ(decoder().decodeCount(), 2) << "each picture decoded once";
}

TEST_F(PictureDecodePoolTest, APictureDroppedByAStoppedPoolIsReadFromItsFileWhenDrawn) {
    Platform::setFiles(std::make_unique<FolderAssetFiles>(fixtureDir()));
    Graphics::pictureDecodes().hold();  // its decode stays queued
    showOnBlack("portrait.png");
    Graphics::pictureDecodes().stop();  // and comes back dropped
    LogCapture capture;
    frames(1);
    Pixel p = at(5, 30);
    EXPECT_NEAR(p[0], 255, 6) << "its red left half is drawn";
    EXPECT_NEAR(p[1], 0, 6);
    EXPECT_TRUE(capture.lines().empty()) << "nothing failed";
    EXPECT_EQ(decoder().decodeCount(), 1);
}

namespace {

// Decodes into a 1 x 1 picture, each decode held until open() lets it finish,
// so that a test can act while a decode runs.
class GatedDecoder : public ImageDecoder {
public:
    Image decode(std::span<const std::uint8_t>) override {
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        Image image = Image::blank(1, 1);
        image.pixels[0] = 200;
        return image;
    }
    bool decodesOnAnyThread() const override { return true; }
    void waitUntilADecodeRuns() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false, open_ = false;
};

}  // namespace

// The texture that needs a picture before a worker took it decodes it itself;
// a pool stopped meanwhile leaves that picture to it, and whoever else waits
// for the picture gets the decoded one, not a drop.
TEST(PictureDecodePoolStopTest, StoppingThePoolLeavesAPictureItsTakerDecodesToTheTaker) {
    GatedDecoder decoder;
    PictureDecodePool pool;
    pool.hold();
    std::shared_ptr<PendingPicture> picture = pool.decode(decoder, "gated.png", {1, 2, 3});
    Image taken;
    PendingPicture::Outcome takerOutcome = PendingPicture::Outcome::Dropped;
    std::thread taker([&] { takerOutcome = picture->take(taken); });
    decoder.waitUntilADecodeRuns();  // the taker claimed it
    pool.stop();                      // while it is still queued

    Image waited;
    auto waiter = std::async(std::launch::async, [&] { return picture->take(waited); });
    const bool settledBeforeTheDecode = waiter.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
    decoder.open();
    taker.join();
    EXPECT_FALSE(settledBeforeTheDecode) << "the stop did not finish the taker's picture";
    EXPECT_EQ(waiter.get(), PendingPicture::Outcome::Decoded);
    EXPECT_EQ(takerOutcome, PendingPicture::Outcome::Decoded);
    // The pixels go to whichever of the two took them first, never to both.
    ASSERT_NE(taken.hasPixels(), waited.hasPixels());
    EXPECT_EQ((taken.hasPixels() ? taken : waited).pixels[0], 200);
}

namespace {

// A decoder that never returns until the test lets it.
class StuckDecoder : public engine::ImageDecoder {
public:
    engine::Image decode(std::span<const std::uint8_t>) override {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        return {};
    }
    bool decodesOnAnyThread() const override { return true; }
    void waitUntilEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

// The game thread waits for a worker's decode only so long: a decode that
// never ends is a picture that draws as nothing, with one log line.
TEST(PictureDecodePoolWait, ATakerGivesUpOnADecodeThatNeverEnds) {
    engine::LogCapture capture;
    StuckDecoder stuck;
    engine::PictureDecodePool pool;
    pool.setLongestWait(std::chrono::milliseconds(50));
    auto picture = pool.decode(stuck, "stuck.png", {1, 2, 3});
    stuck.waitUntilEntered();
    engine::Image image;
    EXPECT_EQ(picture->take(image), engine::PendingPicture::Outcome::Failed);
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("stuck.png"));
    stuck.release();
    pool.stop();
}

}  // namespace
