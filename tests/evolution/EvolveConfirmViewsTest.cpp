// The two dialogs of the card draw: how to pay for a gacha (rows by price
// and by what the player has, the dia store over it) and whether to keep
// the chosen card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "evolution/EvolveCharaConfirmView.h"
#include "evolution/EvolveGachaConfirmView.h"
#include "bridge/NativeCallBacker.h"
#include "shop/PurchaseDiaView.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "ui/DialogTutorialView.h"
#include "EvolutionFixture.h"
#include "support/RecordingListener.h"

using engine::RefPtr;
using engine::Value;

namespace {

using testsupport::RecordingListener;

// Opens each dialog with listener_ as the receiver of its reports, so a test taps a button and
// then compares listener_.events, where every report is one line of text, the event name followed
// by its values. The helpers store the player's state, add the dialog to a running scene and step
// one frame before handing it back. Tests that need the real root scene call openRoot() and pass
// their own parent instead of using stage().
class EvolveConfirmViewsTest : public evolutiontest::EvolutionFixture {
protected:
    // The scene is started on first use and then shared, so several dialogs opened in one test
    // land in the same scene. With a parent given to openGacha this is never called, and the root
    // scene keeps running.
    engine::Node* stage() {
        if (!stage_) stage_ = runScene();
        return stage_;
    }
    // Both balances are stored before the dialog is created, so it opens on them. They overwrite
    // whatever storeLaterRun() left, which is why callers repeat the same amounts.
    EvolveGachaConfirmView* openGacha(int gachaLv, int money, int dia, engine::Node* parent = nullptr) {
        storeInt("SAVED_KEY_CURRENT_MONEY", money);
        storeInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", dia);
        Value record = Value::dictionary();
        record.set("gachaLv", gachaLv);
        RefPtr<EvolveGachaConfirmView> view = EvolveGachaConfirmView::createWithParamParent(record, &listener_);
        (parent ? parent : stage())->addChild(view);
        frames(1);
        // The local reference ends here and the tree keeps the node alive. The raw pointer is good
        // only until the dialog leaves its parent, so a test that looks at it after closing must
        // hold a RefPtr.
        return view.get();
    }
    EvolveCharaConfirmView* openChara(int id, int rareLv) {
        Value record = Value::dictionary();
        record.set("charaId", id);
        record.set("rareLv", rareLv);
        record.set("pickedIndexNumber", 2);
        RefPtr<EvolveCharaConfirmView> view = EvolveCharaConfirmView::createWithParamParent(record, &listener_);
        stage()->addChild(view);
        frames(1);
        return view.get();
    }
    // Adds 1 for each exact path match over all effects recorded so far. Clearing listener_.events
    // does not reset this count.
    int effectsOf(const std::string& path) const {
        int n = 0;
        for (auto& e : audio_->effects) n += e.path == path;
        return n;
    }
    RecordingListener listener_;
    engine::Node* stage_ = nullptr;
};

TEST_F(EvolveConfirmViewsTest, PayRowsFollowThePricesAndWhatThePlayerHas) {
    struct Case {
        int gachaLv, money, dia;
        bool moneyRow, moneyUsable, diaUsable;
    };
    // Each price is tried exactly met and one short: gacha 1 costs 15000 money or 1 dia, gacha 2
    // costs 100000 or 5, and gacha 3 costs 20 dia with no money row however much money there is.
    const Case cases[] = {
        {1, 15000, 0, true, true, false},     {1, 14999, 1, true, false, true},
        {2, 100000, 5, true, true, true},     {2, 99999, 4, true, false, false},
        {3, 9999999, 19, false, false, false}, {3, 0, 20, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gacha " + std::to_string(c.gachaLv) + " money " + std::to_string(c.money) + " dia " +
                     std::to_string(c.dia));
        EvolveGachaConfirmView* view = openGacha(c.gachaLv, c.money, c.dia);
        engine::Menu* moneyButton = view->getPayButton(EvolveGachaConfirmView::kPayByMoney);
        // A missing row is a null button. This must stop the test on a mismatch, since the block
        // below dereferences the pointer whenever a row is expected.
        ASSERT_EQ(moneyButton != nullptr, c.moneyRow);
        if (c.moneyRow) {
            EXPECT_EQ(moneyButton->isEnabled(), c.moneyUsable);
            EXPECT_EQ(view->getNotEnoughPicture(1)->isVisible(), !c.moneyUsable);
            EXPECT_EQ(moneyButton->getChildren().front()->getTag(), EvolveGachaConfirmView::kPayByMoney);
        }
        engine::Menu* diaButton = view->getPayButton(EvolveGachaConfirmView::kPayByDia);
        ASSERT_NE(diaButton, nullptr);
        EXPECT_EQ(diaButton->isEnabled(), c.diaUsable);
        EXPECT_EQ(view->getNotEnoughPicture(2)->isVisible(), !c.diaUsable);
        EXPECT_EQ(view->getDiaStoreButton()->isVisible(), !c.diaUsable);
        // Cancel sits in the middle beside the store button, or alone to the right.
        const float s = ViewHelper::layoutScale();
        engine::Menu* cancel = view->getCancelButton();
        // The menu's position is its left edge here, so half the width is added to compare
        // centres: 220 or 160 layout units times the scale.
        float centreX = cancel->getPosition().x + cancel->getContentSize().width / 2;
        EXPECT_FLOAT_EQ(centreX, s * (c.diaUsable ? 220 : 160));
        view->removeFromParent();
    }
}

TEST_F(EvolveConfirmViewsTest, TheSpecialGachaHasOnlyTheDiaRowOneRowHigher) {
    EvolveGachaConfirmView* special = openGacha(3, 0, 50);
    float specialY = special->getPayButton(2)->getPosition().y;
    // The height is read before this, because removal may free the dialog.
    special->removeFromParent();
    EvolveGachaConfirmView* normal = openGacha(1, 0, 50);
    float normalY = normal->getPayButton(2)->getPosition().y;
    // The rows stand at 65 and 28 units, so the difference is 37 units times the layout scale.
    EXPECT_FLOAT_EQ(specialY - normalY, ViewHelper::layoutScale() * (65 - 28));
}

TEST_F(EvolveConfirmViewsTest, PayingReportsTheGachaThenClosesAndCancelClosesWithNothing) {
    RefPtr<EvolveGachaConfirmView> view = openGacha(2, 0, 5);  // exactly the price; held: the dialog removes itself
    tapNode(view->getPayButton(EvolveGachaConfirmView::kPayByMoney));  // disabled: nothing
    EXPECT_TRUE(listener_.events.empty());
    tapNode(view->getPayButton(EvolveGachaConfirmView::kPayByDia));
    // The values are gacha level, way of paying and price. The payment is reported before the
    // close, and the close carries 1 only after a payment; cancelling sends it bare.
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onExecGacha 2 2 5", "onCloseEvolveGachaConfirmView 1"}));
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 5) << "the scene pays, not the dialog";

    listener_.events.clear();
    view = openGacha(1, 20000, 0);
    EXPECT_TRUE(director().touchDispatcher().isRegistered(view));
    tapNode(view->getCancelButton());
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onCloseEvolveGachaConfirmView"}));
    // The count covers the whole test, so it also shows that paying played no cancel sound.
    EXPECT_EQ(effectsOf("Sounds/se_cancel.mp3"), 1);
    EXPECT_FALSE(director().touchDispatcher().isRegistered(view));
}

TEST_F(EvolveConfirmViewsTest, TheDiaStoreOpensOverTheDialogAndABuyEnablesTheDiaRow) {
    storeLaterRun(5, 0, 3);
    openRoot();
    EvolveGachaConfirmView* view = openGacha(3, 0, 3, scene());
    tapNode(view->getDiaStoreButton());
    auto* store = dynamic_cast<PurchaseDiaView*>(view->getChildByTag(EvolveGachaConfirmView::kDiaStoreTag));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(root_->getPurchaseEventChild(), store);

    // The balance goes up before the event arrives, 3 + 20 = 23 against a price of 20, so the
    // dialog finds enough dia when it looks again.
    PelkaGlobalData::addPurchaseItemValue(20);
    // The events are handed to the dialog directly in place of a real purchase. It refreshes its
    // rows and passes both on to its own listener.
    view->eventFromView("onPurchaseDiaByCash", Value(20));
    view->eventFromView("onDialogMsg", Value(31));
    EXPECT_TRUE(view->getPayButton(2)->isEnabled());
    EXPECT_FALSE(view->getDiaStoreButton()->isVisible());
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onPurchaseDiaByCash 20", "onDialogMsg 31"}));

    // Closing must also clear the root scene's pointer to the store, or it would go on naming a
    // store that has closed.
    view->eventFromView("onClosePurchaseDiaView", Value());
    EXPECT_EQ(root_->getPurchaseEventChild(), nullptr);
}

TEST_F(EvolveConfirmViewsTest, DiaThatTheRootSceneCreditsAfterTheStoreClosedEnableTheDiaRow) {
    storeLaterRun(5, 0, 19);
    openRoot();
    // Delivers a native callback to the root scene by its address, then steps two frames so that
    // its effects are in place before the next check.
    auto native = [this](const char* name, const char* text) {
        NativeCallBacker::deliver(NativeCallBacker::addressOf(root_), name, text, 0);
        frames(2);
    };
    // Taps the message's first button if one is up; with no message it merely lets 60 frames pass.
    auto closeMessage = [this] {
        frames(30);
        if (DialogTutorialView* message = tutorialDialog()) tapNode(message->getChildByTag(DialogTutorialView::kFirstButtonTag));
        frames(30);
    };
    native("InAppPurchase_GetInfoSuccess",
           "velune_dia_480#a#¥480@velune_dia_840#a#¥840@velune_dia_1800#a#¥1,800");
    // 19 dia is one short of the price of 20, so the row can only become usable through the later
    // credit.
    EvolveGachaConfirmView* view = openGacha(3, 0, 19, scene());
    EXPECT_FALSE(view->getPayButton(EvolveGachaConfirmView::kPayByDia)->isEnabled());

    // 5 dia bought in the store over the dialog; the store gives up waiting.
    tapNode(view->getDiaStoreButton());
    frames(1);
    auto* store = dynamic_cast<PurchaseDiaView*>(view->getChildByTag(EvolveGachaConfirmView::kDiaStoreTag));
    ASSERT_NE(store, nullptr);
    tapNode(store->getChildByTag(1));
    frames(1);
    auto* question = findChild<ShoppingPurchaseConfirmView>(store);
    ASSERT_NE(question, nullptr);
    tapNode(question->getChildByTag(ShoppingPurchaseConfirmView::kOkButtonTag));
    frames(1);
    native("InAppPurchase_PurchaseTimeOut", "velune_dia_480");
    closeMessage();
    tapNode(store->getChildByTag(PurchaseDiaView::kCloseButtonTag));
    frames(30);
    // The store has to be gone before the success arrives, so that the credit cannot come through
    // it.
    ASSERT_EQ(view->getChildByTag(EvolveGachaConfirmView::kDiaStoreTag), nullptr);

    // The store completes it after all; the root scene credits it.
    native("InAppPurchase_PurchaseSuccess", "velune_dia_480");
    closeMessage();
    // 19 + 5 = 24, which covers the 20. The dialog stayed open throughout and must pick up the new
    // balance without being reopened.
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 24);
    EXPECT_TRUE(view->getPayButton(EvolveGachaConfirmView::kPayByDia)->isEnabled());
    EXPECT_FALSE(view->getNotEnoughPicture(EvolveGachaConfirmView::kPayByDia)->isVisible());
    listener_.events.clear();
    tapNode(view->getPayButton(EvolveGachaConfirmView::kPayByDia));
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onExecGacha 3 2 20", "onCloseEvolveGachaConfirmView 1"}));
}

TEST_F(EvolveConfirmViewsTest, KeepOrCancelTheChosenCard) {
    // Stores the single history field "1_1". Card 1 of class 1 therefore counts as registered,
    // while card 13 of class 2 has no field and gets the note.
    storeHistoryWhere([](int id, int lv) { return id == 1 && lv == 1; });
    EvolveCharaConfirmView* owned = openChara(1, 1);
    EXPECT_EQ(owned->getChildByTag(EvolveCharaConfirmView::kNotRegisteredTag), nullptr);
    tapNode(owned->getNoButton());
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onCancelEvolveCharaConfirm"}));
    EXPECT_EQ(effectsOf("Sounds/se_cancel.mp3"), 1);

    listener_.events.clear();
    // Held by a RefPtr because OK removes the dialog and its parent is still checked afterwards.
    RefPtr<EvolveCharaConfirmView> fresh = openChara(13, 2);  // a landscape picture
    auto* note = dynamic_cast<engine::LabelBMFont*>(fresh->getChildByTag(EvolveCharaConfirmView::kNotRegisteredTag));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), "※未登録のカードです");
    const float s = ViewHelper::layoutScale();
    engine::Node* picture = fresh->getChildByTag(EvolveCharaConfirmView::kPictureTag);
    // The drawn width is the content width times the scale, so the check holds whatever the
    // picture's own size: 200 layout units.
    EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), s * 200, 0.01);
    // 300 + 15 - 20 = 295 units, and the note below stands at 205, 90 units under the picture's
    // position.
    EXPECT_FLOAT_EQ(picture->getPosition().y, s * (300 + 15 - 20));
    EXPECT_FLOAT_EQ(note->getPosition().y, s * (300 + 15 - 110));
    tapNode(fresh->getOkButton());
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onFixEvolveChara 13 2 2"}));
    EXPECT_EQ(effectsOf("Sounds/se_cancel.mp3"), 1) << "ok plays no sound";
    EXPECT_EQ(fresh->getParent(), nullptr);
}

}  // namespace
