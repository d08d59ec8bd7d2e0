// The shop drawn for real (SDL, offscreen) with the shipped content under
// the real root scene: the scene, each purchase dialog, the dia store with
// its loading cover, and the score book draw. The frames are written as PNG
// files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backends/sdl/SdlHost.h"
#include "shop/PurchaseDiaView.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseView.h"
#include "ShopFixture.h"

namespace {

class ShopPictureTest : public shoptest::ShopFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ShopFixture::SetUp();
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
        ShopFixture::TearDown();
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
        frames(30);
        std::string path = ::testing::TempDir() + "shop_" + name + ".png";
        EXPECT_TRUE(host_->screenshot(path)) << path;
    }
    std::unique_ptr<engine::SdlHost> host_;
};

TEST_F(ShopPictureTest, TheSceneItsDialogsTheStoreAndTheBookDraw) {
    setCurrencies(12345, 7);
    for (int id : {1, 2, 3}) setText(key(SettingsKeys::kFoundRecipeHintList, id), "1");
    setInt(key(SettingsKeys::kFoundProductList, 2), 1);
    openShop();
    shot("scene");
    double sceneBrightness = brightness();
    EXPECT_GT(sceneBrightness, 5);

    shop_->onPurchaseSelected(1);
    shot("levelup");
    openView<ShoppingPurchaseView>()->onCloseShoppingPurchaseView();

    shop_->onPurchaseMaterial();
    shot("material");
    auto* material = openView<PurchaseMaterialView>();
    material->onPurchaseByHeart(material->getChildByTag(PurchaseMaterialView::kHeartButtonTag + 2));
    shot("material_confirm");
    material->onClosePurchaseMaterialView();

    shop_->onPurchaseMoney();
    shot("heart");
    openView<PurchaseHeartView>()->onClosePurchaseHeartView();

    shop_->onPurchaseItem();
    shot("dia");
    openView<PurchaseDiaView>()->execActualPurchaseEvent(1);
    shot("dia_loading");
    openView<PurchaseDiaView>()->onCancelPurchase();
    frames(2);
    openView<PurchaseDiaView>()->onClosePurchaseDiaView();

    shop_->onBook();
    shot("book");
}

}  // namespace
