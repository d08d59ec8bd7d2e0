// The rules every settings store keeps, run against the durable store and the
// memory double alike, so that logic tests on the double mean the same thing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "TempDirectory.h"
#include "backends/sqlite/SqliteSettingsStore.h"
#include "engine/base/Log.h"
#include "engine/services/MemorySettingsStore.h"

namespace {

using engine::SettingsStore;

// Runs one set of checks on each settings store named in the list at the end. Every test body
// executes once per entry: the fixture calls that entry's factory on its own temporary directory,
// and the body then works only through the SettingsStore interface. No state passes from one test
// to the next, so each starts with a new store. Another implementation is covered by adding an
// entry to the list, with no change to the tests.
struct StoreKind {
    // Becomes the last part of the test name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const std::string& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreKind; otherwise failures would show the parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir.path()); }
    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while its directory object still exists.
    velune_test::TempDirectory dir;
    std::unique_ptr<SettingsStore> store;
};

TEST_P(SettingsStoreContract, ValuesReadBackAsWritten) {
    // The two ends of the 64-bit range show up any narrowing to 32 bits; a trip through double
    // would also round the maximum up to 2^63.
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const std::int64_t small = std::numeric_limits<std::int64_t>::min();
    store->setInt("SAVED_KEY_ZERO", 0);
    store->setInt("SAVED_KEY_NEGATIVE", -1);
    store->setInt("SAVED_KEY_BIG", big);
    store->setInt("SAVED_KEY_SMALL", small);
    store->setString("SAVED_KEY_NAME", "ボーカル==S_abc+exp==I_12+");
    store->setString("SAVED_KEY_EMPTY", "");
    // The length is given because a view made from the bare literal would end at the NUL and hold
    // only "a".
    store->setString("SAVED_KEY_NUL", std::string_view("a\0b", 3));

    // The default 7 differs from every number written above, so a lost write cannot pass as a good
    // read.
    EXPECT_EQ(store->getInt("SAVED_KEY_ZERO", 7), 0);
    EXPECT_EQ(store->getInt("SAVED_KEY_NEGATIVE", 7), -1);
    EXPECT_EQ(store->getInt("SAVED_KEY_BIG", 7), big);
    EXPECT_EQ(store->getInt("SAVED_KEY_SMALL", 7), small);
    EXPECT_EQ(store->getString("SAVED_KEY_NAME", "x"), "ボーカル==S_abc+exp==I_12+");
    EXPECT_EQ(store->getString("SAVED_KEY_EMPTY", "x"), "");
    EXPECT_EQ(store->getString("SAVED_KEY_NUL", "x"), std::string("a\0b", 3));
    EXPECT_EQ(store->getInt("SAVED_KEY_MISSING", 7), 7);
    EXPECT_EQ(store->getString("SAVED_KEY_MISSING", "x"), "x");
}

TEST_P(SettingsStoreContract, ReadingTheOtherTypeGivesTheDefault) {
    engine::LogCapture log;  // the durable store reports each mismatch; its wording is tested with it
    store->setString("SAVED_KEY_TEXT", "12");
    store->setInt("SAVED_KEY_NUMBER", 12);
    // "12" would parse as a number, yet the read must give -1: values are never converted between
    // types.
    EXPECT_EQ(store->getInt("SAVED_KEY_TEXT", -1), -1);
    EXPECT_EQ(store->getString("SAVED_KEY_NUMBER", ""), "");

    // A set replaces the type with the value.
    store->setInt("SAVED_KEY_TEXT", 5);
    store->setString("SAVED_KEY_NUMBER", "five");
    EXPECT_EQ(store->getInt("SAVED_KEY_TEXT", -1), 5);
    EXPECT_EQ(store->getString("SAVED_KEY_TEXT", "none"), "none");
    EXPECT_EQ(store->getString("SAVED_KEY_NUMBER", ""), "five");
}

TEST_P(SettingsStoreContract, ContainsAndRemove) {
    EXPECT_FALSE(store->contains("SAVED_KEY_A"));
    store->setInt("SAVED_KEY_A", 1);
    // An empty string is still a stored value, so contains must report the key.
    store->setString("SAVED_KEY_B", "");
    EXPECT_TRUE(store->contains("SAVED_KEY_A"));
    EXPECT_TRUE(store->contains("SAVED_KEY_B"));
    store->remove("SAVED_KEY_A");
    // Removing a key that was never written must be harmless.
    store->remove("SAVED_KEY_NEVER_WRITTEN");
    store->flush();
    EXPECT_FALSE(store->contains("SAVED_KEY_A"));
    EXPECT_EQ(store->getInt("SAVED_KEY_A", 3), 3);
    EXPECT_TRUE(store->contains("SAVED_KEY_B"));
}

TEST_P(SettingsStoreContract, BatchAppliesEveryChangeInOrder) {
    // Written beforehand so that the batch's remove has a row to delete.
    store->setInt("SAVED_KEY_GONE", 5);
    engine::SettingsBatch batch;
    batch.setInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 22)
        .setString("SAVED_KEY_PENDING_STORE_PURCHASES", "velune_dia_480==I_1+")
        .remove("SAVED_KEY_GONE")
        .setInt("SAVED_KEY_TWICE", 1)
        .setInt("SAVED_KEY_TWICE", 2);
    EXPECT_TRUE(store->apply(batch));
    EXPECT_EQ(store->getInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 0), 22);
    EXPECT_EQ(store->getString("SAVED_KEY_PENDING_STORE_PURCHASES", ""), "velune_dia_480==I_1+");
    EXPECT_FALSE(store->contains("SAVED_KEY_GONE"));
    // The later set wins: 1 then 2 leaves 2, while a batch applied in reverse would leave 1.
    EXPECT_EQ(store->getInt("SAVED_KEY_TWICE", 0), 2);
    // An empty batch counts as a success.
    EXPECT_TRUE(store->apply(engine::SettingsBatch()));
}

// The last argument names the cases, giving for example
// Stores/SettingsStoreContract.ContainsAndRemove/Sqlite.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    ::testing::Values(
        StoreKind{"Sqlite", [](const std::string& dir) { return std::make_unique<engine::SqliteSettingsStore>(dir); }},
        StoreKind{"Memory", [](const std::string&) { return std::make_unique<engine::MemorySettingsStore>(); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
