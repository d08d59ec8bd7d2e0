// The creation scene drawn for real (SDL, offscreen) with the shipped
// content under the real root scene: it builds and draws with real pictures
// and fonts, the attempt's mask darkens the screen, and the list and the
// detail page draw. The frames are written as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "creation/ProductDetailView.h"
#include "creation/RecipeHintTableView.h"
#include "creation/RecipeScene.h"
#include "engine/base/Log.h"
#include "support/PictureFixture.h"
#include "engine/services/FolderAssetFiles.h"
#include "ui/RootScene.h"
#include "CreationFixture.h"

namespace {

class CreationPictureTest : public testsupport::PictureFixture<creationtest::CreationFixture> {
protected:
    // The shipped content only: real pictures and the real master rows.
    std::unique_ptr<engine::AssetFiles> assetFiles() const override {
        return std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR);
    }
    // Writes the frame; unless the screen is locked, every reachable button
    // shows its own picture where a finger taps it.
    void shot(const std::string& name, bool controls = true) {
        frame_.shot("creation_" + name + ".png");
        if (controls) frame_.expectControlsShowWhereTapped(name);
    }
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
    frame_.run(2);
    shot("scene");
    double open = brightness();

    scene->onCreateButton();
    frame_.run(10);
    shot("attempt", false);
    EXPECT_LT(brightness(), open * 0.5);

    frame_.run(40);
    ASSERT_NE(scene->getObject("productDetailView"), nullptr);
    shot("detail");
    scene->eventFromView(ProductDetailView::kCloseEvent, engine::Value());

    scene->onHintButton();
    frame_.run(2);
    shot("hints");
}
