/*
 * Tracks store purchases that were started but not yet settled, and turns store outcomes into dia.
 * Each operation reads both stored keys into a fresh Pending, and a change goes back as one batch,
 * so no state lives in memory between calls. A credit is written in the same transaction as the
 * removal of its pending purchase, so neither can be stored without the other. A start has to be
 * noted before its outcome is applied, because applyOutcome credits nothing that is not pending.
 */
#include "core/StorePurchaseLedger.h"

#include <algorithm>
#include <vector>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

using engine::Value;

namespace {

// The counts and the start order as stored.
struct Pending {
    Value counts;
    std::vector<std::string> order;  // oldest first

    static Pending read() {
        Pending pending;
        pending.counts =
            PelkaUtil::getValueFromUserDetaul(SettingsKeys::kPendingStorePurchases, PelkaUtil::kValueKindRecord);
        // The read gives nothing for a missing or empty record, while latest() and removeOne() use
        // asDict() unchecked, so counts must be a dictionary from here on.
        if (!pending.counts.isDict()) pending.counts = Value::dictionary();
        Value order =
            PelkaUtil::getValueFromUserDetaul(SettingsKeys::kPendingStorePurchaseOrder, PelkaUtil::kValueKindList);
        if (order.isArray())
            for (const Value& id : *order.asArray())
                if (!id.asString().empty()) pending.order.push_back(id.asString());
        return pending;
    }

    // A missing, non-integer or negative count reads as 0, so a damaged entry counts as no
    // purchase.
    int countOf(std::string_view productId) const {
        const Value& count = counts.get(productId);
        return count.isInt() && count.asInt() > 0 ? count.asInt() : 0;
    }

    // The latest start whose product still has a count; a save written
    // before the order was kept has none, and then the first product of the
    // record with a count stands in.
    std::string latest() const {
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (countOf(*it) > 0) return *it;
        for (const auto& [productId, count] : *counts.asDict())
            if (countOf(productId) > 0) return productId;
        return "";
    }

    void addOne(std::string_view productId) {
        counts.set(std::string(productId), Value(countOf(productId) + 1));
        order.emplace_back(productId);
    }

    // Callers make sure the count is at least 1. With counts a=2, b=1 and order a, b, a, removing
    // a leaves a=1, b=1 and order a, b.
    void removeOne(std::string_view productId) {
        int left = countOf(productId) - 1;
        if (left > 0)
            counts.set(std::string(productId), Value(left));
        else
            counts.asDict()->erase(productId);
        auto last = std::find(order.rbegin(), order.rend(), productId);
        // A reverse iterator's base() points one element past the one it refers to, so it is
        // advanced first to erase the match itself. A product counted before the order was kept
        // may have no entry here.
        if (last != order.rend()) order.erase(std::next(last).base());
    }

    // The batch entries that write both keys (removing them once empty).
    engine::SettingsBatch batch() const {
        engine::SettingsBatch batch;
        std::string text = PelkaUtil::serializeHashToString(counts).asString();
        if (text.empty())
            batch.remove(SettingsKeys::kPendingStorePurchases);
        else
            batch.setString(SettingsKeys::kPendingStorePurchases, text);
        std::string list;
        // Ids without a count are dropped, so the stored order names only pending products. The
        // "@" after every id is the list encoding that read() expects.
        for (const std::string& id : order)
            if (countOf(id) > 0) list += id + "@";
        if (list.empty())
            batch.remove(SettingsKeys::kPendingStorePurchaseOrder);
        else
            batch.setString(SettingsKeys::kPendingStorePurchaseOrder, list);
        return batch;
    }
};

// The "%.*s" format takes its length as an int, and a string_view need not end in a zero byte.
int logLength(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void StorePurchaseLedger::noteStarted(std::string_view productId) {
    Pending pending = Pending::read();
    pending.addOne(productId);
    if (!engine::Platform::settings().apply(pending.batch()))
        engine::log("store: the start of a purchase of %.*s could not be stored", logLength(productId),
                    productId.data());
}

int StorePurchaseLedger::pendingCount(std::string_view productId) { return Pending::read().countOf(productId); }

std::string StorePurchaseLedger::latestPending() { return Pending::read().latest(); }

StorePurchaseLedger::Outcome StorePurchaseLedger::applyOutcome(std::string_view event, std::string_view productId) {
    Outcome outcome;
    outcome.namesKnownProduct = PelkaGlobalData::getDiaAmountOfStoreProduct(productId) > 0;
    bool success = event == "PurchaseSuccess";
    // Any other event leaves the pending purchases alone, even when it names a known product.
    if (!success && event != "FailedPurchase" && event != "CancelPurchase") {
        if (!outcome.namesKnownProduct)
            engine::log("store: %.*s names no store product (|%.*s|); nothing settled", logLength(event),
                        event.data(), logLength(productId), productId.data());
        return outcome;
    }
    Pending pending = Pending::read();
    std::string settled;
    if (outcome.namesKnownProduct) {
        // This also stops a repeated success: the first takes the count from 1 to 0, the second
        // ends here.
        if (pending.countOf(productId) == 0) {
            engine::log("store: %.*s for %.*s, which has no started purchase; nothing credited", logLength(event),
                        event.data(), logLength(productId), productId.data());
            return outcome;
        }
        settled = std::string(productId);
    } else {
        settled = pending.latest();
        if (settled.empty()) {
            engine::log("store: %.*s names no store product (|%.*s|) and no purchase is pending; nothing settled",
                        logLength(event), event.data(), logLength(productId), productId.data());
            return outcome;
        }
        engine::log("store: %.*s names no store product (|%.*s|); it settles the latest started purchase, %s",
                    logLength(event), event.data(), logLength(productId), productId.data(), settled.c_str());
    }
    pending.removeOne(settled);
    if (success) {
        // Looked up by the settled id, since productId may name no product and would give 0.
        int dia = PelkaGlobalData::getDiaAmountOfStoreProduct(settled);
        // If the write fails, the stored purchase stays pending and its outcome can be applied
        // again.
        if (!PelkaGlobalData::addPurchaseItemValueTogetherWith(dia, pending.batch())) return outcome;
        outcome.creditedDia = dia;
    } else if (!engine::Platform::settings().apply(pending.batch())) {
        return outcome;
    }
    outcome.settledProductId = settled;
    outcome.endedPending = true;
    return outcome;
}

// Unlike applyOutcome, this credits without a noted start; the batch then carries only the dia.
// Every successful call credits again, so each recovered purchase must be passed once. 0 means an
// unknown product or a failed write.
int StorePurchaseLedger::creditRecovered(std::string_view productId) {
    int dia = PelkaGlobalData::getDiaAmountOfStoreProduct(productId);
    if (dia <= 0) return 0;
    Pending pending = Pending::read();
    engine::SettingsBatch batch;
    if (pending.countOf(productId) > 0) {
        pending.removeOne(productId);
        batch = pending.batch();
    }
    return PelkaGlobalData::addPurchaseItemValueTogetherWith(dia, batch) ? dia : 0;
}
