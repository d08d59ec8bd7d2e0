// The shop drawn for real (SDL, offscreen) with the shipped content under
// the real root scene: the scene, each purchase dialog, the dia store with
// its loading cover, and the score book draw. The frames are written as PNG
// files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shop/PurchaseDiaView.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseView.h"
#include "ShopFixture.h"
#include "support/PictureFixture.h"

namespace {

class ShopPictureTest : public testsupport::PictureFixture<shoptest::ShopFixture> {
protected:
    void shot(const std::string& name) {
        frames(30);
        frame_.shot("shop_" + name + ".png");
    }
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
    shot("dia_loading");
    openView<PurchaseDiaView>()->onCancelPurchase(openView<PurchaseDiaView>()->getWorkingProductId());
    frames(2);
    openView<PurchaseDiaView>()->onClosePurchaseDiaView();

    shop_->onBook();
    shot("book");
}

}  // namespace
