#pragma once
// The durable record of the dia purchases this install started in the
// store and that are not settled yet, so that every completed purchase is
// credited exactly once, with the dia of the product the store names:
//
// - started: the product's count goes up before the store is asked;
// - "PurchaseSuccess" naming a product with a count: its dia are added and
//   the count goes down, both in one transaction of the settings store, so
//   a kill in between neither loses nor doubles the credit;
// - "FailedPurchase" or "CancelPurchase" naming it: the count goes down;
// - "PurchaseTimeOut": nothing (the store may still complete the payment);
// - a success for a product without a count (repeated, unsolicited, or for
//   an unknown product) credits nothing.
//
// The record is one record-kind value, product id -> count, under
// SettingsKeys::kPendingStorePurchases; it survives restarts.
#include <string>
#include <string_view>

class StorePurchaseLedger {
public:
    struct Outcome {
        bool namesKnownProduct = false;  // the text is a store product of the dia table
        int creditedDia = 0;             // dia added by this event
        bool endedPending = false;       // a started purchase was settled (credited or ended)
    };

    // Notes one started purchase of the product.
    static void noteStarted(std::string_view productId);
    // Applies a store outcome event ("PurchaseSuccess", "FailedPurchase",
    // "CancelPurchase", "PurchaseTimeOut"; others change nothing) that names
    // `productId`. Each unusual case is logged.
    static Outcome applyOutcome(std::string_view event, std::string_view productId);
    // A purchase the store restored: when one of the product is still
    // pending it counts as settled by the same transaction that credits it.
    // Returns the dia credited (0 for an unknown product).
    static int creditRecovered(std::string_view productId);
    // Started purchases of the product not settled yet.
    static int pendingCount(std::string_view productId);
};
