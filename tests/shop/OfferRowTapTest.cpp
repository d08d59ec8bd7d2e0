// The three offer dialogs as a player uses them: a finger on the purchase
// button drawn beside an offer's row (level with the row's texts, in the
// button column), then on the confirmation's OK where it is drawn; the save
// then holds that row's offer, on a 2:3 and a 9:16 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/nodes/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "ui/DialogTutorialView.h"
#include "shop/PurchaseDiaView.h"
#include "shop/PurchaseHeartView.h"
#include "shop/PurchaseMaterialView.h"
#include "shop/ShoppingPurchaseConfirmView.h"
#include "ui/LayoutInspector.h"
#include "ui/ScreenLayout.h"
#include "ui/ViewHelper.h"
#include "ShopFixture.h"

using engine::Value;

namespace {

// These tests tap window pixels worked out from what is drawn, not the button nodes themselves.
// rowPixel() finds the height of an offer's icon and texts and combines it with the column of the
// buttons, so a button drawn beside the wrong row would buy the wrong offer and fail the test.
// confirm() and closeMessages() then tap the buttons of the dialogs on top in the same way. The
// parameter is the window size, because the layout is scaled and placed differently on each
// screen.
class OfferRowTapTest : public shoptest::ShopFixture, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The window size has to be in place before the layout values are reset and before the
        // shop is opened, since the rows are laid out from those values.
        const engine::Size size = GetParam();
        director().setWinSizeInPixels(size);
        director().setContentScaleFactor(640.0f / PelkaGlobalData::getWinSize().width);
        PelkaGlobalData::reset();  // the layout values follow the window
        setCurrencies(100000, 500);
        // Every material starts at 20, the base for the expected stocks of 20 and 80 in the
        // material test.
        for (int t = 1; t <= 4; ++t) setInt(key(SettingsKeys::kMaterialStocks, t), 20);
        openShop();
        native("InAppPurchase_GetInfoSuccess", kFullPriceReport);
    }

    // Window pixel of the point level with the middle of offer `offer`'s
    // row (its icon and texts) in the column at design x `columnX`.
    engine::Vec2 rowPixel(engine::Node* dialog, int offer, float columnX) {
        // Grows from the first matching child to cover the vertical extent of all children named
        // after this offer. The horizontal extent is not kept up, since the x position comes from
        // `columnX`.
        engine::Rect row;
        bool found = false;
        for (auto& child : dialog->getChildren()) {
            if (child->getName() != LayoutInspector::offerRowName(offer)) continue;
            engine::Rect box = LayoutInspector::screenBox(child.get());
            if (!found) {
                row = box;
                found = true;
            } else {
                // The upper edge must be taken before origin.y is lowered, because the height is
                // relative to it. A row from 100 to 140 joined with a box from 90 to 120 gives top
                // 140 and height 50; lowering the origin first would give 130 and lose 10.
                float top = std::max(row.origin.y + row.size.height, box.origin.y + box.size.height);
                row.origin.y = std::min(row.origin.y, box.origin.y);
                row.size.height = top - row.origin.y;
            }
        }
        // This has to be an EXPECT, as the ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(found) << "no row of offer " << offer;
        // `columnX` is in design units, so it is scaled and then shifted by the left edge of the
        // grid, while the y value already comes from screen boxes.
        engine::Vec2 point(ScreenLayout::gridLeftInPoints() + columnX * ViewHelper::layoutScale(),
                           row.origin.y + row.size.height / 2);
        return director().convertToUI(point);
    }

    // Closes the messages the root scene shows over everything, by their OK.
    void closeMessages() {
        // At most four messages are closed, so one that refuses to go cannot keep the test running
        // forever.
        for (int guard = 0; guard < 4; ++guard) {
            DialogTutorialView* message = nullptr;
            // The loop keeps the last message in the child list, so when several are open the
            // latest child is closed first.
            for (auto& child : root_->getChildren())
                if (auto* d = dynamic_cast<DialogTutorialView*>(child.get())) message = d;
            if (!message) return;
            tapPixel(LayoutInspector::tapPixelOf(message->getChildByTag(DialogTutorialView::kFirstButtonTag)));
            // The next pass searches the root's children again, so the message needs these frames
            // to leave or it would be tapped twice.
            frames(30);
        }
    }

    // Taps the confirmation's OK where it is drawn.
    void confirm(engine::Node* dialog) {
        // The confirmation is a child of the dialog that asked, so the caller passes that dialog
        // and runs a frame after the tap on the row.
        auto* confirmation = childOf<ShoppingPurchaseConfirmView>(dialog);
        ASSERT_NE(confirmation, nullptr) << "no confirmation opened";
        tapPixel(LayoutInspector::tapPixelOf(confirmation->getChildByTag(ShoppingPurchaseConfirmView::kOkButtonTag)));
        frames(30);
    }
};

TEST_P(OfferRowTapTest, EachDiaOfferRowBuysItsOwnOfferFromTheStore) {
    Value amounts = PelkaGlobalData::getPurchaseItemByCashInfo().get("itemList");
    // Offers are numbered from 1 but the list counts from 0, hence `offer - 1` below. A list of
    // another length would leave rows untested or read past the end.
    ASSERT_EQ(amounts.size(), 6u);
    for (int offer = 1; offer <= 6; ++offer) {
        SCOPED_TRACE(offer);
        tapNode(shop_->getObject("diaButton"));
        auto* store = openView<PurchaseDiaView>();
        ASSERT_NE(store, nullptr);
        // The balance grows with each round, so the check compares against the value just before
        // this purchase.
        const int before = intOf(SettingsKeys::kCurrentPurchaseItem);
        const int amount = amounts.at(size_t(offer - 1)).asInt();

        tapPixel(rowPixel(store, offer, 260));
        frames(1);
        confirm(store);
        ASSERT_FALSE(host_->calls.empty());
        EXPECT_EQ(host_->calls.back(), "execInAppPurchase " + PurchaseDiaView::storeProductIdForDia(amount));
        native("InAppPurchase_PurchaseSuccess", PurchaseDiaView::storeProductIdForDia(amount), 1);
        frames(30);
        EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), before + amount);

        // Close the message over the store, then the store, for the next row.
        closeMessages();
        tapPixel(LayoutInspector::tapPixelOf(store->getChildByTag(PurchaseDiaView::kCloseButtonTag)));
        frames(30);
        // The next round must open a new store; with the old one still up, the shop's button would
        // not be a fair start.
        ASSERT_EQ(openView<PurchaseDiaView>(), nullptr);
    }
}

// The dia amount row `offer` of the store shows ("%d個"), or 0 without such a row.
int drawnDiaOfRow(engine::Node* store, int offer) {
    for (auto& child : store->getChildren()) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(child.get());
        // A row also holds children that are not labels, and its name is shared by all of them, so
        // both the type and the name are checked.
        if (!label || child->getName() != LayoutInspector::offerRowName(offer)) continue;
        const std::string& text = label->getString();
        // "個" takes three bytes in UTF-8, so the test needs a longer text with that ending, which
        // passes over the row's price. atoi stops at the first non-digit: "20個" gives 20.
        if (text.size() > 3 && text.compare(text.size() - 3, 3, "個") == 0) return std::atoi(text.c_str());
    }
    return 0;
}

TEST_P(OfferRowTapTest, APriceReportWhileTheStoreIsOpenRedrawsTheRowsThatSell) {
    tapNode(shop_->getObject("diaButton"));
    auto* store = openView<PurchaseDiaView>();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(drawnDiaOfRow(store, 1), 5);
    // Taken now because the third row will be gone after the new report and could no longer be
    // measured.
    const engine::Vec2 thirdRow = rowPixel(store, 3, 260);

    // The store answers the price request again, with two products only.
    native("InAppPurchase_GetInfoSuccess", "velune_dia_9800#a#¥10,216@velune_dia_840#a#¥900");
    frames(1);
    EXPECT_EQ(store->getOfferCount(), 2);
    // The amount is read from the drawn row instead of being assumed, so the test does not depend
    // on how the two reported products are ordered. What counts is that the tap buys the amount
    // shown.
    const int shown = drawnDiaOfRow(store, 1);
    ASSERT_GT(shown, 0);
    EXPECT_EQ(drawnDiaOfRow(store, 3), 0);

    // Where the third row was, nothing is sold any more.
    tapPixel(thirdRow);
    frames(1);
    EXPECT_EQ(childOf<ShoppingPurchaseConfirmView>(store), nullptr);

    tapPixel(rowPixel(store, 1, 260));
    frames(1);
    confirm(store);
    ASSERT_FALSE(host_->calls.empty());
    EXPECT_EQ(host_->calls.back(), "execInAppPurchase " + PurchaseDiaView::storeProductIdForDia(shown));
}

// The new report drops velune_dia_480 while the question about 5 dia is open, and offer 1 then
// means something else. The purchase must therefore follow the offer the question named, not look
// up the row number again on OK.
TEST_P(OfferRowTapTest, AQuestionOpenWhenPricesChangeSellsTheOfferItNamed) {
    tapNode(shop_->getObject("diaButton"));
    auto* store = openView<PurchaseDiaView>();
    ASSERT_NE(store, nullptr);
    tapPixel(rowPixel(store, 1, 260));
    frames(1);
    auto* question = childOf<ShoppingPurchaseConfirmView>(store);
    ASSERT_NE(question, nullptr);
    auto* text = dynamic_cast<engine::LabelBMFont*>(question->getChildByTag(ShoppingPurchaseConfirmView::kMessageTag));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getString().find("ダイヤ5個"), std::string::npos) << text->getString();

    native("InAppPurchase_GetInfoSuccess", "velune_dia_9800#a#¥10,216@velune_dia_840#a#¥900");
    frames(1);
    confirm(store);
    EXPECT_EQ(host_->calls.back(), "execInAppPurchase velune_dia_480");
    // The rows show the new list once the store is uncovered again.
    native("InAppPurchase_CancelPurchase", "velune_dia_480");
    frames(2);
    EXPECT_EQ(store->getOfferCount(), 2);
    EXPECT_EQ(drawnDiaOfRow(store, 3), 0);
}

TEST_P(OfferRowTapTest, EachHeartOfferRowBuysItsOwnHearts) {
    Value offers = PelkaGlobalData::getHeartPuchaseByDiaInfo();
    const int count = int(offers.get("heartList").size());
    // With a single row, a mix-up between rows could not show.
    ASSERT_GE(count, 2);
    for (int offer = 1; offer <= count; ++offer) {
        SCOPED_TRACE(offer);
        tapNode(shop_->getObject("heartButton"));
        auto* dialog = openView<PurchaseHeartView>();
        ASSERT_NE(dialog, nullptr);
        const int hearts = intOf(SettingsKeys::kCurrentMoney), dia = intOf(SettingsKeys::kCurrentPurchaseItem);

        tapPixel(rowPixel(dialog, offer, 260));
        frames(1);
        confirm(dialog);
        // heartList and itemList run in parallel: the same index gives the hearts gained and the
        // dia paid. No host event is needed, since this purchase is paid from the saved dia.
        EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), hearts + offers.get("heartList").at(size_t(offer - 1)).asInt());
        EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), dia - offers.get("itemList").at(size_t(offer - 1)).asInt());
        closeMessages();
        // The dialog is looked up again because it may have closed itself after the purchase,
        // which would leave the earlier pointer dangling.
        if (auto* open = openView<PurchaseHeartView>()) {
            tapPixel(LayoutInspector::tapPixelOf(open->getChildByTag(PurchaseHeartView::kCloseButtonTag)));
            frames(30);
        }
    }
}

TEST_P(OfferRowTapTest, EachMaterialRowBuysItsOwnMaterialForHeartsOrDia) {
    for (int type = 1; type <= 4; ++type) {
        // Each material is bought twice, first for hearts and then for dia, so one row's two
        // buttons are checked against each other as well as against the other rows.
        for (bool byDia : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (byDia ? " for dia" : " for hearts"));
            tapNode(shop_->getObject("mateiralButton"));
            auto* dialog = openView<PurchaseMaterialView>();
            ASSERT_NE(dialog, nullptr);
            const int stock = intOf(key(SettingsKeys::kMaterialStocks, type));
            const int hearts = intOf(SettingsKeys::kCurrentMoney), dia = intOf(SettingsKeys::kCurrentPurchaseItem);

            // The heart button's column, then the dia button's.
            tapPixel(rowPixel(dialog, type, byDia ? 270 : 160));
            frames(1);
            confirm(dialog);
            EXPECT_EQ(intOf(key(SettingsKeys::kMaterialStocks, type)), stock + ShoppingScene::kMaterialUnits);
            for (int other = 1; other <= 4; ++other) {
                if (other == type) continue;
                // Types below the current one have had both purchases (20 + 2 × 30 = 80), and
                // later types are still at 20. A tap that reached a neighbouring row would break
                // one of these values.
                EXPECT_EQ(intOf(key(SettingsKeys::kMaterialStocks, other)), other < type ? 80 : 20);
            }
            // Just the currency that was paid with may change; the other must keep the value it
            // had before the tap.
            EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), byDia ? hearts : hearts - ShoppingScene::kMaterialHeartPrice);
            EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), byDia ? dia - ShoppingScene::kMaterialDiaPrice : dia);
            closeMessages();
            if (auto* open = openView<PurchaseMaterialView>()) {
                tapPixel(LayoutInspector::tapPixelOf(open->getChildByTag(PurchaseMaterialView::kCloseButtonTag)));
                frames(30);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OfferRowTapTest,
                         ::testing::Values(engine::Size(640, 960), engine::Size(720, 1280), engine::Size(768, 1024)),
                         [](const auto& info) {
                             // gtest allows no punctuation in these names. The casts to int matter
                             // because to_string on a float would give "640.000000" with its dot;
                             // the result is "640x960".
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
