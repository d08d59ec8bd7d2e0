// The shop's three in-game purchases, driven through the dialogs as a
// finger would: material levels, materials, hearts for dia; the price
// checks and the not-enough messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "shop/ShoppingPurchaseView.h"
#include "ShopFixture.h"

using engine::Value;

namespace {

// Sets balances, stocks and levels through the fixture, opens dialogs on the running shop, buys or
// backs out, then compares the saved values, message rows, sounds and full-screen events.
// Currencies are set before openShop(), which fills shop_ and root_; the lookups below search
// under shop_ and so depend on it. A level purchase goes straight from the dialog to the shop,
// while material and heart purchases put a confirmation inside their dialog first. Some steps tap
// the drawn buttons and others call the handlers directly, which also works while a message covers
// the screen.
class PurchaseDialogsTest : public shoptest::ShopFixture {
protected:
    // Searches the shop's children afresh on each call, so a null result is how the tests see that
    // the dialog has closed. Don't keep the pointer across a purchase or a close.
    ShoppingPurchaseView* levelDialog() { return openView<ShoppingPurchaseView>(); }
    // The confirmation is a child of the dialog that asked, not of the shop, so openView() would
    // not find it.
    ShoppingPurchaseConfirmView* confirmationIn(engine::Node* dialog) {
        return childOf<ShoppingPurchaseConfirmView>(dialog);
    }
    // The level dialog must be open here. An empty string means that it carries no price label.
    std::string priceText() {
        auto* label = dynamic_cast<engine::LabelTTF*>(levelDialog()->getChildByTag(ShoppingPurchaseView::kPriceTag));
        return label ? label->getString() : "";
    }
};

// 120 hearts less the price of 50 leaves 70. Buying level 1 of material 2 writes hunt target slot
// 1: the slot number is the material number minus one.
TEST_F(PurchaseDialogsTest, FirstLevelOfAMaterialIsBoughtByTapsAndStartsItsHuntTargets) {
    setCurrencies(120, 0);
    openShop();
    tapNode(shop_->getObject("button2"));
    ASSERT_NE(levelDialog(), nullptr);
    EXPECT_FALSE(tabBarTouchable());
    EXPECT_EQ(shop_->fullScreenEvents, std::vector<bool>{true});
    EXPECT_EQ(levelDialog()->getPrice(), 50);
    EXPECT_EQ(priceText(), "50必要");

    // The dialog claims every touch: the material buttons below do nothing.
    tapNode(shop_->getObject("button3"));
    EXPECT_EQ(levelDialog()->getMaterialType(), 2);

    tapTag(levelDialog(), ShoppingPurchaseView::kOkButtonTag);
    EXPECT_EQ(levelDialog(), nullptr);
    EXPECT_EQ(intOf("SAVED_KEY_ARCHIVE2"), 1);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 70);
    // The clock is frozen at kNow, so the expected date is exact: 1700000000 - 90 = 1699999910. It
    // is checked both as saved text and in the shared in-memory copy, which have to agree.
    EXPECT_EQ(textOf("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES1"), std::to_string(kNow - 90));
    EXPECT_EQ(PelkaGlobalData::sharedManager()->lastHuntTargetBornDates[1], kNow - 90);
    EXPECT_EQ(soundCount("Sounds/se_cheer.mp3"), 1);
    EXPECT_TRUE(tabBarTouchable());
    // The message is looked for only after further frames have run, not straight after the tap.
    frames(2);
    EXPECT_EQ(messages(), std::vector<int>{19});
    // Closed after a purchase: no "web views back" event; the message covers them.
    EXPECT_EQ(std::count(shop_->fullScreenEvents.begin(), shop_->fullScreenEvents.end(), false), 0);
    EXPECT_TRUE(director().touchDispatcher().isEnabled());
}

// Going from level 6 to 7 costs 600, so 5000 hearts become 4400. The text "123" is a marker in
// material 4's slot, number 3: a purchase that restarted the hunt target would overwrite it.
TEST_F(PurchaseDialogsTest, HigherLevelsLeaveTheBornDateAlone) {
    setCurrencies(5000, 0);
    PelkaGlobalData::setArchive(4, 6);
    setText("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES3", "123");
    openShop();
    shop_->onPurchaseSelected(4);
    EXPECT_EQ(levelDialog()->getPrice(), 600);
    levelDialog()->onPurchaseSomething();
    EXPECT_EQ(intOf("SAVED_KEY_ARCHIVE4"), 7);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 4400);
    EXPECT_EQ(textOf("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES3"), "123");
}

TEST_F(PurchaseDialogsTest, LevelUpDialogOffersOkOnlyWhenTheHeartsReach) {
    struct Case {
        int level, hearts;
        bool max, ok;
        const char* price;
    };
    // The cases sit on both sides of each price: 50 hearts buy level 1 and 49 don't, 1500 buy
    // level 10 and 1499 don't. At level 10 no balance helps, and the missing price label reads as
    // an empty string.
    for (const Case& c : {Case{0, 50, false, true, "50必要"}, Case{0, 49, false, false, "50必要(足りない)"},
                          Case{9, 1500, false, true, "1500必要"}, Case{9, 1499, false, false, "1500必要(足りない)"},
                          Case{10, 99999, true, false, ""}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " hearts " << c.hearts);
        setCurrencies(c.hearts, 0);
        PelkaGlobalData::setArchive(1, c.level);
        // Built without a parent and without openShop(), so shop_ is still null here and
        // levelDialog() can't be used; the checks go through the local pointer.
        auto dialog = ShoppingPurchaseView::createWithParamParent([] {
            Value r = Value::dictionary();
            r.set("objId", 1);
            return r;
        }(), nullptr);
        EXPECT_EQ(dialog->isAtMaxLevel(), c.max);
        EXPECT_EQ(dialog->getChildByTag(ShoppingPurchaseView::kOkButtonTag) != nullptr, c.ok);
        EXPECT_NE(dialog->getChildByTag(ShoppingPurchaseView::kCloseButtonTag), nullptr);
        auto* price = dynamic_cast<engine::LabelTTF*>(dialog->getChildByTag(ShoppingPurchaseView::kPriceTag));
        EXPECT_EQ(price ? price->getString() : "", c.price);
        if (c.max) {
            auto* question = dynamic_cast<engine::LabelTTF*>(dialog->getChildByTag(ShoppingPurchaseView::kQuestionTag));
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->getString(), "マイクは\n既に最大レベルだ。");
        }
        // This dialog was never attached to a shop that could close it, so its touch registration
        // is dropped by hand before the next case builds another.
        dialog->unregisterTouch();
    }
}

// The dialog opens 20 hearts short: 30 + 20 = 50 reaches the price exactly, and the purchase then
// leaves 0.
TEST_F(PurchaseDialogsTest, TheLevelDialogFollowsHeartsThatChangeWhileItIsOpen) {
    setCurrencies(30, 0);
    openShop();
    tapNode(shop_->getObject("button2"));
    ASSERT_NE(levelDialog(), nullptr);
    EXPECT_EQ(priceText(), "50必要(足りない)");
    EXPECT_EQ(levelDialog()->getChildByTag(ShoppingPurchaseView::kOkButtonTag), nullptr);

    PelkaGlobalData::addCurrentMoney(20);  // not through the dialog
    // The dialog picks up the new balance while a frame runs. Without this step the price text
    // would still be the old one and there would be no OK button to tap.
    frames(1);
    EXPECT_EQ(priceText(), "50必要");
    tapTag(levelDialog(), ShoppingPurchaseView::kOkButtonTag);
    EXPECT_EQ(intOf("SAVED_KEY_ARCHIVE2"), 1);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 0);
}

TEST_F(PurchaseDialogsTest, ClosingTheLevelDialogWithoutBuyingShowsTheWebViewsAgain) {
    setCurrencies(10, 0);
    openShop();
    shop_->onPurchaseSelected(1);
    tapTag(levelDialog(), ShoppingPurchaseView::kCloseButtonTag);
    EXPECT_EQ(levelDialog(), nullptr);
    // Opening gives true and closing unbought gives false. The false is what separates this path
    // from a purchase, which sends none.
    EXPECT_EQ(shop_->fullScreenEvents, (std::vector<bool>{true, false}));
    EXPECT_EQ(soundCount("Sounds/se_cancel.mp3"), 1);
    EXPECT_EQ(intOf("SAVED_KEY_ARCHIVE1"), 0);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 10);
    EXPECT_TRUE(tabBarTouchable());
}

TEST_F(PurchaseDialogsTest, MaterialsForHeartsNeedFifteenThousand) {
    setCurrencies(15000, 0);
    PelkaGlobalData::setMaterialStock(3, 5);
    openShop();
    tapNode(shop_->getObject("mateiralButton"));
    auto* dialog = openView<PurchaseMaterialView>();
    ASSERT_NE(dialog, nullptr);

    // Button tags are a base plus the material number, so + 3 is the heart button of material 3.
    // The stock labels are numbered the same way.
    tapTag(dialog, PurchaseMaterialView::kHeartButtonTag + 3);
    auto* confirm = confirmationIn(dialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getPurchaseType(), 3);
    EXPECT_EQ(ShoppingPurchaseConfirmView::messageFor(3, 3), "ドラム30個を\nハート15000個で購入するか？");
    tapTag(confirm, ShoppingPurchaseConfirmView::kOkButtonTag);
    EXPECT_EQ(confirmationIn(dialog), nullptr);
    // One purchase adds 30 pieces: 5 + 30 = 35.
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(3), 35);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 0);
    EXPECT_EQ(messages(), std::vector<int>{42});
    auto* stock = dynamic_cast<engine::LabelBMFont*>(dialog->getChildByTag(PurchaseMaterialView::kStockLabelTag + 3));
    EXPECT_EQ(stock->getString(), "(現在35個)");
    EXPECT_EQ(openView<PurchaseMaterialView>(), dialog);  // stays open

    // Now at 0 hearts: refused at the button, nothing asked.
    setInt(SettingsKeys::kCurrentMoney, 14999);
    // 14999 hearts are one short of the price. The handler is called directly with the button as
    // its sender, because message 42 is still on screen; that is also why both rows are listed
    // below.
    dialog->onPurchaseByHeart(dialog->getChildByTag(PurchaseMaterialView::kHeartButtonTag + 1));
    EXPECT_EQ(confirmationIn(dialog), nullptr);
    EXPECT_EQ(messages(), (std::vector<int>{42, 23}));
    EXPECT_EQ(soundCount("Sounds/se_cancel.mp3"), 1);
}

TEST_F(PurchaseDialogsTest, MaterialAtItsCapIsRefusedBeforeAnythingIsChargedForHeartsAndDia) {
    // Both balances are ample, so a refusal can only come from the full stock and not from the
    // price check.
    setCurrencies(30000, 5);
    PelkaGlobalData::setMaterialStock(2, PelkaGlobalData::kMaterialStockMax);
    openShop();
    tapNode(shop_->getObject("mateiralButton"));
    auto* dialog = openView<PurchaseMaterialView>();
    ASSERT_NE(dialog, nullptr);
    for (int button : {PurchaseMaterialView::kHeartButtonTag + 2, PurchaseMaterialView::kDiaButtonTag + 2}) {
        SCOPED_TRACE(button);
        // Clears the message left by the previous round, which would otherwise cover the button
        // and add a second row to messages().
        closeMessages();
        tapTag(dialog, button);
        EXPECT_EQ(confirmationIn(dialog), nullptr);
        EXPECT_EQ(messages(), std::vector<int>{PurchaseMaterialView::kStockFullMessage});
    }
    // The shop applies no purchase that would add nothing, whoever asks.
    shop_->eventFromView("onPurchaseMaterial", Value::array({Value(2), Value(1)}));
    // Both values of the second element are sent straight to the shop, past the dialog's own
    // check, so the shop has to refuse by itself. Hearts, dia, stock and the purchase sound all
    // have to stay untouched.
    shop_->eventFromView("onPurchaseMaterial", Value::array({Value(2), Value(0)}));
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 30000);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 5);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(2), PelkaGlobalData::kMaterialStockMax);
    EXPECT_EQ(soundCount("Sounds/se_cheer.mp3"), 0);
}

TEST_F(PurchaseDialogsTest, MaterialsForDiaAndTheEmptyStockColour) {
    setCurrencies(0, 1);
    openShop();
    shop_->onPurchaseMaterial();
    auto* dialog = openView<PurchaseMaterialView>();
    // The same label is read again after the purchase, so the dialog has to recolour it in place:
    // reddish at 0 pieces, bluish once there is stock.
    auto* stock = dynamic_cast<engine::LabelBMFont*>(dialog->getChildByTag(PurchaseMaterialView::kStockLabelTag + 4));
    EXPECT_EQ(stock->getString(), "(現在0個)");
    EXPECT_EQ(stock->getColor(), (engine::Color3B{255, 200, 200}));

    dialog->onPurchaseByDia(dialog->getChildByTag(PurchaseMaterialView::kDiaButtonTag + 4));
    confirmationIn(dialog)->onPurchaseSomething();
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(4), 30);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 0);
    EXPECT_EQ(stock->getColor(), (engine::Color3B{200, 200, 255}));

    // The only dia was spent on the first purchase, so this one is refused with message 30 before
    // a confirmation appears.
    dialog->onPurchaseByDia(dialog->getChildByTag(PurchaseMaterialView::kDiaButtonTag + 4));
    EXPECT_EQ(confirmationIn(dialog), nullptr);
    EXPECT_EQ(messages(), (std::vector<int>{42, 30}));

    dialog->onClosePurchaseMaterialView();  // the messages cover the close button
    EXPECT_EQ(openView<PurchaseMaterialView>(), nullptr);
    EXPECT_TRUE(tabBarTouchable());
    EXPECT_FALSE(shop_->fullScreenEvents.back());
}

// Offer 2 adds 50000 to both heart counters and takes 3 dia: 100 becomes 50100, the total 1000
// becomes 51000, and 4 dia become 1.
TEST_F(PurchaseDialogsTest, HeartsForDiaRaiseTheTotalAndKeepTheDialogOpen) {
    setCurrencies(100, 4);
    setInt(SettingsKeys::kTotalMoney, 1000);
    openShop();
    tapNode(shop_->getObject("heartButton"));
    auto* dialog = openView<PurchaseHeartView>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getOfferCount(), 5);

    // The offer buttons are tagged with the plain offer number, with no base added.
    tapTag(dialog, 2);  // 50000 hearts for 3 dia
    auto* confirm = confirmationIn(dialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(ShoppingPurchaseConfirmView::messageFor(1, 2), "ハート50000個を、\nダイヤ3個で購入するか？");
    tapTag(confirm, ShoppingPurchaseConfirmView::kOkButtonTag);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 50100);
    EXPECT_EQ(intOf(SettingsKeys::kTotalMoney), 51000);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 1);
    EXPECT_EQ(messages(), std::vector<int>{29});
    EXPECT_EQ(openView<PurchaseHeartView>(), dialog);

    // 1 dia left: offer 2 is refused, offer 1 is asked.
    dialog->onPurchase(dialog->getChildByTag(2));
    EXPECT_EQ(confirmationIn(dialog), nullptr);
    EXPECT_EQ(messages(), (std::vector<int>{29, 30}));
    dialog->onPurchase(dialog->getChildByTag(1));
    ASSERT_NE(confirmationIn(dialog), nullptr);
    // No on the confirmation buys nothing; spending hearts never lowers the total.
    confirmationIn(dialog)->onCloseShoppingPurchaseConfirmView();
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 1);
    shop_->eventFromView("onPurchased", Value::array({Value(1), Value(50)}));
    EXPECT_EQ(intOf(SettingsKeys::kTotalMoney), 51000);
}

// messageFor() needs no open shop. Type 7 is unknown, and 9 lies beyond the five heart offers of
// type 1; both give an empty text. The last line is the counter-check that a known pair still
// gives one.
TEST_F(PurchaseDialogsTest, ConfirmationOfAnUnknownTypeAsksNothing) {
    EXPECT_EQ(ShoppingPurchaseConfirmView::messageFor(7, 1), "");
    EXPECT_EQ(ShoppingPurchaseConfirmView::messageFor(1, 9), "");
    EXPECT_EQ(ShoppingPurchaseConfirmView::messageFor(2, 3), "課金してダイヤ24個を\n2000円で購入するか？");
}

}  // namespace
