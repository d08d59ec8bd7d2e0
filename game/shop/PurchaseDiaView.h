#pragma once
// The dia store: one row per store offer (dia, the store's price text, a
// purchase button tagged with the offer number from 1). A purchase is
// confirmed (ShoppingPurchaseConfirmView type 2), then started through the
// host's billing while a loading cover takes every touch. The store's
// outcome reaches the view as an event from the root scene (its owner makes
// the view the root's purchase event receiver) and is handled 0.01 s later:
// success credits the dia ("onDialogMsg" 31, "onPurchaseDiaByCash" with the
// amount), failure or time-out shows 41, cancel closes the cover silently.
// The view stays open until close ("onClosePurchaseDiaView").
#include <string>

#include "engine/base/Value.h"
#include "shop/ShopModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Node;
}

class PurchaseDiaView : public ShopModalView, public PelkaCallBack {
public:
    static constexpr int kLoadingViewTag = 10024;
    static constexpr int kConfirmTag = 10124;
    static constexpr int kCloseButtonTag = 10125;
    static constexpr int kBoughtMessage = 31;
    static constexpr int kFailedMessage = 41;
    static constexpr float kOutcomeDelay = 0.01f;
    static constexpr const char* kDiaIcon = "Images/common/common_purchase_icon.png";

    // `record` is not read and may be nothing.
    static engine::RefPtr<PurchaseDiaView> createWithParamParent(const engine::Value& record, PelkaCallBack* listener);

    // A purchase button; its tag is the offer number.
    void onPurchase(engine::Node* button);
    void execActualPurchaseEvent(int offer);
    void onActualPurchaseDone();
    void onFailedPurchase();
    void onCancelPurchase();
    void onClosePurchaseDiaView();
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getOfferCount() const { return offerCount_; }
    int getPendingDia() const { return pendingDia_; }
    bool isPurchaseInProgress() const { return purchaseInProgress_; }
    // The store product that gives `dia`, or the empty text when none does.
    static std::string storeProductIdForDia(int dia);

protected:
    PurchaseDiaView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    // Ends the working state; false (with a log line) when no purchase was started.
    bool finishPurchase(const char* outcome);
    void closeLoadingView();
    void notify(const std::string& name, const engine::Value& object);

    PelkaCallBack* listener_ = nullptr;
    int offerCount_ = 0;
    int pendingDia_ = 0;
    bool purchaseInProgress_ = false;
    // A started purchase whose dia have not been credited yet. A time-out
    // ends the wait but the store may still complete the payment, so only a
    // success clears it.
    bool awaitingCredit_ = false;
    bool closed_ = false;
};
