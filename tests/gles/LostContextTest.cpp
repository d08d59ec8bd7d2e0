// The JNI library after a lost graphics context, through its host events
// as the Android host calls them: draw, destroy the context (and with it
// every shader, buffer and texture), make a new one current, report the
// re-created surface, draw again: the same pixels, the same game.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/gles/EglPbufferContext.h"
#include "bridge/HostEvents.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 640, kHeight = 960;

// The frame in the current context's framebuffer, rows from the bottom.
std::vector<std::uint8_t> readFrame() {
    std::vector<std::uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

long litPixels(const std::vector<std::uint8_t>& frame) {
    long lit = 0;
    for (size_t i = 0; i < frame.size(); i += 4) lit += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
    return lit;
}

std::unique_ptr<engine::EglPbufferContext> newContext() {
    std::string whyNot;
    auto context = engine::EglPbufferContext::create(kWidth, kHeight, &whyNot);
    if (!context) std::fprintf(stderr, "GL tests skipped: %s\n", whyNot.c_str());
    return context;
}

class LostContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string pattern = (fs::temp_directory_path() / "velune-lost-context-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        data_ = pattern;
    }
    void TearDown() override {
        HostEvents::willTerminate();
        HostEvents::reset();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    std::string data_;
};

TEST_F(LostContextTest, ReCreatedSurfaceDrawsTheSamePixelsAndKeepsTheGame) {
    auto first = newContext();
    if (!first) GTEST_SKIP() << "no EGL display";
    HostEvents::setDirectories(data_, VELUNE_TEST_ASSET_DIR);
    HostEvents::surfaceCreated(kWidth, kHeight);
    for (int i = 0; i < 120; ++i) HostEvents::frame();
    engine::Director& director = engine::Director::instance();
    director.redraw();
    const std::vector<std::uint8_t> before = readFrame();
    ASSERT_GT(litPixels(before), long(kWidth) * kHeight / 2) << "the first scene was not drawn";

    int posted = 0;
    engine::NotificationCenter::instance().addObserver("event_come_to_foreground", [&] { ++posted; });
    engine::Scene* scene = director.runningScene();
    const std::uint64_t frames = director.frameCount();

    first.reset();  // the context and every GL object in it are gone
    auto second = newContext();
    ASSERT_TRUE(second);
    // Drawn with the lost context's names nothing of the scene shows.
    director.redraw();
    EXPECT_LT(litPixels(readFrame()), long(kWidth) * kHeight / 100);

    HostEvents::surfaceRecreated();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(director.runningScene(), scene);
    EXPECT_EQ(director.frameCount(), frames);
    director.redraw();
    EXPECT_TRUE(readFrame() == before) << "the frame after the new context differs";

    // Frames go on in the new context.
    for (int i = 0; i < 10; ++i) HostEvents::frame();
    EXPECT_GT(litPixels(readFrame()), long(kWidth) * kHeight / 2);
}

}  // namespace
