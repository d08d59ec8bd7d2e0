// The player's stored state: currencies and stocks with their clamps,
// tutorials, the card history, the share boost, the field's timers, and the
// layout values computed when the shared data is made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "CoreFixture.h"
#include "ValuePrinter.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using coretest::record;
using engine::Value;

namespace {

// Exercises the static accessors of PelkaGlobalData against the settings store of the fixture,
// comparing what an accessor returns with the raw text or number under its key. Making the shared
// data reads the stored timers and the window size and writes first-run values, so tests of those
// values prepare the store or window before the first access. Cases that need fresh data call
// resetSingletons() first. Time comes from the engine clock, which stands at 1700000000 when a
// test starts and is moved by advance().
class PlayerStateTest : public coretest::CoreFixture {
protected:
    // The fallback is a text no test expects, so a missing key fails a comparison visibly and
    // cannot pass for "0" or an empty text.
    static std::string text(const char* key) { return store().getString(key, "<absent>"); }
    static void advance(int seconds) { engine::Clock::instance().advance(seconds); }
};

// The ceiling for hearts. Stored hearts of kIntMax - 10 plus 100 would pass it by 90, which a
// plain 32-bit sum cannot hold.
constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();

TEST_F(PlayerStateTest, CurrenciesAndStocksStayWithinTheirBounds) {
    struct Case {
        const char* name;
        const char* key;
        int stored;  // -1: absent
        // A plain function pointer, so the lambdas in the table cannot capture: each spells out
        // its own amount and material type.
        void (*change)();
        int expected;
    };
    // Each row applies one change to one stored value. For example 2000 - 5000 would be -3000 and
    // is kept at 0, and 20 + 20000 would be 20020 and is kept at 9999.
    const Case cases[] = {
        {"hearts never below 0", "SAVED_KEY_CURRENT_MONEY", 2000, [] { PelkaGlobalData::addCurrentMoney(-5000); }, 0},
        {"hearts add up", "SAVED_KEY_CURRENT_MONEY", 2000, [] { PelkaGlobalData::addCurrentMoney(150); }, 2150},
        {"hearts stop at the largest value instead of wrapping", "SAVED_KEY_CURRENT_MONEY", kIntMax - 10,
         [] { PelkaGlobalData::addCurrentMoney(100); }, kIntMax},
        {"dia never below 0", "SAVED_KEY_CURRENT_PURCHASE_ITEM", 2, [] { PelkaGlobalData::addPurchaseItemValue(-3); }, 0},
        {"absent dia count as 0", "SAVED_KEY_CURRENT_PURCHASE_ITEM", -1, [] { PelkaGlobalData::addPurchaseItemValue(5); }, 5},
        {"stock stops at 9999", "SAVED_KEY_MATERIAL_STOCKS1", 20, [] { PelkaGlobalData::addMaterialStock(1, 20000); }, 9999},
        {"stock never below 0", "SAVED_KEY_MATERIAL_STOCKS4", 20, [] { PelkaGlobalData::addMaterialStock(4, -50); }, 0},
        {"absent stock counts as 0", "SAVED_KEY_MATERIAL_STOCKS2", -1, [] { PelkaGlobalData::addMaterialStock(2, 3); }, 3},
        {"a stock that is set is kept within bounds too", "SAVED_KEY_MATERIAL_STOCKS3", 5,
         [] { PelkaGlobalData::setMaterialStock(3, 12000); }, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one store, and earlier rows leave their results behind. The dia row
        // before the absent one ends with a stored 0, so the key has to be removed to test a
        // missing value and not a zero.
        if (c.stored >= 0)
            store().setInt(c.key, c.stored);
        else
            store().remove(c.key);
        c.change();
        // The fallback -99 is no row's expected result, so a change that writes nothing to an
        // absent key fails even where 0 would look plausible.
        EXPECT_EQ(store().getInt(c.key, -99), c.expected);
    }
}

TEST_F(PlayerStateTest, GettersReadAbsentValuesAsZero) {
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), 0);
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), 0);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(3), 0);
    EXPECT_EQ(PelkaGlobalData::checkArchive(2), 0);
    EXPECT_EQ(PelkaGlobalData::getTutorialState(6), 0);

    // Values written here under their raw keys are read through the getters, and those written by
    // the setters are also read under their raw keys. A key name that differs between the two
    // sides would show up either way.
    store().setInt("SAVED_KEY_CURRENT_MONEY", 2000);
    store().setInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", 10);
    store().setInt("SAVED_KEY_MATERIAL_STOCKS3", 20);
    PelkaGlobalData::setArchive(2, 4);
    PelkaGlobalData::setTutorialState(6);
    PelkaGlobalData::setReviewBonusFlag(2);
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), 2000);
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), 10);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(3), 20);
    EXPECT_EQ(store().getInt("SAVED_KEY_ARCHIVE2", 0), 4);
    EXPECT_EQ(PelkaGlobalData::checkArchive(2), 4);
    EXPECT_EQ(store().getInt("SAVED_KEY_TUTORIAL6", 0), 1);
    EXPECT_EQ(PelkaGlobalData::getTutorialState(6), 1);
    EXPECT_EQ(store().getInt("SAVED_KEY_REVIEW_FLAG", 0), 2);
}

TEST_F(PlayerStateTest, MaterialTypesOutsideOneToFourAreRefused) {
    // Has to exist before the refused calls, since the message checked at the end is logged by
    // them.
    engine::LogCapture log;
    // Comparing the number of keys shows that a refused call created no entry under any name.
    // Types 0 and 5 lie just outside the range, 9 well outside it.
    size_t keys = store().size();
    PelkaGlobalData::addMaterialStock(0, 5);
    PelkaGlobalData::setMaterialStock(5, 5);
    PelkaGlobalData::setArchive(9, 2);
    EXPECT_EQ(store().size(), keys);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(5), 0);
    EXPECT_EQ(PelkaGlobalData::checkArchive(0), 0);
    EXPECT_TRUE(log.contains("material type 5 is not 1..4"));
}

TEST_F(PlayerStateTest, TheCardHistoryCountsFieldsWithATime) {
    EXPECT_FALSE(PelkaGlobalData::isCharacterInHistory(1, 1)) << "no history yet";
    // A field is named by the two arguments joined with an underscore, so isCharacterInHistory(2,
    // 1) looks at "2_1". The field must exist and its text must not be empty.
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory,
                                     record({{"1_1", Value("1700000000")}, {"2_1", Value("")}}), 3);
    EXPECT_TRUE(PelkaGlobalData::isCharacterInHistory(1, 1));
    EXPECT_FALSE(PelkaGlobalData::isCharacterInHistory(2, 1)) << "an empty text counts as not obtained";
    EXPECT_FALSE(PelkaGlobalData::isCharacterInHistory(1, 3));
}

TEST_F(PlayerStateTest, ACardClassIsCompleteWhenEveryCardOfItIsInTheHistory) {
    // The fixture has cards 1, 2, 3 (n), 2 (hn), 1 (r) and 4 (sr).
    PelkaUtil::setValueToUserDefault(
        SettingsKeys::kCharaEvolveHistory,
        record({{"1_1", Value("1")}, {"2_1", Value("1")}, {"3_1", Value("1")}, {"1_3", Value("1")}}), 3);
    EXPECT_TRUE(PelkaGlobalData::isCompCard(1));
    // Only "2_2" would complete this class. Card 2 is in the history as "2_1", which counts for
    // class 1 alone.
    EXPECT_FALSE(PelkaGlobalData::isCompCard(2));
    EXPECT_TRUE(PelkaGlobalData::isCompCard(3));
    // Class 0 asks for the cards of all classes together, so it stays incomplete while "2_2" and
    // "4_4" are missing.
    EXPECT_FALSE(PelkaGlobalData::isCompCard(0));
    EXPECT_TRUE(PelkaGlobalData::isCompCard(7)) << "a class without cards is complete";

    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory,
                                     record({{"1_1", Value("1")}, {"2_1", Value("1")}, {"3_1", Value("1")},
                                             {"2_2", Value("1")}, {"1_3", Value("1")}, {"4_4", Value("1")}}),
                                     3);
    EXPECT_TRUE(PelkaGlobalData::isCompCard(0));
}

TEST_F(PlayerStateTest, AllScoresAreOwnedWhenEveryProductHasItsPurchaseKey) {
    for (int id = 1; id <= 38; ++id)
        store().setString(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id), "1");
    EXPECT_TRUE(PelkaGlobalData::isAllRecipeHintComp());
    // Taking away one key from the middle of the range shows that a single gap among the 38 is
    // enough to make the answer false.
    store().remove("SAVED_KEY_PURCHAED_RECIPE_HINT_LIST17");
    EXPECT_FALSE(PelkaGlobalData::isAllRecipeHintComp());
}

TEST_F(PlayerStateTest, ACompletedShareStartsASixtySecondBoost) {
    store().setString("SAVED_KEY_BOOST_TIME", "0");
    // The shared data must be made before the done flag is set. Creation also takes up a completed
    // share, and the poll below would then have nothing left to report.
    PelkaGlobalData::sharedManager();
    EXPECT_FALSE(PelkaGlobalData::isShareBoostRunning());

    store().setInt("SAVED_KEY_IS_BOOST_DONE", 1);
    // The first poll turns the flag into a start time: it clears the flag, stores the current time
    // under both keys and keeps it in the shared data.
    EXPECT_TRUE(PelkaGlobalData::pollingShareBoost());
    EXPECT_EQ(store().getInt("SAVED_KEY_IS_BOOST_DONE", -1), 0);
    EXPECT_EQ(text("SAVED_KEY_BOOST_TIME"), "1700000000");
    EXPECT_EQ(text("SAVED_KEY_RECOMMEND_SHARE_TIME"), "1700000000");
    EXPECT_EQ(PelkaGlobalData::sharedManager()->shareBoostStartTime, 1700000000u);
    EXPECT_FALSE(PelkaGlobalData::pollingShareBoost()) << "only the first poll reports it";

    // The last second is included: the boost runs at 1700000060 and has ended at 1700000061. The
    // poll returns false both times because it reports a start, not a running boost.
    advance(60);
    EXPECT_FALSE(PelkaGlobalData::pollingShareBoost());
    EXPECT_TRUE(PelkaGlobalData::isShareBoostRunning());
    advance(1);
    EXPECT_FALSE(PelkaGlobalData::pollingShareBoost());
    EXPECT_FALSE(PelkaGlobalData::isShareBoostRunning());
}

TEST_F(PlayerStateTest, ARestartResumesABoostOnlyWithinItsMinute) {
    const std::pair<int, bool> cases[] = {{30, true}, {60, true}, {61, false}, {120, false}};
    for (auto [secondsSinceStart, running] : cases) {
        // The start time is loaded when the shared data is made, so the data of the previous case
        // has to go before the next time is stored.
        resetSingletons();
        store().setString("SAVED_KEY_BOOST_TIME", std::to_string(kNow - secondsSinceStart));
        EXPECT_EQ(PelkaGlobalData::isShareBoostRunning(), running) << secondsSinceStart << " s after the start";
    }
    // A share completed while the game was closed starts its boost at creation.
    resetSingletons();
    // The time left by the last case is 120 seconds old and would not give a running boost. Only
    // the flag can start one here, and the start replaces the old time.
    store().setInt("SAVED_KEY_IS_BOOST_DONE", 1);
    EXPECT_TRUE(PelkaGlobalData::isShareBoostRunning());
    EXPECT_EQ(text("SAVED_KEY_BOOST_TIME"), "1700000000");
}

TEST_F(PlayerStateTest, AFreshInstallStartsTheFieldTimersTenMinutesAgo) {
    PelkaGlobalData* data = PelkaGlobalData::sharedManager();
    // Ten minutes are 600 seconds: 1700000000 - 600 = 1699999400. Creation both stores this value
    // and loads it into the members.
    EXPECT_EQ(text("SAVED_KEY_LAST_PRODUCT_FEED_DATE"), "1699999400");
    EXPECT_EQ(data->lastProductFeedDate, 1699999400u);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(text(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, slot).c_str()), "1699999400");
        EXPECT_EQ(data->lastHuntTargetBornDates[static_cast<size_t>(slot)], 1699999400u);
    }
}

TEST_F(PlayerStateTest, StoredFieldTimersAreKeptAndLoaded) {
    store().setString("SAVED_KEY_LAST_PRODUCT_FEED_DATE", "1690000000");
    // Larger than a signed 32-bit number can hold (2147483647) but below the unsigned limit of
    // 4294967295.
    store().setString("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES3", "4000000000");  // beyond 2038 still fits
    PelkaGlobalData* data = PelkaGlobalData::sharedManager();
    EXPECT_EQ(data->lastProductFeedDate, 1690000000u);
    EXPECT_EQ(data->lastHuntTargetBornDates[3], 4000000000u);
    // Slots get their first-run value one by one: slot 2 had no stored time and is filled in,
    // although slot 3 beside it had one.
    EXPECT_EQ(data->lastHuntTargetBornDates[2], 1699999400u);
    EXPECT_EQ(text("SAVED_KEY_LAST_PRODUCT_FEED_DATE"), "1690000000");
}

TEST_F(PlayerStateTest, LayoutValuesFollowTheWindowWidth) {
    struct Case {
        float width, height;
        // The scale is the smaller of width / 320 and height / 480, and an offset is half of the
        // truncated rest. For 720x1280 the scale is 2.25, the grid is 480 * 2.25 = 1080 high, and
        // the remaining 200 give an offsetY of 100.
        float scale, offsetX, offsetY;
    };
    // By width on a screen 2:3 or taller, by height on a wider one, whose
    // grid stands in the middle (the margin truncated before halving too).
    const Case cases[] = {
        {640, 960, 2, 0, 0},        // 2:3
        {720, 1280, 2.25f, 0, 100},  // taller
        {1080, 2340, 3.375f, 0, 360},
        {1440, 3200, 4.5f, 0, 520},
        {641, 1000, 641 / 320.0f, 0, 19},  // 38.5 is truncated to 38 before halving
        {768, 1024, 1024 / 480.0f, 42.5f, 0},  // 3:4: 85.33 truncated to 85
        {1024, 1024, 1024 / 480.0f, 170.5f, 0},  // 1:1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Layout values are computed once, at creation, so the old data is dropped and the window
        // size set before sharedManager() is called.
        resetSingletons();
        engine::Director::instance().setWinSizeInPixels({c.width, c.height});
        PelkaGlobalData* data = PelkaGlobalData::sharedManager();
        EXPECT_FLOAT_EQ(data->layoutScale, c.scale);
        EXPECT_FLOAT_EQ(data->layoutScaleX, c.scale);
        EXPECT_FLOAT_EQ(data->layoutScaleY, c.scale);
        EXPECT_FLOAT_EQ(data->layoutOffset.x, c.offsetX);
        EXPECT_FLOAT_EQ(data->layoutOffset.y, c.offsetY);
        engine::Size area = PelkaGlobalData::getWinSize();
        EXPECT_FLOAT_EQ(area.width, 320 * c.scale);
        EXPECT_FLOAT_EQ(area.height, 480 * c.scale);
        // The grid must not be larger than the window. The small tolerance allows for float
        // rounding where the grid fills a side exactly.
        EXPECT_LE(area.width, c.width + 1e-3f);
        EXPECT_LE(area.height, c.height + 1e-3f);
    }
}

TEST_F(PlayerStateTest, TheRootSceneIsHeldWhileRecorded) {
    PelkaGlobalData* data = PelkaGlobalData::sharedManager();
    EXPECT_EQ(data->getRootScene(), nullptr);
    engine::Node* root = nullptr;
    {
        auto node = engine::Node::create();
        // A plain pointer that holds no reference. It stays valid after the block only because the
        // shared data keeps the node.
        root = node.get();
        data->setRootScene(root);
    }
    EXPECT_EQ(data->getRootScene(), root);
    // The local reference ended with the block, so the one that is left belongs to the shared
    // data.
    EXPECT_EQ(root->referenceCount(), 1);
    // This gives up the last reference, so root must not be dereferenced from here on.
    data->setRootScene(nullptr);
    EXPECT_EQ(data->getRootScene(), nullptr);
}

}  // namespace
