#pragma once
// Materials for hearts or dia: one row per material type with its icon,
// its stock, and a heart and a dia button (both tagged with the type). A
// button checks the currency, then asks a confirmation (type 3 for hearts,
// 4 for dia); its OK is reported as "onPurchaseMaterial" with [type, paid
// with dia 0/1] and the stocks are redrawn. The dialog stays open until
// close ("onClosePurchaseMaterialView").
#include "engine/base/Value.h"
#include "shop/ShopModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Node;
}

class PurchaseMaterialView : public ShopModalView, public PelkaCallBack {
public:
    static constexpr int kUnitsPerPurchase = 30;
    static constexpr int kHeartPrice = 15000;
    static constexpr int kDiaPrice = 1;
    static constexpr int kNotEnoughHeartsMessage = 23;
    static constexpr int kNotEnoughDiaMessage = 30;
    static constexpr int kStockFullMessage = 45;
    static constexpr int kStockLabelTag = 10024;     // + type
    static constexpr int kHeartButtonTag = 10030;    // + type: the menu
    static constexpr int kDiaButtonTag = 10040;      // + type: the menu
    static constexpr int kConfirmTag = 10124;
    static constexpr int kCloseButtonTag = 10125;
    static constexpr const char* kHeartButtonImage = "Images/shopping/material_purchase_by_heart.png";
    static constexpr const char* kDiaButtonImage = "Images/shopping/material_purchase_by_dia.png";
    static constexpr const char* kPriceFont = "app_fonts/score_font_noframe.fnt";

    static engine::RefPtr<PurchaseMaterialView> createWithParamParent(const engine::Value& record,
                                                                      PelkaCallBack* listener);

    // The buttons; their tag is the material type.
    void onPurchaseByHeart(engine::Node* button);
    void onPurchaseByDia(engine::Node* button);
    void reDrawMaterialStocks();
    void onClosePurchaseMaterialView();
    void eventFromView(const std::string& name, const engine::Value& object) override;

protected:
    PurchaseMaterialView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    void openConfirmation(int purchaseType, int materialType);
    void refuse(int message);
    static bool isStockFull(int materialType);

    PelkaCallBack* listener_ = nullptr;
};
