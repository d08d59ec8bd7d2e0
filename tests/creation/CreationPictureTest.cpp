// The creation scene drawn for real (SDL, offscreen) with the shipped
// content under the real root scene: it builds and draws with real pictures
// and fonts, the attempt's mask darkens the screen, and the list and the
// detail page draw. The frames are written as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/sdl/SdlHost.h"
#include "creation/ProductDetailView.h"
#include "creation/RecipeHintTableView.h"
#include "creation/RecipeScene.h"
#include "engine/base/Log.h"
#include "engine/services/FolderAssetFiles.h"
#include "ui/RootScene.h"
#include "CreationFixture.h"

namespace {

class CreationPictureTest : public creationtest::CreationFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        CreationFixture::SetUp();
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
        engine::SdlHostOptions options;
        options.headless = true;
        host_ = std::make_unique<engine::SdlHost>(options);
        ASSERT_TRUE(host_->open());
        director().setContentScaleFactor(1);
        PelkaGlobalData::reset();
    }
    void TearDown() override {
        forgetGame();
        host_.reset();
        CreationFixture::TearDown();
    }
    // Mean brightness of the frame, 0..255.
    double brightness() {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < host_->height(); y += 16)
            for (int x = 0; x < host_->width(); x += 16, ++n) {
                auto p = host_->canvas()->pixelAt(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / n;
    }
    void shot(const std::string& name) {
        std::string path = ::testing::TempDir() + "creation_" + name + ".png";
        EXPECT_TRUE(host_->screenshot(path)) << path;
    }
    std::unique_ptr<engine::SdlHost> host_;
};

}  // namespace

TEST_F(CreationPictureTest, TheSceneTheAttemptTheListAndTheDetailDraw) {
    SceneFactory::registerScene(RecipeScene::kSceneNumber,
                                [](BaseScene* root) { return RecipeScene::createWithRoot(root); });
    for (int n : {4, 5, 6}) PelkaGlobalData::setTutorialState(n);
    ownScore(1);
    findHint(1, 1);
    findHint(2, 2);
    auto running = RootScene::scene();
    director().runWithScene(running);
    auto* root = dynamic_cast<RootScene*>(running->getChildren().back().get());
    ASSERT_NE(root, nullptr);
    root->changeScene(RecipeScene::kSceneNumber);
    auto* scene = dynamic_cast<RecipeScene*>(root->getCurrentScene());
    ASSERT_NE(scene, nullptr);

    scene->eventFromView("onIncMaterial", engine::Value(1));
    scene->eventFromView("onIncMaterial", engine::Value(2));
    host_->run(2);
    shot("scene");
    double open = brightness();

    scene->onCreateButton();
    host_->run(10);
    shot("attempt");
    EXPECT_LT(brightness(), open * 0.5);

    host_->run(40);
    ASSERT_NE(scene->getObject("productDetailView"), nullptr);
    shot("detail");
    scene->eventFromView(ProductDetailView::kCloseEvent, engine::Value());

    scene->onHintButton();
    host_->run(2);
    shot("hints");
}
