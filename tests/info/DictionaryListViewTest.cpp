// The card and product dictionary: pages, collected and uncollected cells,
// the completion rate, slot taps and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "info/DictionaryListView.h"
#include "ui/ViewHelper.h"
#include "InfoFixture.h"
#include "support/RecordingListener.h"

using engine::RefPtr;
using engine::Value;

namespace {

using testsupport::RecordingListener;

// Opens the dictionary in card or product mode over a small stored collection and checks pages,
// cells, completion and taps. Each test stores what has been collected first, then calls open(),
// which attaches the list to root_ and has it draw itself. The helpers find buttons and cells by
// name and labels by their type, so they depend on how the list names and nests its children. Taps
// come back as listener events, played sounds or a changed page.
class DictionaryListViewTest : public infotest::InfoFixture {
protected:
    DictionaryListView* open(int drawType) {
        Value record = Value::dictionary();
        record.set("drawType", drawType);
        list_ = DictionaryListView::createWithParamParent(record, &listener_);
        root_->addChild(list_);
        list_->drawDictionary();
        return list_.get();
    }
    void tapButton(const std::string& name) {
        engine::Menu* button = list_->findButton(name);
        ASSERT_NE(button, nullptr) << name;
        tapNode(button->getChildren().front().get());
    }
    // Gives null for a slot the current page leaves empty, as slot 2 is on the last page of cards.
    engine::Node* cell(int slot) { return list_->getChildByName("cell" + std::to_string(slot)); }
    // Takes the first LabelTTF in the cell as the name. The cell itself is not checked, so the
    // slot must hold an entry.
    engine::LabelTTF* nameLabel(int slot) {
        for (auto& child : cell(slot)->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child.get())) return label;
        return nullptr;
    }
    // The completion label is recognised by elimination: it is the first bitmap font label
    // directly under the list that does not carry the page label's tag. Another such label placed
    // before it would be returned instead.
    std::string completionText() {
        for (auto& child : list_->getChildren())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child.get()))
                if (label->getTag() != DictionaryListView::kPageLabelTag) return label->getString();
        return "";
    }

    RecordingListener listener_;
    RefPtr<DictionaryListView> list_;
};

TEST(DictionaryCompletionTest, TruncatesTheSinglePrecisionQuotient) {
    // 29 of 100 gives 28 because the nearest single precision value to 0.29 lies just below it, so
    // a hundred times that is about 28.999999 and is cut to 28. 19 of 20 falls to 94 the same way,
    // while 0.99 rounds slightly upwards and stays 99. Rounding the product to single precision
    // again would give 29 and 95, so the expected numbers depend on where the precision changes.
    struct Case {
        int collected, entries, percent;
    } cases[] = {{29, 100, 28}, {1, 3, 33}, {0, 20, 0}, {1, 20, 5}, {19, 20, 94}, {20, 20, 100}, {99, 100, 99}};
    for (const Case& c : cases)
        EXPECT_EQ(DictionaryListView::completionPercent(c.collected, c.entries), c.percent)
            << c.collected << " of " << c.entries;
}

TEST_F(DictionaryListViewTest, TwentyCardsMakeThreePagesAndTheArrowsWrapAround) {
    open(DictionaryListView::kDrawTypeCards);
    EXPECT_EQ(list_->getEntryCount(), 20);
    // Nine slots to a page split 20 entries into 9, 9 and 2. getPage() counts from 0 while the
    // label counts from 1, so page 2 reads "3/3 Page".
    EXPECT_EQ(list_->getPageCount(), 3);
    EXPECT_EQ(list_->getPageLabel()->getString(), "1/3 Page");
    for (int slot = 0; slot < 9; ++slot) EXPECT_NE(cell(slot), nullptr) << slot;

    tapButton("backArrow");
    EXPECT_EQ(list_->getPage(), 2);
    EXPECT_EQ(list_->getPageLabel()->getString(), "3/3 Page");
    EXPECT_NE(cell(1), nullptr);
    EXPECT_EQ(cell(2), nullptr) << "the last page holds entries 18 and 19 only";
    EXPECT_EQ(list_->findButton("slotButton2"), nullptr);

    tapButton("forwardArrow");
    EXPECT_EQ(list_->getPage(), 0);
    tapButton("forwardArrow");
    EXPECT_EQ(list_->getPage(), 1);
    EXPECT_EQ(list_->getPageLabel()->getString(), "2/3 Page");
    EXPECT_EQ(root_->getChildByTag(10008), nullptr) << "the page change unlocks the screen again";
    // Three arrow taps, three button sounds and no other effect.
    EXPECT_EQ(playedPaths(), std::vector<std::string>(3, "Sounds/se_button.mp3"));
}

TEST_F(DictionaryListViewTest, ACardCountsOnlyInTheClassItWasCollectedIn) {
    // The nine cards of class 1 fill entries 0 to 8, which puts the first card of class 2 at entry
    // 9. It is stored under "1_2", so card 1 of class 1, in slot 0 of the first page, must remain
    // unknown despite having the same id.
    collectCard(1, 2);  // entry 9: page 2, slot 0
    open(DictionaryListView::kDrawTypeCards);
    EXPECT_EQ(completionText(), "5％達成");

    // Slot id 0 stands for an entry that has not been collected.
    EXPECT_EQ(list_->getSlotId(0), 0);
    EXPECT_EQ(nameLabel(0)->getString(), "???");
    tapButton("slotButton0");
    EXPECT_TRUE(listener_.events.empty()) << "an uncollected entry cannot be opened";
    EXPECT_TRUE(audio_->effects.empty());

    tapButton("forwardArrow");
    EXPECT_EQ(list_->getSlotId(0), 1);
    EXPECT_EQ(list_->getSlotClass(0), 2);
    EXPECT_EQ(nameLabel(0)->getString(), "カード1");
    EXPECT_EQ(nameLabel(1)->getString(), "???");
    tapButton("slotButton0");
    // The event carries the card id and then its class; a product, which has no class, reports 0
    // in the second place.
    EXPECT_EQ(listener_.events, std::vector<std::string>{"onDetailRequired 1 2"});
}

TEST_F(DictionaryListViewTest, CompletionShowsOneHundredOnlyWithEveryCard) {
    collectAllCards();
    open(DictionaryListView::kDrawTypeCards);
    EXPECT_EQ(list_->getCompletion(), 100);
    EXPECT_EQ(completionText(), "100％達成");
}

TEST_F(DictionaryListViewTest, ProductNamesAreSizedOrWrappedByTheirRow) {
    findProduct(1);
    findProduct(2);
    findProduct(3);
    // The stored value decides, not the mere presence of the key: -1 leaves product 4 unfound, so
    // 3 of 4 give 75 percent.
    PelkaUtil::setValueToUserDefault("SAVED_KEY_FOUND_PRODUCT_LIST4", Value(-1), 0);  // negative: not found
    open(DictionaryListView::kDrawTypeProducts);
    EXPECT_EQ(list_->getCompletion(), 75);
    float s = ViewHelper::layoutScale();
    struct Case {
        int slot;
        std::string text;
        float size;
    } cases[] = {{0, "ソング", 13},
                 {1, "とてもながいなまえのうた", 11},
                 {2, "くりかえし\nのメロディ", 12},
                 {3, "???", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_NE(nameLabel(c.slot), nullptr);
        EXPECT_EQ(nameLabel(c.slot)->getString(), c.text);
        // The row's size is multiplied by the layout scale and then cut to a whole number, so the
        // expected value has to be computed in the same order.
        EXPECT_EQ(nameLabel(c.slot)->getFontSize(), float(int(c.size * s)));
    }
    tapButton("slotButton2");
    EXPECT_EQ(listener_.events, std::vector<std::string>{"onDetailRequired 3 0"});
}

TEST_F(DictionaryListViewTest, CloseReportsAndRemovesTheList) {
    open(DictionaryListView::kDrawTypeProducts);
    tapButton("closeButton");
    EXPECT_EQ(listener_.events, std::vector<std::string>{"onCloseDictionaryList"});
    EXPECT_EQ(list_->getParent(), nullptr);
    // The list claims touches while it is open, so closing has to end its registration as well as
    // remove the node.
    EXPECT_FALSE(director().touchDispatcher().isRegistered(list_.get()));
}

TEST_F(DictionaryListViewTest, TheListClaimsTouchesEvenAboveItsOwnRectangle) {
    useWindow(640, 1136);  // the screen is 1136 points high, the list 960
    // SetUp registered this root before the window changed, so it is registered again at the new
    // size before anything is placed.
    ScreenLayout::setRootScene(root_);
    bool reached = false;
    auto under = ViewHelper::createImageButtonAsSingle("Images/util/paging_arrow_l.png",
                                                       [&](engine::Node*) { reached = true; });
    ViewHelper::setCenterAsHalfAnchor(under, 160, 525);
    root_->addChild(under);
    under->setTouchPriority(1);  // under the list, as the scene's disabled buttons are
    open(DictionaryListView::kDrawTypeCards);
    tapNode(under->getChildren().front().get());
    EXPECT_FALSE(reached);
    // Control step: with the list gone the same tap must arrive, which proves that the list had
    // claimed the first one.
    list_->removeFromParent();
    tapNode(under->getChildren().front().get());
    EXPECT_TRUE(reached) << "the button itself is reachable";
}

}  // namespace
