/*
 * Forwards billing requests to the current host and logs whether it took them. Callers get no
 * result, so a refused request shows up only in the log.
 */
#include "bridge/InAppPurchase.h"

#include "bridge/HostCalls.h"
#include "engine/base/Log.h"

void InAppPurchase::execInAppPurchase(const std::string& storeProductId) {
    if (HostCalls::current().execInAppPurchase(storeProductId))
        engine::log("InAppPurchase");
    else
        engine::log("execInAppPurchase_fail");
}

void InAppPurchase::getPurchaseItemInfoListAsync(const std::string& productIds) {
    if (HostCalls::current().getPurchaseItemInfoListAsync(productIds))
        engine::log("getPurchaseItemInfoListAsync");
    else
        engine::log("getPurchaseItemInfoList_fail");
}
