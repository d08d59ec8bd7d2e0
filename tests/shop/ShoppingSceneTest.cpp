// The shop scene itself: what it builds from the stored state, the special
// item, and what it does with damaged values and strange events.
#include <gtest/gtest.h>

#include "core/TextNumber.h"
#include "engine/base/Log.h"
#include "ui/MaterialTypeIcon.h"
#include "field/SNSShareButtonView.h"
#include "field/UsePuchaseItemConfirmView.h"
#include "shop/ShoppingPurchaseView.h"
#include "ShopFixture.h"

using engine::Value;

namespace {

// Drives the shop scene through its fixture, from stored state to stored result. Each test first
// puts currencies, levels or flags into the settings, because the scene takes them up when it is
// opened, then sends it a tap, a direct handler call or an event. The outcome is read back from
// the settings, the shown messages, the open dialog and the locks on the tab bar and menus. A
// change of stored state that decides what is built needs a scene change before it shows.
class ShoppingSceneTest : public shoptest::ShopFixture {};

TEST_F(ShoppingSceneTest, BuildsEveryNamedObjectAndTheSpecialButtonUntilItIsBought) {
    openShop();
    for (const char* name : {"button1", "button2", "button3", "button4", "bookButton", "specialButton", "diaButton",
                             "heartButton", "mateiralButton", "materialIcon1", "materialIcon4", "shareButton",
                             "currentMoney", "currentPurchaseItem", "secondView"})
        EXPECT_NE(shop_->getObject(name), nullptr) << name;
    EXPECT_EQ(shop_->getObject("button3")->getTag(), 3);
    EXPECT_EQ(shop_->getObjectAs<MaterialTypeIcon>("materialIcon2")->getIconType(), 6);
    EXPECT_EQ(shop_->getObjectAs<SNSShareButtonView>("shareButton")->getCharaId(), 1);

    // Flag 101 is what keeps the special button from being built. The open scene already has the
    // button, so the test leaves for scene 0 and comes back to have the shop built again.
    setInt(key(SettingsKeys::kFoundProductList, 101), 1);
    root_->changeScene(0);
    root_->changeScene(ShoppingScene::kSceneNumber);
    frames(1);
    // The scene change replaced the shop, so the pointer must be fetched again before any further
    // use.
    shop_ = dynamic_cast<shoptest::RecordingShop*>(root_->getCurrentScene());
    ASSERT_NE(shop_, nullptr);
    EXPECT_EQ(shop_->getObject("specialButton"), nullptr);
    // With the button gone, locking the buttons skips it.
    shop_->lockInputButtons(false);
    EXPECT_FALSE(shop_->getObjectAs<engine::Menu>("button1")->isEnabled());
}

TEST_F(ShoppingSceneTest, FirstVisitShowsTheShopTutorialALaterOneTheScoreTutorial) {
    for (const char* k : {"SAVED_KEY_TUTORIAL11", "SAVED_KEY_TUTORIAL12", "SAVED_KEY_TUTORIAL27"})
        engine::Platform::settings().remove(k);
    openShop();
    EXPECT_NE(PelkaGlobalData::getTutorialState(12), 0);
    EXPECT_EQ(PelkaGlobalData::getTutorialState(27), 0);
    // State 11 is set between the two visits; 27 was still 0 after the first and is non-zero after
    // the second.
    PelkaGlobalData::setTutorialState(11);
    root_->changeScene(0);
    root_->changeScene(ShoppingScene::kSceneNumber);
    EXPECT_NE(PelkaGlobalData::getTutorialState(27), 0);
}

TEST_F(ShoppingSceneTest, SpecialItemMaxesEveryLevelAndOwnsEveryScoreAtOneSecond) {
    // The special item costs 80 hearts here: 100 before, 20 after.
    setCurrencies(0, 100);
    PelkaGlobalData::setArchive(2, 4);
    setText("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES1", "5");
    openShop();
    // A real touch at the button's drawn place, so this also proves that a finger can reach it.
    tapNode(shop_->getObject("specialButton"));
    auto* confirm = openView<UsePuchaseItemConfirmView>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getConfirmType(), 3);
    EXPECT_FALSE(tabBarTouchable());
    confirm->onUsePurchaseItem();

    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(PelkaGlobalData::checkArchive(t), 10) << t;
        // The dates are indexed from 0 and the levels from 1, hence t - 1. The settings and the
        // copy in memory must agree.
        EXPECT_EQ(textOf(key(SettingsKeys::kLastHuntTargetBornDates, t - 1)), std::to_string(kNow - 90)) << t;
        EXPECT_EQ(PelkaGlobalData::sharedManager()->lastHuntTargetBornDates[size_t(t - 1)], kNow - 90);
    }
    for (const Value& row : *PelkaGlobalData::getProductInfoArray().asArray()) {
        int id = TextNumber::toInt(row.at(0).asString());
        EXPECT_EQ(textOf(key(SettingsKeys::kPurchasedRecipeHintList, id)), std::to_string(kNow + 1)) << id;
        EXPECT_EQ(textOf(key(SettingsKeys::kFoundRecipeHintList, id)), std::to_string(kNow + 1)) << id;
    }
    EXPECT_EQ(intOf(key(SettingsKeys::kFoundProductList, 100)), 1);
    EXPECT_EQ(intOf(key(SettingsKeys::kFoundProductList, 101)), 1);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 20);
    EXPECT_EQ(messages(), std::vector<int>{40});
    EXPECT_TRUE(tabBarTouchable());
    EXPECT_TRUE(shop_->getObjectAs<engine::Menu>("bookButton")->isEnabled());

    // Gives the fade time to finish; the opacity below must have reached 0.
    frames(20);
    engine::Node* special = shop_->getObject("specialButton");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->getOpacity(), 0);
    // Calls the handler directly, past the touch handling, so the handler itself has to refuse.
    shop_->onSpecial();  // faded out, still registered: a tap does nothing
    EXPECT_EQ(openView<UsePuchaseItemConfirmView>(), nullptr);
}

TEST_F(ShoppingSceneTest, CancellingTheSpecialItemUnlocksEverything) {
    setCurrencies(0, 100);
    openShop();
    shop_->onSpecial();
    EXPECT_FALSE(shop_->getObjectAs<engine::Menu>("heartButton")->isEnabled());
    openView<UsePuchaseItemConfirmView>()->onCancel();
    EXPECT_TRUE(tabBarTouchable());
    EXPECT_TRUE(shop_->getObjectAs<engine::Menu>("heartButton")->isEnabled());
    // Cancelling takes no hearts and leaves flag 101 unset, so the item stays on offer.
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 100);
    EXPECT_EQ(intOf(key(SettingsKeys::kFoundProductList, 101)), 0);
}

TEST_F(ShoppingSceneTest, DamagedSaveAndStrangeEventsChangeNothing) {
    engine::Platform::settings().setString(SettingsKeys::kCharaState, "garbage");
    engine::Platform::settings().setString("SAVED_KEY_ARCHIVE1", "x");
    // Puts level 3 at its maximum of 10, so the second event below has nothing left to raise.
    setInt("SAVED_KEY_ARCHIVE3", 10);
    setCurrencies(1000, 5);
    openShop();
    // Starts after the shop is open, so that only lines logged from the events onwards are
    // counted.
    engine::LogCapture log;
    shop_->eventFromView("onPurchased", Value::array({Value(9), Value(50)}));
    shop_->eventFromView("onPurchased", Value::array({Value(3), Value(50)}));  // already at the maximum
    shop_->eventFromView("onPurchased", Value("not an array"));
    shop_->eventFromView("onPurchaseHeartByDia", Value::array({Value(0), Value(1)}));
    shop_->eventFromView("onPurchaseHeartByDia", Value::array({Value(6), Value(1)}));
    shop_->eventFromView("onPurchaseMaterial", Value::array({Value(5), Value(0)}));
    shop_->eventFromView("onPurchasedMagicBook", Value(999));
    shop_->eventFromView("onSomethingElse", Value(1));
    // Lets two frames pass, so that an effect delayed to the next frame would show in the checks.
    frames(2);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 1000);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 5);
    EXPECT_EQ(PelkaGlobalData::checkArchive(3), 10);
    EXPECT_TRUE(messages().empty());
    // Eight events were sent, and at least six lines must have been logged.
    EXPECT_GE(log.lines().size(), 6u);

    // The damaged level reads as 0 and can be bought.
    shop_->onPurchaseSelected(1);
    EXPECT_EQ(openView<ShoppingPurchaseView>()->getPrice(), 50);
}

}  // namespace
