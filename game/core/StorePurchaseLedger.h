#pragma once
// The durable record of the dia purchases this install started in the
// store and that are not settled yet, so that every completed purchase is
// credited exactly once, with the dia of the product the store names:
//
// - started: the product's count goes up (and the product joins the end of
//   the start order) before the store is asked;
// - "PurchaseSuccess" naming a product with a count: its dia are added and
//   the count goes down, both in one transaction of the settings store, so
//   a kill in between neither loses nor doubles the credit;
// - "FailedPurchase" or "CancelPurchase" naming it: the count goes down;
// - an outcome whose text names none of the store's products (a host that
//   sends no text): the latest started purchase still pending is the one
//   settled, as if the event had named it; with nothing pending, nothing;
// - "PurchaseTimeOut": nothing (the store may still complete the payment);
// - a success naming a product without a count (repeated, unsolicited)
//   credits nothing.
//
// The counts are one record-kind value, product id -> count, under
// SettingsKeys::kPendingStorePurchases; the start order is a list under
// SettingsKeys::kPendingStorePurchaseOrder. Both survive restarts and are
// written in the same transaction.
#include <string>
#include <string_view>

class StorePurchaseLedger {
public:
    struct Outcome {
        bool namesKnownProduct = false;  // the text is a store product of the dia table
        std::string settledProductId;    // the purchase settled by this event, or empty
        int creditedDia = 0;             // dia added by this event
        bool endedPending = false;       // a started purchase was settled (credited or ended)
    };

    // Notes one started purchase of the product.
    static void noteStarted(std::string_view productId);
    // Applies a store outcome event ("PurchaseSuccess", "FailedPurchase",
    // "CancelPurchase", "PurchaseTimeOut"; others change nothing) whose text
    // is `productId`. Each unusual case is logged.
    static Outcome applyOutcome(std::string_view event, std::string_view productId);
    // A purchase the store restored: when one of the product is still
    // pending it counts as settled by the same transaction that credits it.
    // Returns the dia credited (0 for an unknown product).
    static int creditRecovered(std::string_view productId);
    // Started purchases of the product not settled yet.
    static int pendingCount(std::string_view productId);
    // The latest started purchase not settled yet, or the empty text.
    static std::string latestPending();
};
