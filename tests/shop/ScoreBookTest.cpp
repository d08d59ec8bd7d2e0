// The score book: which rows each mode lists, how a row is drawn, buying a
// score for hearts, and the all-scores row bought for dia.
#include <gtest/gtest.h>

#include "core/TextNumber.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/TableView.h"
#include "field/UsePuchaseItemConfirmView.h"
#include "shop/MagicListTableView.h"
#include "shop/MagicListTableViewCell.h"
#include "ui/ViewHelper.h"
#include "ShopFixture.h"

using engine::Value;

namespace {

// Opens the score book from the shop's button and checks the rows of its two list modes, the
// drawing of cells and both ways of buying. The helpers write found, bought and made scores
// straight into the save, mostly before openBook, as the list is built from it. Row id 100 stands
// for all scores; other ids are product ids. A single score is paid in hearts at once, whereas id
// 100 first opens a confirmation and is paid in dia.
class ScoreBookTest : public shoptest::ShopFixture {
protected:
    void findHint(int id) { setText(key(SettingsKeys::kFoundRecipeHintList, id), "1600000000"); }
    // The shop writes the time of the purchase here as text, and a score not bought reads as
    // empty. Any non-empty value therefore marks it as bought.
    void buyHint(int id) { setText(key(SettingsKeys::kPurchasedRecipeHintList, id), "1600000000"); }
    // Also used with id 100 by writing the same key list, where it marks the all-scores item as
    // owned.
    void makeProduct(int id) { setInt(key(SettingsKeys::kFoundProductList, id), 1); }
    int productCount() { return int(PelkaGlobalData::getProductInfoArray().size()); }
    // The price is column 5 of the product row and is stored as text, hence the conversion.
    int priceOf(int id) { return TextNumber::toInt(PelkaGlobalData::getProductInfoFromId(id).at(5).asString()); }

    MagicListTableView* book() {
        // Null once the book has closed, since the tag is then no longer among the shop's
        // children.
        return dynamic_cast<MagicListTableView*>(shop_->getChildByTag(ShoppingScene::kMagicListTag));
    }
    std::vector<int> rowIds() {
        std::vector<int> ids;
        for (const Value& row : *book()->getRows().asArray()) ids.push_back(TextNumber::toInt(row.at(0).asString()));
        return ids;
    }
    MagicListTableViewCell* cell(int idx) {
        return dynamic_cast<MagicListTableViewCell*>(book()->getTableView()->cellAtIndex(idx));
    }
    bool shows(MagicListTableViewCell* c, int tag) { return c->getChildByTag(tag)->isVisible(); }
    std::string labelOf(MagicListTableViewCell* c, int tag) {
        // The tag must belong to a bitmap font label; the result of the cast is used unchecked.
        return dynamic_cast<engine::LabelBMFont*>(c->getChildByTag(tag))->getString();
    }
    void openBook() {
        openShop();
        tapNode(shop_->getObject("bookButton"));
        // Ends only this helper when it fails, not the test that called it.
        ASSERT_NE(book(), nullptr);
    }
};

TEST_F(ScoreBookTest, UnownedModeListsFoundScoresLargestFirstUnderTheAllScoresRow) {
    for (int id : {2, 5, 7, 9}) findHint(id);
    buyHint(5);
    makeProduct(7);
    openBook();
    EXPECT_EQ(book()->getListMode(), 1);
    // Of 2, 5, 7 and 9, score 5 is bought and 7 is made, so both drop out. The rest follow in
    // falling order below row 100.
    EXPECT_EQ(rowIds(), (std::vector<int>{100, 9, 2}));
    EXPECT_FALSE(tabBarTouchable());
    EXPECT_FALSE(shop_->getObjectAs<engine::Menu>("diaButton")->isEnabled());

    auto* first = cell(0);
    ASSERT_NE(first, nullptr);
    // Row heights are design units times the layout scale, so the expected value is scaled as
    // well.
    EXPECT_EQ(book()->tableCellSizeForIndex(book()->getTableView(), 0).height, 200 * ViewHelper::layoutScale());
    EXPECT_EQ(labelOf(first, MagicListTableViewCell::kTitleTag), "すべての楽譜");
    EXPECT_EQ(labelOf(first, MagicListTableViewCell::kPriceTag), "30消費\n\u3000(特殊アイテム)");
    EXPECT_TRUE(shows(first, MagicListTableViewCell::kDiaIconTag));
    EXPECT_FALSE(shows(first, MagicListTableViewCell::kSeparatorTag));
    auto* second = cell(1);
    EXPECT_EQ(labelOf(second, MagicListTableViewCell::kTitleTag), "No.9の楽譜");
    EXPECT_EQ(labelOf(second, MagicListTableViewCell::kPriceTag), std::to_string(priceOf(9)));
    EXPECT_FALSE(shows(second, MagicListTableViewCell::kDiaIconTag));
    EXPECT_TRUE(shows(second, MagicListTableViewCell::kSeparatorTag));
    EXPECT_TRUE(shows(second, MagicListTableViewCell::kPurchaseButtonTag));
    EXPECT_FALSE(shows(second, MagicListTableViewCell::kOwnedStampTag));

    // Mode 2: every found score; the made one is owned though never bought.
    tapTag(book(), MagicListTableView::kAllSortTag);
    EXPECT_EQ(book()->getListMode(), 2);
    EXPECT_EQ(rowIds(), (std::vector<int>{100, 9, 7, 5, 2}));
    // Index 2 is score 7, as the rows are 100, 9, 7, 5, 2. It shows the stamp in place of the
    // purchase button.
    EXPECT_TRUE(shows(cell(2), MagicListTableViewCell::kOwnedStampTag));
    EXPECT_FALSE(shows(cell(2), MagicListTableViewCell::kPurchaseButtonTag));
}

TEST_F(ScoreBookTest, BuyingAScoreWithExactlyItsPriceLeavesNoHearts) {
    findHint(3);
    // Read from the product data instead of written as a number, so the test stays at the exact
    // limit if the price changes.
    setCurrencies(priceOf(3), 0);
    openBook();
    ASSERT_EQ(rowIds(), (std::vector<int>{100, 3}));
    // The tagged node only holds the button; the part to tap is its first child.
    tapNode(cell(1)->getChildByTag(MagicListTableViewCell::kPurchaseButtonTag)->getChildren().front());
    EXPECT_EQ(textOf(key(SettingsKeys::kPurchasedRecipeHintList, 3)), std::to_string(kNow));
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 0);
    EXPECT_EQ(messages(), std::vector<int>{20});
    EXPECT_EQ(soundCount("Sounds/se_cheer.mp3"), 1);
    EXPECT_EQ(rowIds(), std::vector<int>{100});  // the bought score left the mode-1 list
}

TEST_F(ScoreBookTest, TooFewHeartsRefuseTheScore) {
    findHint(3);
    // One heart short, the counterpart to the exact price above.
    setCurrencies(priceOf(3) - 1, 0);
    openBook();
    // Sent to the book directly with the score's id.
    book()->eventFromView("onMagicPurchased", Value(3));
    EXPECT_EQ(textOf(key(SettingsKeys::kPurchasedRecipeHintList, 3)), "");
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), priceOf(3) - 1);
    EXPECT_EQ(messages(), std::vector<int>{23});
    EXPECT_EQ(soundCount("Sounds/se_cancel.mp3"), 1);
    // The refused score stays listed and can be bought later.
    EXPECT_EQ(rowIds(), (std::vector<int>{100, 3}));
}

TEST_F(ScoreBookTest, AllScoresRowDisappearsOnceEveryScoreIsOwned) {
    // Marks every product as both found and bought, so that nothing is left for the all-scores row
    // to sell.
    for (const Value& row : *PelkaGlobalData::getProductInfoArray().asArray()) {
        int id = TextNumber::toInt(row.at(0).asString());
        findHint(id);
        buyHint(id);
    }
    openBook();
    EXPECT_TRUE(rowIds().empty());
    // Every score bought: no "nothing to buy" text either.
    EXPECT_EQ(book()->getChildByTag(MagicListTableView::kNothingToBuyTag), nullptr);
}

TEST_F(ScoreBookTest, WithoutFoundHintsOnlyTheAllScoresRowIsListed) {
    openBook();
    EXPECT_EQ(rowIds(), std::vector<int>{100});
    setInt(key(SettingsKeys::kFoundProductList, 100), 1);
    // The save was changed behind the open book, so the list has to be rebuilt before the row can
    // disappear.
    book()->reloadTableData();
    EXPECT_TRUE(rowIds().empty());
}

TEST_F(ScoreBookTest, EmptyUnownedListShowsTheNothingToBuyTextInModeOneOnly) {
    // Removes row 100, and score 4 is made and so owned, which leaves mode 1 with no row at all.
    setInt(key(SettingsKeys::kFoundProductList, 100), 1);
    findHint(4);
    makeProduct(4);
    openBook();
    engine::Node* text = book()->getChildByTag(MagicListTableView::kNothingToBuyTag);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    book()->onSort(book()->getChildByTag(MagicListTableView::kAllSortTag)->getChildren().front());
    EXPECT_FALSE(text->isVisible());
    // Mode 2 lists owned scores too, so score 4 returns and the text has to go.
    EXPECT_EQ(rowIds(), std::vector<int>{4});
}

TEST_F(ScoreBookTest, AllScoresForDiaOwnsEveryScoreAndShowsThemAll) {
    findHint(6);
    // One more than the price of 30, so 1 dia must remain.
    setCurrencies(0, 31);
    openBook();
    book()->eventFromView("onMagicPurchased", Value(100));
    auto* confirm = openView<UsePuchaseItemConfirmView>();
    ASSERT_NE(confirm, nullptr);
    // Confirmation type 2 is the one for all scores.
    EXPECT_EQ(confirm->getConfirmType(), 2);
    confirm->onUsePurchaseItem();
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 1);
    EXPECT_EQ(intOf(key(SettingsKeys::kFoundProductList, 100)), 1);
    EXPECT_EQ(messages(), std::vector<int>{38});
    EXPECT_EQ(book()->getListMode(), 2);
    // Only score 6 had been found, yet every product is now listed. Row 100 is gone, or the count
    // would be one higher.
    EXPECT_EQ(int(rowIds().size()), productCount());
    // A row may have no cell at the moment, and such rows are skipped.
    for (int idx = 0; idx < book()->getTableView()->numberOfCells(); ++idx)
        if (auto* c = cell(idx)) {
            EXPECT_TRUE(shows(c, MagicListTableViewCell::kOwnedStampTag)) << idx;
        }
    // The book stays open and locked until it closes.
    EXPECT_FALSE(tabBarTouchable());
    book()->onCloseMagicListView();  // message 38 is on top of the close button
    EXPECT_EQ(book(), nullptr);
    EXPECT_TRUE(tabBarTouchable());
    EXPECT_TRUE(shop_->getObjectAs<engine::Menu>("diaButton")->isEnabled());
    EXPECT_FALSE(shop_->fullScreenEvents.back());
}

TEST_F(ScoreBookTest, CancellingTheAllScoresConfirmationKeepsTheBookLocked) {
    // More than the price of 30, so the unchanged 50 at the end is due to the cancel and not to a
    // lack of dia.
    setCurrencies(0, 50);
    openBook();
    book()->eventFromView("onMagicPurchased", Value(100));
    openView<UsePuchaseItemConfirmView>()->onCancel();
    EXPECT_NE(book(), nullptr);
    EXPECT_FALSE(tabBarTouchable());
    // The shop's own buttons must stay locked too, because the book is still open over them.
    EXPECT_FALSE(shop_->getObjectAs<engine::Menu>("bookButton")->isEnabled());
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 50);
}

}  // namespace

TEST_F(ScoreBookTest, ADragFromAPurchaseButtonScrollsTheBookAndBuysNothing) {
    // Twenty scores and the all-scores row give the list enough height to scroll.
    for (int id = 1; id <= 20; ++id) findHint(id);
    setCurrencies(100000, 50);
    openBook();
    auto* row = cell(1);
    // Index 1 is the row right below the all-scores row, here score 20.
    ASSERT_NE(row, nullptr);
    engine::Node* buy = row->getChildByTag(MagicListTableViewCell::kPurchaseButtonTag);
    ASSERT_NE(buy, nullptr);
    engine::Node* menu = buy->getChildren().front().get();
    const engine::Vec2 start = LayoutInspector::tapPixelOf(menu);
    const float before = book()->getTableView()->getContentOffset().y;

    auto& touches = director().touchDispatcher();
    touches.touchBegan(1, start);
    // Eight moves of 10 pixels, 80 in all. Window y grows downwards, so subtracting moves the
    // finger up.
    for (int step = 1; step <= 8; ++step) touches.touchMoved(1, start - engine::Vec2(0, 10.0f * step));
    touches.touchEnded(1, start - engine::Vec2(0, 80));
    frames(30);

    // The threshold is half the 80 pixels dragged, because the offset is not measured in window
    // pixels and need not match them one to one.
    EXPECT_GT(book()->getTableView()->getContentOffset().y, before + 40);  // the rows moved up with the finger
    // Had the release counted as a tap on the button, hearts would be missing or a message would
    // be up.
    EXPECT_EQ(intOf(SettingsKeys::kCurrentMoney), 100000);
    EXPECT_EQ(intOf(SettingsKeys::kCurrentPurchaseItem), 50);
    EXPECT_TRUE(messages().empty());
}
