/*
 * Counts, per store product, the purchases begun and not yet settled, and ties the dia paid for a
 * success to lowering that count. noteStarted has to run before an outcome arrives, since
 * applyOutcome credits nothing for a count of 0. Each call reads the record afresh from the
 * settings store, so no copy in memory can go stale.
 */
#include "core/StorePurchaseLedger.h"

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

using engine::Value;

namespace {

// A missing or empty record reads as nothing; the empty dictionary in its place lets callers get
// and set fields without a check.
Value readRecord() {
    Value record = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kPendingStorePurchases, PelkaUtil::kValueKindRecord);
    return record.isDict() ? record : Value::dictionary();
}

int countIn(const Value& record, std::string_view productId) {
    const Value& count = record.get(productId);
    // A missing, non-integer or negative entry counts as 0, so the sums built on it never start
    // below zero.
    return count.isInt() && count.asInt() > 0 ? count.asInt() : 0;
}

// The record with one purchase of the product fewer, as the batch entry
// that writes it (removing the key once nothing is pending).
engine::SettingsBatch withOneFewer(Value record, std::string_view productId) {
    // Callers check for a count above 0 first. A count of 2 is set to 1; a count of 1 leaves 0 and
    // the field is erased.
    int left = countIn(record, productId) - 1;
    if (left > 0)
        record.set(std::string(productId), Value(left));
    else
        record.asDict()->erase(productId);
    engine::SettingsBatch batch;
    std::string text = PelkaUtil::serializeHashToString(record).asString();
    // No fields left means an empty encoding. The batch is only prepared here; nothing is stored
    // until the caller has it applied.
    if (text.empty())
        batch.remove(SettingsKeys::kPendingStorePurchases);
    else
        batch.setString(SettingsKeys::kPendingStorePurchases, text);
    return batch;
}

int logLength(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void StorePurchaseLedger::noteStarted(std::string_view productId) {
    Value record = readRecord();
    record.set(std::string(productId), Value(countIn(record, productId) + 1));
    PelkaUtil::setValueToUserDefault(SettingsKeys::kPendingStorePurchases, record, PelkaUtil::kValueKindRecord);
}

int StorePurchaseLedger::pendingCount(std::string_view productId) { return countIn(readRecord(), productId); }

StorePurchaseLedger::Outcome StorePurchaseLedger::applyOutcome(std::string_view event, std::string_view productId) {
    Outcome outcome;
    int dia = PelkaGlobalData::getDiaAmountOfStoreProduct(productId);
    outcome.namesKnownProduct = dia > 0;
    if (!outcome.namesKnownProduct) {
        engine::log("store: %.*s names no store product (|%.*s|); nothing settled", logLength(event), event.data(),
                    logLength(productId), productId.data());
        return outcome;
    }
    bool success = event == "PurchaseSuccess";
    // "PurchaseTimeOut" leaves here with the count untouched, so a later success can still be
    // credited.
    if (!success && event != "FailedPurchase" && event != "CancelPurchase") return outcome;
    Value record = readRecord();
    // This stops repeats: with a count of 1, the first success lowers it to 0 and a second one
    // ends here.
    if (countIn(record, productId) == 0) {
        engine::log("store: %.*s for %.*s, which has no started purchase; nothing credited", logLength(event),
                    event.data(), logLength(productId), productId.data());
        return outcome;
    }
    engine::SettingsBatch batch = withOneFewer(record, productId);
    if (success) {
        // On failure the outcome still reports no dia and nothing ended.
        if (!PelkaGlobalData::addPurchaseItemValueTogetherWith(dia, batch)) return outcome;
        outcome.creditedDia = dia;
    } else if (!engine::Platform::settings().apply(batch)) {
        return outcome;
    }
    outcome.endedPending = true;
    return outcome;
}

int StorePurchaseLedger::creditRecovered(std::string_view productId) {
    int dia = PelkaGlobalData::getDiaAmountOfStoreProduct(productId);
    if (dia <= 0) return 0;
    Value record = readRecord();
    engine::SettingsBatch batch;
    // Unlike applyOutcome, a restored purchase is credited even with no count; the batch then
    // stays empty and only the dia are added.
    if (countIn(record, productId) > 0) batch = withOneFewer(record, productId);
    return PelkaGlobalData::addPurchaseItemValueTogetherWith(dia, batch) ? dia : 0;
}
