// The shop drawn for real (SDL, offscreen) with the shipped content under
// the real root scene: the scene, each purchase dialog, the dia store with
// its loading cover, and the score book draw, each with every reachable
// button showing its own picture where a finger taps it. The frames are
// also written as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shop/PurchaseDiaView.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseView.h"
#include "ui/LayoutInspector.h"
#include "ShopFixture.h"
#include "support/PictureFixture.h"

namespace {

class ShopPictureTest : public testsupport::PictureFixture<shoptest::ShopFixture> {
protected:
    // Writes the frame; unless the screen is locked, every reachable button
    // shows its own picture where a finger taps it.
    void shot(const std::string& name, bool controls = true) {
        frames(30);
        frame_.shot("shop_" + name + ".png");
        if (controls) frame_.expectControlsShowWhereTapped(name);
    }
};

TEST_F(ShopPictureTest, TheSceneItsDialogsTheStoreAndTheBookDraw) {
    setCurrencies(20000, 7);  // enough for a material by hearts: its confirmation shows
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
    closeMessages();  // too few hearts for the confirmation
    PelkaGlobalData::setMaterialStock(3, PelkaGlobalData::kMaterialStockMax);
    material->onPurchaseByHeart(material->getChildByTag(PurchaseMaterialView::kHeartButtonTag + 3));
    shot("material_full");
    EXPECT_EQ(messages(), std::vector<int>{PurchaseMaterialView::kStockFullMessage});
    closeMessages();
    material->onClosePurchaseMaterialView();

    shop_->onPurchaseMoney();
    shot("heart");
    openView<PurchaseHeartView>()->onClosePurchaseHeartView();

    shop_->onPurchaseItem();
    shot("dia");
    openView<PurchaseDiaView>()->execActualPurchaseEvent(1);
    shot("dia_loading", false);
    // The loading cover takes every touch: no button can be reached under it.
    EXPECT_TRUE(LayoutInspector(director().runningScene()).reachableControls().empty());
    openView<PurchaseDiaView>()->onCancelPurchase(openView<PurchaseDiaView>()->getWorkingProductId());
    frames(2);
    openView<PurchaseDiaView>()->onClosePurchaseDiaView();

    shop_->onBook();
    shot("book");
}

}  // namespace
