#pragma once
// Store billing through the host: start a purchase, ask for prices.
#include <string>

class InAppPurchase {
public:
    static void execInAppPurchase(const std::string& storeProductId);
    // Product ids joined by "@".
    static void getPurchaseItemInfoListAsync(const std::string& productIds);
};
