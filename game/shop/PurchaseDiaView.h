#pragma once
// The dia store: one row per store offer (dia, the store's price text, a
// purchase button tagged with the offer number from 1). A purchase is
// confirmed (ShoppingPurchaseConfirmView type 2), then started through the
// host's billing while a loading cover takes every touch. The store's
// outcome reaches the view as an event from the root scene (its owner makes
// the view the root's purchase event receiver), naming the store product in
// its text, and is handled 0.01 s later by the rule of StorePurchaseLedger:
// a success for a started, uncredited purchase credits that product's dia
// ("onDialogMsg" 31, "onPurchaseDiaByCash" with the amount); a failure or
// time-out of the purchase being worked on shows 41, a cancel closes the
// cover silently. Outcomes that arrive in the same frame are all handled.
// The view stays open until close ("onClosePurchaseDiaView"). A price report
// that arrives while it is open draws the rows again from the new list (once
// no question or cover is over them); a question asked sells the offer it
// names.
#include <string>
#include <vector>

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
    // Starts the purchase of the offer drawn in row `offer` (from 1).
    void execActualPurchaseEvent(int offer);
    // The outcomes for the store product the event named.
    void onActualPurchaseDone(const std::string& productId);
    void onFailedPurchase(const std::string& event, const std::string& productId);
    void onCancelPurchase(const std::string& productId);
    void onClosePurchaseDiaView();
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getOfferCount() const { return offerCount_; }
    int getPendingDia() const { return pendingDia_; }
    const std::string& getWorkingProductId() const { return workingProductId_; }
    bool isPurchaseInProgress() const { return purchaseInProgress_; }
    // The store product that gives `dia`, or the empty text when none does.
    static std::string storeProductIdForDia(int dia);

protected:
    PurchaseDiaView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    struct Offer {
        int dia = 0;
        std::string price;
    };
    // Draws one row per offer of the stored price list, replacing the rows
    // drawn before.
    void drawOfferRows();
    void redrawRowsWhenUncovered();
    void startPurchaseOf(int dia);
    struct StoreOutcome {
        std::string event;
        std::string productId;
    };
    void handleStoreOutcomes();
    // Ends the working state when the outcome is about the purchase being
    // worked on (or names no store product, so the cover never stays up).
    bool finishPurchaseFor(const std::string& productId, bool namesKnownProduct);
    void closeLoadingView();
    void notify(const std::string& name, const engine::Value& object);

    PelkaCallBack* listener_ = nullptr;
    int offerCount_ = 0;
    std::vector<Offer> offers_;  // as the rows show them
    std::vector<engine::RefPtr<engine::Node>> rowNodes_;
    bool rowsStale_ = false;
    int confirmingDia_ = 0;  // the offer of the open question
    int pendingDia_ = 0;
    bool purchaseInProgress_ = false;
    std::string workingProductId_;
    std::vector<StoreOutcome> outcomes_;
};
