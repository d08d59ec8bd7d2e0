// A completed purchase is settled in one transaction: the dia credited and the
// started purchase taken off the pending record together. A process killed
// between two transactions would otherwise keep one and lose the other (the
// dia gone, with no pending record to credit them at the next start).
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/PelkaGlobalData.h"
#include "core/SettingsKeys.h"
#include "core/StorePurchaseLedger.h"
#include "engine/services/MemorySettingsStore.h"

namespace {

// A store whose process is killed after `writes` more writes once armed:
// later writes reach nothing (a batch counts once: it is one transaction).
class KilledAfterWrites : public engine::MemorySettingsStore {
public:
    void killAfter(int writes) {
        armed_ = true;
        left_ = writes;
    }
    void setInt(std::string_view key, std::int64_t value) override {
        if (alive()) MemorySettingsStore::setInt(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        if (alive()) MemorySettingsStore::setString(key, value);
    }
    void remove(std::string_view key) override {
        if (alive()) MemorySettingsStore::remove(key);
    }
    bool apply(const engine::SettingsBatch& batch) override {
        if (!alive()) return false;
        inBatch_ = true;  // its entries are part of this one write
        const bool applied = MemorySettingsStore::apply(batch);
        inBatch_ = false;
        return applied;
    }

private:
    bool alive() { return inBatch_ || !armed_ || left_-- > 0; }
    bool armed_ = false;
    int left_ = 0;
    bool inBatch_ = false;
};

class StorePurchaseSettlingTest : public coretest::CoreFixture {};

TEST_F(StorePurchaseSettlingTest, AKillDuringTheSettlingKeepsEitherThePurchaseOrItsDia) {
    for (int writesBeforeKill = 0; writesBeforeKill <= 2; ++writesBeforeKill) {
        SCOPED_TRACE("killed after " + std::to_string(writesBeforeKill) + " writes of the settling");
        auto owned = std::make_unique<KilledAfterWrites>();
        KilledAfterWrites& save = *owned;
        engine::Platform::setSettings(std::move(owned));
        resetSingletons();
        save.setInt(SettingsKeys::kCurrentPurchaseItem, 7);
        StorePurchaseLedger::noteStarted("velune_dia_480");
        ASSERT_EQ(StorePurchaseLedger::pendingCount("velune_dia_480"), 1);

        // The game's data made first (making it writes the first-run values).
        ASSERT_EQ(PelkaGlobalData::getDiaAmountOfStoreProduct("velune_dia_480"), 5);
        save.killAfter(writesBeforeKill);
        StorePurchaseLedger::applyOutcome("PurchaseSuccess", "velune_dia_480");

        // What the next start finds: the purchase still pending (credited
        // then), or its five dia, never neither.
        const bool stillPending = save.getString(SettingsKeys::kPendingStorePurchases, "").find("velune_dia_480") !=
                                  std::string::npos;
        const std::int64_t dia = save.getInt(SettingsKeys::kCurrentPurchaseItem, 0);
        EXPECT_TRUE((stillPending && dia == 7) || (!stillPending && dia == 12))
            << "pending " << stillPending << ", dia " << dia;
    }
}

}  // namespace
