// The currency displays (what they store and show) and the table cell
// button (the id it reports after the cell was reused).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PelkaUtil.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "ui/CurrentMoneyView.h"
#include "ui/CurrentPurchaseItemView.h"
#include "ui/PelkaTableViewCellButton.h"
#include "ui/ViewHelper.h"
#include "UiFixture.h"

using engine::Value;

namespace {

class WidgetsTest : public uitest::UiFixture {
protected:
    static std::string shown(engine::Node* display) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(display->getChildByTag(10024));
        return label ? label->getString() : "(no label)";
    }
    static int stored(const char* key) { return PelkaUtil::getIntValueUserDefault(key); }
    static void store(const char* key, int value) { PelkaUtil::setValueToUserDefault(key, Value(value), 0); }
};

// A score list cell: writes the row's id into its button on every redraw.
class Cell : public PelkaCallBack {
public:
    explicit Cell(engine::Node* parent) {
        button = PelkaTableViewCellButton::createWithParamParent(Value(), this);
        button->createButton("Images/util/button_tape/tape_button_purchase.png", {80, 40});
        parent->addChild(button);
        ViewHelper::setOrigin(button, 0, 200);
    }
    void redraw(int productId) { button->setObjId(productId); }
    void eventFromView(const std::string& name, const Value& object) override {
        if (name != "onCellButton") return;
        if (auto* b = object.asObjectOf<PelkaTableViewCellButton>()) purchased.push_back(b->getObjId());
    }
    engine::RefPtr<PelkaTableViewCellButton> button;
    std::vector<int> purchased;
};

}  // namespace

TEST_F(WidgetsTest, HeartsDisplayStoresEveryChangeAndTheTotalOfGains) {
    store("SAVED_KEY_CURRENT_MONEY", 10);
    store("SAVED_KEY_TOTAL_MONEY", 500);
    auto hearts = CurrentMoneyView::create();
    EXPECT_EQ(shown(hearts), "10");

    hearts->addPrice(-20);
    EXPECT_EQ(stored("SAVED_KEY_CURRENT_MONEY"), 0);
    EXPECT_EQ(stored("SAVED_KEY_TOTAL_MONEY"), 500);
    EXPECT_EQ(shown(hearts), "0");

    hearts->addPrice(15000);
    EXPECT_EQ(stored("SAVED_KEY_CURRENT_MONEY"), 15000);
    EXPECT_EQ(stored("SAVED_KEY_TOTAL_MONEY"), 15500);
    EXPECT_EQ(shown(hearts), "15000");

    // A value changed elsewhere shows after updatePrice; addPrice(0) redraws.
    store("SAVED_KEY_CURRENT_MONEY", 7);
    EXPECT_EQ(shown(hearts), "15000");
    hearts->addPrice(0);
    EXPECT_EQ(shown(hearts), "7");
    EXPECT_EQ(stored("SAVED_KEY_TOTAL_MONEY"), 15500);

    // An absent total counts as 0; a total near the limit does not wrap.
    engine::Platform::settings().remove("SAVED_KEY_TOTAL_MONEY");
    hearts->addPrice(3);
    EXPECT_EQ(stored("SAVED_KEY_TOTAL_MONEY"), 3);
    store("SAVED_KEY_TOTAL_MONEY", 2147483000);
    hearts->addPrice(200000);
    EXPECT_EQ(stored("SAVED_KEY_TOTAL_MONEY"), 2147483647);
}

TEST_F(WidgetsTest, DiaDisplayShowsTheStoredDia) {
    auto dia = CurrentPurchaseItemView::create();
    EXPECT_EQ(shown(dia), "0");  // none stored
    dia->addValue(5);
    EXPECT_EQ(stored("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 5);
    dia->addValue(-9);
    EXPECT_EQ(stored("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 0);
    dia->addValue(120);
    EXPECT_EQ(shown(dia), "120");

    // The number stays centred on (75, 15) in the window as it grows.
    auto* label = dia->getChildByTag(10024);
    engine::Size size = label->getContentSize();
    EXPECT_EQ(label->getPosition(), engine::Vec2(150 - size.width / 2, 30 + size.height / 2));
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
}

TEST_F(WidgetsTest, ReusedCellReportsTheRowItShowsNow) {
    auto* scene = runScene();
    Cell cell(scene);
    EXPECT_EQ(cell.button->getContentSize(), engine::Size(160, 80));
    auto* menu = cell.button->getChildren().front().get();
    EXPECT_EQ(menu->getPosition(), engine::Vec2(80, 80));

    cell.redraw(12);
    tapNode(menu);
    cell.redraw(31);  // the table scrolled: the cell shows another row
    tapNode(menu);
    EXPECT_EQ(cell.purchased, (std::vector<int>{12, 31}));
}
