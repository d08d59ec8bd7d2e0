// The dia store: offers from the store's price report, the purchase through
// the host's billing, the loading cover, and the four store outcomes as the
// host delivers them to the root scene.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/StorePurchaseLedger.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "shop/PurchaseConnectionLoadingView.h"
#include "shop/PurchaseDiaView.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "ui/CurrentPurchaseItemView.h"
#include "ShopFixture.h"

using engine::Value;

namespace {

// The tests drive the store the way the game does: helpers tap the store's nodes, and native()
// plays the host by delivering a named event with its text. A purchase goes from buy() to an
// execInAppPurchase call recorded in host_->calls, then waits for an outcome event. The outcome is
// handled in a later frame, so the tests run frames() before they check the cover, the messages or
// the saved dia. Starting from 2 dia makes each credit readable in the balance: offer 1 adds 5,
// offer 3 adds 20.
class DiaStoreTest : public shoptest::ShopFixture {
protected:
    PurchaseDiaView* store() { return openView<PurchaseDiaView>(); }
    PurchaseConnectionLoadingView* loading() {
        // The cover is looked up as a child of the store, so the store must be open here. Once the
        // store may have closed, check store() instead.
        return dynamic_cast<PurchaseConnectionLoadingView*>(store()->getChildByTag(PurchaseDiaView::kLoadingViewTag));
    }
    void openStoreWithPrices() {
        // The price report comes before the tap that opens the store, so the store already has the
        // reported offers when it is built. The starting balance of 2 is what the expected values
        // 7, 12, 22 and 27 in this file are counted from.
        setCurrencies(0, 2);
        openShop();
        native("InAppPurchase_GetInfoSuccess", kFullPriceReport);
        tapNode(shop_->getObject("diaButton"));
        ASSERT_NE(store(), nullptr);
    }
    // Taps purchase button `offer`, then OK on the confirmation.
    void buy(int offer) {
        // An earlier outcome can have left a message up, as a time-out does with message 41, so it
        // is closed before the store is tapped again. The purchase buttons are tagged with their
        // offer number, which lets `offer` serve directly as the tag.
        closeMessages();
        tapTag(store(), offer);
        auto* confirm = childOf<ShoppingPurchaseConfirmView>(store());
        ASSERT_NE(confirm, nullptr);
        tapTag(confirm, ShoppingPurchaseConfirmView::kOkButtonTag);
    }
    int purchaseCalls() {
        int n = 0;
        // rfind with position 0 can match just at the start of the string, so this is a prefix
        // test. It counts purchase requests for any product and skips other host calls such as the
        // price request.
        for (auto& call : host_->calls) n += call.rfind("execInAppPurchase", 0) == 0;
        return n;
    }
};

TEST_F(DiaStoreTest, ReportedOfferIsBoughtThroughTheStoreAndCreditedOnSuccess) {
    openStoreWithPrices();
    EXPECT_EQ(store()->getOfferCount(), 6);
    EXPECT_FALSE(tabBarTouchable());
    EXPECT_EQ(root_->getPurchaseEventChild(), store());
    EXPECT_EQ(ShoppingPurchaseConfirmView::messageFor(2, 3), "課金してダイヤ20個を\n¥1,800で購入するか？");

    buy(3);
    EXPECT_EQ(host_->calls.back(), "execInAppPurchase velune_dia_1800");
    ASSERT_NE(loading(), nullptr);
    // Offer 3 is the ¥1,800 product, worth 20 dia. The amount is held as pending and the balance
    // stays at 2 until the store reports success.
    EXPECT_EQ(store()->getPendingDia(), 20);

    // While the store works, the cover takes every touch.
    tapTag(store(), PurchaseDiaView::kCloseButtonTag);
    EXPECT_NE(store(), nullptr);

    native("InAppPurchase_PurchaseSuccess", "velune_dia_1800", 1);
    EXPECT_NE(loading(), nullptr);  // handled on the next frames, not inside the host's call
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 2);
    // Running the frames lets the queued event take effect: the cover goes, 2 + 20 = 22 is saved,
    // and message 31 with its sound reports the success.
    frames(2);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 22);
    EXPECT_EQ(messages(), std::vector<int>{31});
    EXPECT_EQ(soundCount("Sounds/se_cheer.mp3"), 1);
    // The shop's display shows the new value once "onPurchaseDiaByCash" arrived.
    auto* dia = shop_->getObjectAs<CurrentPurchaseItemView>("currentPurchaseItem");
    auto* label = dynamic_cast<engine::LabelBMFont*>(dia->getChildByTag(CurrentPurchaseItemView::kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getString().find("22"), std::string::npos);

    // A repeated success without a new purchase credits nothing.
    native("InAppPurchase_PurchaseSuccess", "velune_dia_1800", 1);
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 22);
}

// A cancelled purchase differs from a failed one in that the player sees no message. The second
// buy(1) shows that the cancel left nothing behind that blocks a new request: the host is asked
// twice and the cover is back.
TEST_F(DiaStoreTest, CancelEndsSilentlyAndTheSameOfferCanBeBoughtAgain) {
    openStoreWithPrices();
    buy(1);
    native("InAppPurchase_CancelPurchase", "velune_dia_480", 0);
    frames(2);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 2);
    buy(1);
    EXPECT_EQ(purchaseCalls(), 2);
    EXPECT_NE(loading(), nullptr);
}

// The fixture already brings in the gtest base class through DiaStoreTest, so the parameter is
// added with WithParamInterface; TestWithParam would bring in a second testing::Test. The
// parameter is the name of the host event to deliver.
class DiaStoreFailureTest : public DiaStoreTest, public testing::WithParamInterface<const char*> {};

// Failure and time-out look the same to the player: the cover goes, message 41 appears and the
// balance stays at 2. They differ in what may follow, since a success is still credited after a
// time-out but not after a failure.
TEST_P(DiaStoreFailureTest, ShowsThePurchaseFailedMessageAndCreditsNothing) {
    openStoreWithPrices();
    buy(2);
    native(GetParam(), "velune_dia_840", 0);
    frames(2);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_EQ(messages(), std::vector<int>{41});
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 2);
}

INSTANTIATE_TEST_SUITE_P(FailureAndTimeOut, DiaStoreFailureTest,
                         testing::Values("InAppPurchase_FailedPurchase", "InAppPurchase_PurchaseTimeOut"));

// A time-out ends the waiting but not the purchase, which stays pending in the ledger. A player
// who has paid therefore still gets the 20 dia when the success comes late, and sees message 31
// after the earlier 41.
TEST_F(DiaStoreTest, SuccessArrivingAfterATimeOutIsStillCredited) {
    openStoreWithPrices();
    buy(3);
    native("InAppPurchase_PurchaseTimeOut", "velune_dia_1800", 0);
    frames(2);
    EXPECT_EQ(loading(), nullptr);
    // The store finished the payment after all.
    native("InAppPurchase_PurchaseSuccess", "velune_dia_1800", 1);
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 22);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(messages(), (std::vector<int>{41, 31}));
}

TEST_F(DiaStoreTest, ClosingStopsTheStoreEventsAndAsksForFreshPrices) {
    openStoreWithPrices();
    // Emptying the record first means that the price request found below was made by closing the
    // store, not while it was opening.
    host_->calls.clear();
    tapTag(store(), PurchaseDiaView::kCloseButtonTag);
    EXPECT_EQ(store(), nullptr);
    EXPECT_EQ(root_->getPurchaseEventChild(), nullptr);
    EXPECT_TRUE(tabBarTouchable());
    EXPECT_EQ(shop_->fullScreenEvents, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host_->called("getPurchaseItemInfoListAsync"));
    EXPECT_EQ(soundCount("Sounds/se_cancel.mp3"), 1);
    // No purchase was started in this test, so the success has nothing to settle and the balance
    // stays at 2. A pending purchase would be credited even with the store closed, as the sequence
    // success_after_the_store_closed expects.
    native("InAppPurchase_PurchaseSuccess", "velune_dia_480", 1);
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 2);
    EXPECT_TRUE(messages().empty());
}

// Without a price report the store falls back on its built-in amounts, and not all of them have a
// store product. The purchase is started directly, without the confirmation. Offer 2 (10 dia) has
// to end before the host is asked and before the cover goes up, because no outcome event would
// ever come to take the cover down. The message is there at once, with no frame run.
TEST_F(DiaStoreTest, BuiltInOfferThatTheStoreDoesNotSellStartsNoPurchase) {
    setCurrencies(0, 0);
    openShop();
    shop_->onPurchaseItem();
    ASSERT_EQ(store()->getOfferCount(), 6);  // the built-in 5, 10, 24, 50, 70, 130
    engine::LogCapture log;
    store()->execActualPurchaseEvent(2);  // 10 dia: no store product gives it
    EXPECT_EQ(purchaseCalls(), 0);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_TRUE(log.contains("no store product gives 10 dia"));
    EXPECT_EQ(messages(), std::vector<int>{41});
    store()->execActualPurchaseEvent(5);  // 70 dia is sold
    EXPECT_EQ(host_->calls.back(), "execInAppPurchase velune_dia_5800");
}

// Two refusals are told apart in the log: a success without a product name while nothing is
// pending, and a success for a known product that was never started. A failure with nothing
// pending must stay silent too, so no message 41 is expected.
TEST_F(DiaStoreTest, StoreEventWithoutAPurchaseIsLoggedAndIgnored) {
    setCurrencies(0, 0);
    openShop();
    shop_->onPurchaseItem();
    engine::LogCapture log;
    native("InAppPurchase_PurchaseSuccess", "", 0);
    native("InAppPurchase_FailedPurchase", "", 0);
    native("InAppPurchase_GetInfoFailed", "", 0);  // forwarded too, ignored by the store
    native("InAppPurchase_PurchaseSuccess", "velune_dia_480", 0);
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(log.contains("PurchaseSuccess names no store product"));
    EXPECT_TRUE(log.contains("PurchaseSuccess for velune_dia_480, which has no started purchase"));
}

// One row of the store table: steps as the player and the store take them,
// and the dia in the save at the end (the save starts with 2).
//   "buy N"        tap purchase button N, then OK (offer 3 is 20 dia, "velune_dia_1800")
//   "EVENT P..."   the store reports EVENT for each product P ("velune_dia_" + P), in one frame;
//                  "EVENT" alone reports it once with no text, "EVENT forged" with a text naming no product
//   "recover P"    the store restores a purchase of P
//   "close"/"open" tap the store's close button / open the store again from the shop
//   "restart"      the process ends and starts again with the same save, on the shop
struct StoreSequence {
    // Used as the suffix of the gtest name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> steps;
    int diaInSave;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// StoreSequence. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const StoreSequence& sequence, std::ostream* out) { *out << sequence.name; }

// Turns the words of a StoreSequence into taps, host events and restarts, one step at a time. The
// cover takes touches while a purchase waits, so a row needs an outcome such as "timeout" before
// it can use "close" or a second "buy".
class DiaStoreSequenceTest : public DiaStoreTest, public testing::WithParamInterface<StoreSequence> {
protected:
    void restartGame() {
        // The running game is dropped while the save stays, which is how a purchase started before
        // the restart can still be credited after it. The shop scene is registered again before
        // openShop() so that the factory builds the recording kind. The store itself stays closed
        // until an "open" step.
        forgetGame();
        SceneFactory::registerScene(ShoppingScene::kSceneNumber, [](BaseScene* root) -> engine::RefPtr<BaseScene> {
            return shoptest::RecordingShop::createWithRoot(root);
        });
        openShop();
        native("InAppPurchase_GetInfoSuccess", kFullPriceReport);
    }
    void run(const std::string& step) {
        std::istringstream words(step);
        std::string verb, product;
        words >> verb;
        if (verb == "buy") {
            int offer = 0;
            words >> offer;
            buy(offer);
        } else if (verb == "close") {
            closeMessages();
            tapTag(store(), PurchaseDiaView::kCloseButtonTag);
        } else if (verb == "open") {
            closeMessages();
            tapNode(shop_->getObject("diaButton"));
        } else if (verb == "restart") {
            restartGame();
        } else {
            static const std::map<std::string, std::string> kEvents = {
                {"success", "InAppPurchase_PurchaseSuccess"}, {"fail", "InAppPurchase_FailedPurchase"},
                {"cancel", "InAppPurchase_CancelPurchase"},   {"timeout", "InAppPurchase_PurchaseTimeOut"},
                {"recover", "InAppPurchase_RecoverPurchase"}};
            // A mistyped verb fails here with its step and leaves the function, so the at() calls
            // below always find their key.
            ASSERT_TRUE(kEvents.count(verb)) << step;
            bool named = false;
            // All products of the step are delivered before any frame runs. That is what makes
            // "success 480 1800" two events waiting for the same frame.
            while (words >> product) {
                // "1800" becomes "velune_dia_1800", while "forged" is sent unchanged so that the
                // text matches no product.
                native(kEvents.at(verb), product == "forged" ? product : "velune_dia_" + product, 0);
                named = true;
            }
            if (!named) native(kEvents.at(verb), "", 0);  // the host sends no text
        }
        frames(2);
    }
};

// The balance is checked twice: after the steps, and again after a round of successes for products
// with nothing pending. The second check catches a purchase that was credited but not cleared from
// the ledger.
TEST_P(DiaStoreSequenceTest, CreditsEachCompletedPurchaseOnceWithTheDiaOfItsProduct) {
    const StoreSequence& sequence = GetParam();
    openStoreWithPrices();
    for (const std::string& step : sequence.steps) {
        SCOPED_TRACE(step);
        run(step);
    }
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), sequence.diaInSave);
    // Whatever was settled is settled for good: a second round of successes adds nothing.
    for (const char* product : {"velune_dia_480", "velune_dia_1800", "velune_dia_9800"})
        if (StorePurchaseLedger::pendingCount(product) == 0) native("InAppPurchase_PurchaseSuccess", product, 0);
    // Products still pending were left out of the round above because a success for them would
    // rightly be credited. After start_timeout, for example, velune_dia_1800 is pending and would
    // lift the balance from 2 to 22.
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), sequence.diaInSave);
}

// The rows fix these rules. A success, cancel or failure settles one pending purchase; a time-out
// settles none. An event naming a known product touches just that product. An event with no text
// or an unknown name falls back on the latest pending purchase: after "buy 3", "timeout 1800",
// "buy 1", a bare "success" credits 5 (2 + 5 = 7), a second one credits 20 (27), and a third finds
// nothing. The same product can be pending twice, giving 2 + 5 + 5 = 12.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DiaStoreSequenceTest,
    testing::Values(
        StoreSequence{"start_success", {"buy 3", "success 1800"}, 22},
        StoreSequence{"start_timeout", {"buy 3", "timeout 1800"}, 2},
        StoreSequence{"timeout_then_success", {"buy 3", "timeout 1800", "success 1800"}, 22},
        StoreSequence{"cancel_then_late_success", {"buy 3", "cancel 1800", "success 1800"}, 2},
        StoreSequence{"fail_then_late_success", {"buy 3", "fail 1800", "success 1800"}, 2},
        StoreSequence{"success_for_another_product", {"buy 3", "success 480"}, 2},
        StoreSequence{"another_product_then_this_one", {"buy 3", "success 480", "success 1800"}, 22},
        StoreSequence{"duplicate_success", {"buy 3", "success 1800", "success 1800"}, 22},
        StoreSequence{"unsolicited_success", {"success 9800"}, 2},
        StoreSequence{"success_naming_no_product", {"buy 3", "success forged"}, 22},
        StoreSequence{"success_with_no_text", {"buy 3", "success"}, 22},
        StoreSequence{"success_with_no_text_and_nothing_pending", {"success"}, 2},
        StoreSequence{"success_with_no_text_credits_the_latest_pending", {"buy 3", "timeout 1800", "buy 1", "success"}, 7},
        StoreSequence{"successes_with_no_text_credit_each_pending_once",
                      {"buy 3", "timeout 1800", "buy 1", "success", "success", "success"}, 27},
        StoreSequence{"success_with_no_text_after_a_restart", {"buy 3", "restart", "success"}, 22},
        StoreSequence{"success_with_no_text_after_the_store_closed",
                      {"buy 3", "timeout", "close", "success"}, 22},
        StoreSequence{"cancel_with_no_text_settles_the_latest",
                      {"buy 3", "timeout 1800", "buy 1", "cancel", "success 480", "success 1800"}, 22},
        StoreSequence{"fail_with_no_text_settles_the_latest",
                      {"buy 3", "timeout 1800", "buy 1", "fail", "success"}, 22},
        StoreSequence{"fail_naming_no_product", {"buy 3", "fail forged", "success 1800"}, 2},
        StoreSequence{"timeout_with_no_text_settles_nothing", {"buy 3", "timeout", "success 1800"}, 22},
        StoreSequence{"restart_then_success_at_the_root", {"buy 3", "restart", "success 1800"}, 22},
        StoreSequence{"restart_then_success_in_the_store", {"buy 3", "restart", "open", "success 1800"}, 22},
        StoreSequence{"success_after_the_store_closed", {"buy 3", "timeout 1800", "close", "success 1800"}, 22},
        StoreSequence{"cancel_after_the_store_closed", {"buy 3", "timeout 1800", "close", "cancel 1800",
                                                        "success 1800"}, 2},
        StoreSequence{"two_purchases_interleaved_with_a_timeout",
                      {"buy 3", "timeout 1800", "buy 1", "success 480", "success 1800"}, 27},
        StoreSequence{"two_successes_in_one_frame", {"buy 3", "timeout 1800", "buy 1", "success 480 1800"}, 27},
        StoreSequence{"cancelled_big_purchase_then_small_success",
                      {"buy 6", "cancel 9800", "buy 1", "success 480", "success 9800"}, 7},
        StoreSequence{"same_product_twice_after_a_timeout",
                      {"buy 1", "timeout 480", "buy 1", "success 480", "success 480", "success 480"}, 12},
        StoreSequence{"recovered_pending_purchase_is_not_credited_again",
                      {"buy 3", "timeout 1800", "recover 1800", "success 1800"}, 22}),
    [](const testing::TestParamInfo<StoreSequence>& info) { return std::string(info.param.name); });

// The store is never opened here, so the credits are handled without it. A recovery needs no
// started purchase: it adds 20 to the 2 dia and shows message 44.
TEST_F(DiaStoreTest, CurrencyDisplaysShowTheStoredValueAfterEveryChange) {
    setCurrencies(700, 2);
    openShop();
    // Both currency displays are read through the same label tag. If the cast finds no label, the
    // placeholder text makes the comparison fail readably instead of dereferencing null.
    auto labelOf = [this](const char* name) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(shop_->getObject(name)->getChildByTag(CurrentPurchaseItemView::kLabelTag));
        return label ? label->getString() : std::string("<no label>");
    };
    native("InAppPurchase_RecoverPurchase", "velune_dia_1800", 0);
    frames(2);
    EXPECT_EQ(messages(), std::vector<int>{44});
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 22);
    EXPECT_EQ(labelOf("currentPurchaseItem"), "22");

    // A success the root scene credits while no store is open.
    StorePurchaseLedger::noteStarted("velune_dia_480");
    // The purchase was entered in the ledger by hand above; without that entry the success would
    // be ignored. With it the balance becomes 22 + 5 = 27.
    native("InAppPurchase_PurchaseSuccess", "velune_dia_480", 0);
    frames(2);
    EXPECT_EQ(labelOf("currentPurchaseItem"), "27");

    // 700 + 300 = 1000 must show after one frame although nobody told the display, so the display
    // has to follow the saved value itself.
    PelkaGlobalData::addCurrentMoney(300);  // any writer, not through the display
    frames(1);
    EXPECT_EQ(labelOf("currentMoney"), "1000");
}

// Two purchases are pending at once, which the time-out of the first makes possible by taking its
// cover down. The second cover belongs to velune_dia_480, so the late success for velune_dia_1800
// adds its 20 dia but must not uncover the store.
TEST_F(DiaStoreTest, SuccessForAnotherProductLeavesTheCoverUpUntilItsOwnOutcome) {
    openStoreWithPrices();
    buy(3);
    native("InAppPurchase_PurchaseTimeOut", "velune_dia_1800", 0);
    frames(2);
    buy(1);
    native("InAppPurchase_PurchaseSuccess", "velune_dia_1800", 0);  // the earlier purchase completes
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 22);
    EXPECT_NE(loading(), nullptr);  // 5 dia are still being bought
    EXPECT_EQ(StorePurchaseLedger::pendingCount("velune_dia_480"), 1);
    // This outcome names the product the cover waits for, so it removes both the cover and the
    // pending entry, and the balance keeps the 22.
    native("InAppPurchase_CancelPurchase", "velune_dia_480", 0);
    frames(2);
    EXPECT_EQ(loading(), nullptr);
    EXPECT_EQ(StorePurchaseLedger::pendingCount("velune_dia_480"), 0);
}

}  // namespace
