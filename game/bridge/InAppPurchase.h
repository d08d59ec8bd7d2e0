#pragma once
// Store billing through the host: start a purchase, ask for prices.
//
// The host's side (docs/store-purchases.md): the outcome of a purchase comes
// back as one event "InAppPurchase_" + "PurchaseSuccess", "FailedPurchase",
// "CancelPurchase" or "PurchaseTimeOut" whose text is the store product id
// asked for. A completed purchase is reported once, by "PurchaseSuccess"
// (also after a time-out) or, when the store restores it, by
// "RecoverPurchase" with the product id.
#include <string>

class InAppPurchase {
public:
    static void execInAppPurchase(const std::string& storeProductId);
    // Product ids joined by "@".
    static void getPurchaseItemInfoListAsync(const std::string& productIds);
};
