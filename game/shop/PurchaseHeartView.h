#pragma once
// Hearts for dia: one row per offer of the heart offer table (hearts, the
// dia it costs, a purchase button tagged with the offer number from 1).
// A purchase button checks the dia, then asks a confirmation (type 1); its
// OK is passed on as "onPurchaseHeartByDia" with [offer, 1]. The dialog
// stays open for the next purchase until close ("onClosePurchaseHeartView").
#include "engine/base/Value.h"
#include "shop/ShopModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Node;
}

class PurchaseHeartView : public ShopModalView, public PelkaCallBack {
public:
    static constexpr int kNotEnoughDiaMessage = 30;
    static constexpr int kConfirmTag = 10124;
    static constexpr int kCloseButtonTag = 10125;
    static constexpr const char* kHeartIcon = "Images/common/common_money_icon.png";
    static constexpr const char* kDiaIcon = "Images/common/common_purchase_icon.png";

    static engine::RefPtr<PurchaseHeartView> createWithParamParent(const engine::Value& record, PelkaCallBack* listener);

    // A purchase button; its tag is the offer number.
    void onPurchase(engine::Node* button);
    void onClosePurchaseHeartView();
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getOfferCount() const { return offerCount_; }

protected:
    PurchaseHeartView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    PelkaCallBack* listener_ = nullptr;
    int offerCount_ = 0;
};
