// The score list: which found scores it lists in which order, the heights
// and contents of its rows, buying from a row and closing.
#include <gtest/gtest.h>

#include <vector>

#include "CreationFixture.h"
#include "creation/RecipeHintTableView.h"
#include "creation/RecipeHintTableViewCell.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/TableView.h"
#include "ui/PelkaTableViewCellButton.h"
#include "ui/ViewHelper.h"
#include "support/RecordingListener.h"

using engine::Value;

namespace {

using testsupport::RecordingListener;

// Opens the score list, either alone with a recording listener or through the whole creation
// scene, and checks its rows, row heights and the visible parts of its cells. Found, owned and
// created scores are put into the save first, because the list computes its rows from the save
// when it opens, in calcData() and on a change of sorting. The helpers work on view_, so open() or
// an assignment to view_ has to come before them.
class RecipeHintTableViewTest : public creationtest::CreationFixture {
protected:
    RecipeHintTableView* open(PelkaCallBack* listener) {
        engine::Scene* running = runScene();
        view_ = RecipeHintTableView::createWithParamParent(Value(), listener);
        running->addChild(view_);
        ViewHelper::setOrigin(view_, 0, PelkaUtil::convert480HeightToScreenHeight(480));
        return view_.get();
    }
    // Column 0 of a row holds the score's number as text. Reading the computed rows gives the
    // order without needing a live cell for each.
    std::vector<int> listedIds() {
        std::vector<int> ids;
        const Value& rows = view_->getHintRows();
        for (size_t i = 0; i < rows.size(); ++i) ids.push_back(std::stoi(rows.at(i).at(0).asString()));
        return ids;
    }
    // Cell sizes come in screen units. Dividing by the layout scale gives the design units in
    // which the expected heights are written.
    float designHeight(int idx) {
        return view_->tableCellSizeForIndex(view_->getTable(), idx).height / ViewHelper::layoutScale();
    }
    RecipeHintTableViewCell* cell(int idx) {
        return dynamic_cast<RecipeHintTableViewCell*>(view_->getTable()->cellAtIndex(idx));
    }
    // The tagged child must exist: a cell hides the parts it does not use, so the test reads their
    // visible flag and does not look for a missing child.
    bool shown(RecipeHintTableViewCell* c, int tag) { return c->getChildByTag(tag)->isVisible(); }

    RecordingListener listener_;
    // Keeps the list alive after it has left its parent, which the closing test needs to look at
    // it afterwards.
    engine::RefPtr<RecipeHintTableView> view_;
};

}  // namespace

TEST_F(RecipeHintTableViewTest, NothingFoundListsNothing) {
    open(&listener_);
    EXPECT_EQ(view_->getSortMode(), RecipeHintTableView::kSortModeNotCreated);
    EXPECT_EQ(view_->numberOfCellsInTableView(view_->getTable()), 0);
    EXPECT_EQ(view_->getTable()->liveCellCount(), 0);
}

TEST_F(RecipeHintTableViewTest, ModeOneListsUncreatedHighestFirstModeTwoEarliestFound) {
    findHint(3, 1700000300);
    findHint(7, 1700000100);
    findHint(5, 1700000200);
    open(&listener_);
    // Scores 7, 5 and 3 were found in just that order too, so both sortings agree here. What tells
    // the modes apart in this test is whether the created score is listed.
    EXPECT_EQ(listedIds(), (std::vector<int>{7, 5, 3}));
    EXPECT_EQ(view_->getHintRows().at(0).at(RecipeHintTableView::kSortKeyColumn).asString(), "19993");

    markCreated(5);
    // The rows are a computed copy of the save, so marking 5 as created shows only after they are
    // computed again.
    view_->calcData();
    EXPECT_EQ(listedIds(), (std::vector<int>{7, 3}));

    // The argument 1 selects the found order, in which created scores are listed as well: 5 comes
    // back between 7 and 3. No separate calcData() is needed.
    view_->onSort(1);
    EXPECT_EQ(view_->getSortMode(), RecipeHintTableView::kSortModeFound);
    EXPECT_EQ(listedIds(), (std::vector<int>{7, 5, 3}));
    EXPECT_EQ(view_->getChildByTag(RecipeHintTableView::kSortObtainTag)->getColor(), engine::Color3B(255, 200, 200));
    EXPECT_EQ(view_->getChildByTag(RecipeHintTableView::kSortUnknownTag)->getColor(), engine::Color3B::white());
    // The created product's row shows its done mark and its materials.
    RecipeHintTableViewCell* created = cell(1);
    // Row 1 is score 5, the one marked as created. It shows its materials and no buy button
    // although this test never calls ownScore for it.
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(shown(created, RecipeHintTableViewCell::kDoneMarkTag));
    EXPECT_FALSE(shown(created, RecipeHintTableViewCell::kBuyButtonTag));
    EXPECT_TRUE(shown(created, RecipeHintTableViewCell::kMaterialIconTagBase + 1));
    EXPECT_FALSE(shown(created, RecipeHintTableViewCell::kMaterialIconTagBase + 3));
}

TEST_F(RecipeHintTableViewTest, RowHeightsFollowWhatTheRowShows) {
    findHint(2, 1);  // hidden
    findHint(3, 2);  // owned, three materials
    ownScore(3);
    open(&listener_);
    ASSERT_EQ(listedIds(), (std::vector<int>{3, 2}));
    // The first row has the extra room of a hidden first row (212 - 85), not 2.5 times its own height.
    EXPECT_EQ(designHeight(0), 146 + 127);
    EXPECT_EQ(designHeight(1), 85);
    view_->onSort(1);
    ASSERT_EQ(listedIds(), (std::vector<int>{2, 3}));
    // 85 + 127: the extra room belongs to the first position, not to a score. Score 3 had it
    // before the sorting changed and is back to its plain 146 as the second row.
    EXPECT_EQ(designHeight(0), 212);
    EXPECT_EQ(designHeight(1), 146);
}

TEST_F(RecipeHintTableViewTest, RowsShowNumberMaterialsOrPriceAndBuyButton) {
    findHint(2, 1);
    findHint(3, 2);
    ownScore(2);
    open(&listener_);
    // Mode 1 lists No.3 (not owned) above No.2 (owned).
    RecipeHintTableViewCell* unowned = cell(0);
    RecipeHintTableViewCell* owned = cell(1);
    ASSERT_NE(unowned, nullptr);
    ASSERT_NE(owned, nullptr);
    // Meant for tags whose child is a bitmap font label, since the result of the cast is used
    // directly.
    auto text = [](RecipeHintTableViewCell* c, int tag) {
        return dynamic_cast<engine::LabelBMFont*>(c->getChildByTag(tag))->getString();
    };
    EXPECT_EQ(text(unowned, RecipeHintTableViewCell::kNumberTag), "No.3");
    EXPECT_EQ(text(owned, RecipeHintTableViewCell::kNumberTag), "No.2");
    // No.3 is hidden (not owned): price of product 3 and the buy button with its id.
    EXPECT_FALSE(shown(unowned, RecipeHintTableViewCell::kMaterialIconTagBase + 1));
    EXPECT_EQ(text(unowned, RecipeHintTableViewCell::kPriceTag), "？？？ (ハート70で購入)");
    auto* buy = dynamic_cast<PelkaTableViewCellButton*>(unowned->getChildByTag(RecipeHintTableViewCell::kBuyButtonTag));
    EXPECT_TRUE(buy->isVisible());
    // The button carries the product's id, so the listener of a tap can tell which score is to be
    // bought.
    EXPECT_EQ(buy->getObjId(), 3);
    EXPECT_FALSE(shown(unowned, RecipeHintTableViewCell::kSeparatorTag));
    // No.2 is owned: types 2 and 4, one under the other.
    const float s = ViewHelper::layoutScale();
    EXPECT_FALSE(shown(owned, RecipeHintTableViewCell::kPriceTag));
    EXPECT_FALSE(shown(owned, RecipeHintTableViewCell::kMaterialIconTagBase + 1));
    EXPECT_TRUE(shown(owned, RecipeHintTableViewCell::kMaterialIconTagBase + 2));
    EXPECT_TRUE(shown(owned, RecipeHintTableViewCell::kMaterialIconTagBase + 4));
    EXPECT_EQ(text(owned, RecipeHintTableViewCell::kMaterialAmountTagBase + 2), "が2個必要。");
    // Heights count from the bottom, so distances from the top are taken from the row height of
    // 114: the first material stands at 77 and the next one 30 lower, at 47. Materials 1 and 3 are
    // not needed and leave no gap.
    EXPECT_EQ(owned->getChildByTag(RecipeHintTableViewCell::kMaterialIconTagBase + 2)->getPosition(),
              engine::Vec2(35 * s, (114 - 37) * s));
    EXPECT_EQ(owned->getChildByTag(RecipeHintTableViewCell::kMaterialIconTagBase + 4)->getPosition(),
              engine::Vec2(35 * s, (114 - 67) * s));
    EXPECT_TRUE(shown(owned, RecipeHintTableViewCell::kSeparatorTag));
}

TEST_F(RecipeHintTableViewTest, BuyingThroughTheSceneRevealsTheRowOnlyWhenPaid) {
    findHint(2, 1);
    startScene();
    scene_->onHintButton();
    // The list is the one the scene opened, so a tap goes to the scene, which checks the hearts
    // and carries out the purchase.
    view_ = findChild<RecipeHintTableView>(scene_.get());
    ASSERT_NE(view_, nullptr);
    // Looks the cell up again at each use, so no pointer to a cell is kept across a tap that may
    // change the table.
    auto buyButton = [&] {
        return dynamic_cast<PelkaTableViewCellButton*>(cell(0)->getChildByTag(RecipeHintTableViewCell::kBuyButtonTag));
    };
    // The refused purchase comes first, because a successful one hides the button. Ten hearts are
    // below the price of 60, so the row keeps its hidden height of 85 + 127 = 212.
    setMoney(10);
    tapNode(buyButton()->getChildren().front()->getChildren().front());
    EXPECT_TRUE(root_->saw("onDialogMsg 23"));
    EXPECT_TRUE(buyButton()->isVisible());
    EXPECT_EQ(designHeight(0), 212);

    setMoney(100);
    tapNode(buyButton()->getChildren().front()->getChildren().front());
    EXPECT_TRUE(root_->saw("onDialogMsg 20"));
    EXPECT_TRUE(isOwned(2));
    // 100 - 60 = 40: the price is taken once, and the earlier refused tap took nothing.
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), 40);
    EXPECT_FALSE(buyButton()->isVisible());
    // Now an owned row with two materials, 114 high, plus the extra room of the first row.
    EXPECT_EQ(designHeight(0), 114 + 127);
}

TEST_F(RecipeHintTableViewTest, AScoreWhoseProductHasNoRowOffersNoBuyButton) {
    findHint(9, 1);  // hint 9 names product 9, which has no row
    open(&listener_);
    ASSERT_EQ(listedIds(), std::vector<int>{9});
    auto* price = dynamic_cast<engine::LabelBMFont*>(cell(0)->getChildByTag(RecipeHintTableViewCell::kPriceTag));
    ASSERT_NE(price, nullptr);
    // The price stands in the product's row. Without that row only the question marks remain, with
    // no amount and no offer to buy.
    EXPECT_EQ(price->getString(), "？？？");
    EXPECT_FALSE(shown(cell(0), RecipeHintTableViewCell::kBuyButtonTag));
}

TEST_F(RecipeHintTableViewTest, ClosingTellsTheListenerAndRemovesTheList) {
    open(&listener_);
    view_->onCloseHintView();
    // Comparing the whole list of events also shows that the listener is told exactly once and
    // hears nothing else.
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onCloseHintView"}));
    EXPECT_EQ(view_->getParent(), nullptr);
    EXPECT_EQ(played("Sounds/se_button.mp3"), 1);
}

TEST_F(RecipeHintTableViewTest, AShortMasterRowOrAStrangeFoundTimeIsHarmless) {
    findHint(8, 1);  // its master row is short and skipped
    // A found time that is not a number. The score still counts as found, because its entry is
    // there.
    setText(SettingsKeys::numbered(SettingsKeys::kFoundRecipeHintList, 1), "soon");
    findHint(4, 1700000000);
    engine::LogCapture log;
    open(&listener_);
    // This mode orders by number, so the unreadable time of score 1 plays no part. Score 8 is left
    // out although it was found.
    EXPECT_EQ(listedIds(), (std::vector<int>{4, 1}));
    view_->onSort(1);
    // In the found order the unreadable time sorts before a real one, which puts score 1 ahead of
    // 4.
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(log.contains("recipe_hint_info.csv"));
}
