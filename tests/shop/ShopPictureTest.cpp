// The shop drawn for real (SDL, offscreen) with the shipped content under
// the real root scene: the scene, each purchase dialog, the dia store with
// its loading cover, and the score book draw, each with every reachable
// button showing its own picture where a finger taps it; on tall and wide
// screens the shade and the cover reach every edge. The frames are also
// written as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shop/PurchaseConnectionLoadingView.h"
#include "shop/PurchaseDiaView.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseConfirmView.h"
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

// The shop moves its dialogs up on tall screens and down on wide ones: the
// purchase confirmation's shade and the store's cover still reach the top
// and the bottom edge (sampled right of the currency displays, which stay
// in front, and above the banner's place).
class ShopOnOtherScreensPictureTest : public ShopPictureTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(ShopOnOtherScreensPictureTest, TheConfirmationShadeAndTheStoreCoverReachTheTopAndTheBottomEdge) {
    const int width = int(GetParam().width), height = int(GetParam().height);
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    useFrame(width, height);
    setCurrencies(20000, 7);
    openShop();
    native("InAppPurchase_GetInfoSuccess", kFullPriceReport);
    tapNode(shop_->getObject("diaButton"));
    frames(30);
    auto* store = openView<PurchaseDiaView>();
    ASSERT_NE(store, nullptr);
    frame_.run(1);
    const int band = height / 20;
    const int banner = 50 * width / 320;
    struct Band {
        const char* edge;
        int top;
        double before;
    } bands[] = {{"top", 0, 0}, {"bottom", height - banner - band, 0}};
    for (Band& b : bands) b.before = frame_.brightness(b.top, b.top + band, width / 2, width);
    auto expectDarker = [&](const char* what, double atMost) {
        frame_.run(1);
        for (const Band& b : bands)
            EXPECT_LT(frame_.brightness(b.top, b.top + band, width / 2, width), atMost * b.before)
                << what << " at the " << b.edge << " edge of " << name;
    };

    tapNode(store->getChildByName(LayoutInspector::offerButtonName(6)));
    auto* confirmation = childOf<ShoppingPurchaseConfirmView>(store);
    ASSERT_NE(confirmation, nullptr);
    expectDarker("the confirmation's shade (black at half opacity)", 0.6);
    shot("dia_confirm_" + name);

    tapTag(confirmation, ShoppingPurchaseConfirmView::kOkButtonTag);
    frames(30);  // the cover fades in
    ASSERT_NE(childOf<PurchaseConnectionLoadingView>(store), nullptr);
    expectDarker("the store's cover (dark, two thirds opaque)", 0.8);
    shot("dia_loading_" + name, false);
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, ShopOnOtherScreensPictureTest,
                         ::testing::Values(engine::Size(1080, 2340), engine::Size(768, 1024)),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
