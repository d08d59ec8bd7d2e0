// The GL ES renderer against the software renderer, frame by frame: the
// engine's demo scene (tilted sprite, TrueType and bitmap text, a dimming
// draw node, a clipped table) and every game scene on a save with a card,
// each drawn by both renderers from the same state. Pixels must agree
// within the tolerance of GlesFixture.h.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "backends/sdl/SdlHost.h"
#include "bridge/HostCalls.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "engine/base/Clock.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/Platform.h"
#include "gles/GlesFixture.h"
#include "hosts/demo/DemoScene.h"
#include "support/GameState.h"
#include "support/ReturningPlayerSave.h"
#include "ui/RootScene.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

class GlesSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Clock::instance().setFixed(1800000000);
        gl_ = testsupport::GlesContext::open(kWidth, kHeight);
        if (!gl_) GTEST_SKIP() << "no EGL display";
        glRenderer_ = std::make_unique<engine::GlesRenderer>(kWidth, kHeight);
        ASSERT_TRUE(glRenderer_->isReady());
        engine::SdlHostOptions options;
        options.headless = true;  // the software renderer draws each step
        options.width = kWidth;
        options.height = kHeight;
        software_ = std::make_unique<engine::SdlHost>(options);
        ASSERT_TRUE(software_->open());
    }
    void TearDown() override {
        testsupport::forgetGameState();
        engine::Director::reset();
        engine::Platform::reset();
        engine::Graphics::reset();
        HostCalls::reset();
        software_.reset();
        glRenderer_.reset();
        gl_.reset();
        engine::Clock::instance().reset();
    }

    // The last step's software frame, and the same state drawn by GL.
    void expectSameFrame(const std::string& name) {
        engine::Image software = software_->snapshot();
        engine::Image gl = testsupport::drawCurrentFrame(*glRenderer_);
        auto alike = testsupport::framesAlike(gl, software);
        if (!alike) {
            testsupport::keepFrame(gl, name + "-gl.png");
            testsupport::keepFrame(software, name + "-software.png");
        }
        EXPECT_TRUE(alike) << name << " (frames kept in " << ::testing::TempDir() << ")";
        // Something was drawn: not a black frame by both.
        EXPECT_GT(glRenderer_->drawCallCount(), 0) << name;
    }

    std::unique_ptr<engine::EglPbufferContext> gl_;
    std::unique_ptr<engine::GlesRenderer> glRenderer_;
    std::unique_ptr<engine::SdlHost> software_;
};

TEST_F(GlesSceneTest, DemoSceneDrawsAlike) {
    engine::Director& director = engine::Director::instance();
    director.setContentScaleFactor(640.0f / float(kWidth));
    director.runWithScene(demo::DemoScene::create());
    for (int i = 0; i < 30; ++i) director.step();
    expectSameFrame("demo");
}

TEST_F(GlesSceneTest, PicturesTurnedOutOfTheScreenDrawAlike) {
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
    engine::Director& director = engine::Director::instance();
    director.setContentScaleFactor(640.0f / float(kWidth));
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({200, 200, 220}, 255));  // the card draw's pale backdrop
    // A card turned about its upright axis, one tilted both ways, one flat.
    const struct {
        float x, y, turnX, turnY;
    } cards[] = {{170, 700, 0, -60}, {470, 700, -45, 45}, {320, 280, 0, 0}};
    for (const auto& card : cards) {
        engine::RefPtr<engine::Sprite> picture = engine::Sprite::create("Images/evolve/card_frame.png");  // the back the draw turns
        ASSERT_TRUE(picture);
        picture->setPosition(card.x, card.y);
        picture->setRotationX(card.turnX);
        picture->setRotationY(card.turnY);
        scene->addChild(picture);
    }
    director.runWithScene(scene);
    for (int i = 0; i < 3; ++i) director.step();
    expectSameFrame("turned");
}

TEST_F(GlesSceneTest, EveryGameSceneDrawsAlike) {
    engine::Platform::setSettings(std::make_unique<engine::MemorySettingsStore>());
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
    testsupport::storeReturningPlayer();
    AppDelegate::instance().onSurfaceCreated(kWidth, kHeight);

    // Field, song creation, shop, info, card draw.
    const struct {
        int number;
        const char* name;
    } scenes[] = {{0, "field"}, {1, "creation"}, {2, "shop"}, {3, "info"}, {7, "evolution"}};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        auto* root = dynamic_cast<RootScene*>(PelkaGlobalData::sharedManager()->getRootScene());
        ASSERT_TRUE(root);
        root->changeScene(scene.number);
        for (int i = 0; i < 90; ++i) engine::Director::instance().step();
        expectSameFrame(scene.name);
    }
}

}  // namespace
