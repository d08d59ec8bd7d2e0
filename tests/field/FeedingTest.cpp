// Feeding: the product table's rows and marks, a meal's materials, plate,
// experience, hearts and pop-up, the missing-plate and missing-material
// answers, the boost's double experience and the evolution at the cap.
#include <gtest/gtest.h>

#include "core/ExternalShareManager.h"
#include "engine/nodes/LabelBMFont.h"
#include "field/CharaFeedView.h"
#include "field/ExpWindowView.h"
#include "field/ObtainedMoneyExpView.h"
#include "field/ProductsSideTableView.h"
#include "field/ProductsSideTableViewCell.h"
#include "ui/MaterialTypeIcon.h"
#include "FieldFixture.h"

using engine::Value;

namespace {

// Feeds the character on a running field and checks what a meal changes: material stocks, plates,
// experience, hearts, sounds and the nodes shown for it. Plates, levels and found products are
// written to the store before launch, then the table is opened and a row selected as a tap would
// do. A refused meal is recognised by its dialog row and by stocks and experience that did not
// move. Events and products that the table cannot supply are given to the field directly. The coin
// test needs no game and calls a static function.
class FeedingTest : public fieldtest::FieldFixture {
protected:
    // The base set-up comes first because it provides the clean game these marks are written to.
    // The table lists found products only, so a test that needs others has to mark them before
    // launch.
    void SetUp() override {
        FieldFixture::SetUp();
        for (int id : {1, 2, 3}) setInt(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), 1);
    }
    // Returns null if the panel holds no table. The pointer is borrowed from the node tree; the
    // tests keep it across meals because the panel stays open after one.
    ProductsSideTableView* openTable() {
        field_->onFeedButton();
        for (auto& child : field_->getObject("secondView")->getChildren())
            if (auto* t = dynamic_cast<ProductsSideTableView*>(child.get())) return t;
        return nullptr;
    }
    // Column 0 of a row is the product id as text. The ids come out in the order shown, so this
    // also serves to check the sorting.
    static std::vector<int> ids(const ProductsSideTableView* table) {
        std::vector<int> out;
        for (size_t i = 0; i < table->getRows().size(); ++i)
            out.push_back(TextNumber::toInt(table->getRows().at(i).at(0).asString()));
        return out;
    }
    // The row index of a product in the table.
    static int indexOf(const ProductsSideTableView* table, int id) {
        // A row's place depends on the sorting, so an id cannot be used as an index: in the
        // opening order 3, 2, 1 product 1 is at index 2. A product not listed gives -1.
        auto all = ids(table);
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == id) return int(i);
        return -1;
    }
    bool played(const std::string& path) const {
        for (auto& e : audio_->effects)
            if (e.path == path) return true;
        return false;
    }
};

TEST_F(FeedingTest, TheTableShowsFoundProductsInTheChosenOrder) {
    launch();
    ProductsSideTableView* table = openTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ids(table), (std::vector<int>{3, 2, 1}));  // by experience, largest first
    EXPECT_EQ(table->getRows().at(0).at(1).asString(), "ドラムロール・\nデイズ");  // wrapped at 7 characters
    // onSort receives the first child of the tagged node, not the tagged node itself.
    table->onSort(table->getChildByTag(ProductsSideTableView::kFirstSortButtonTag + 1)->getChildren().front());
    EXPECT_EQ(ids(table), (std::vector<int>{1, 2, 3}));
    table->onSort(table->getChildByTag(ProductsSideTableView::kFirstSortButtonTag + 2)->getChildren().front());
    EXPECT_EQ(ids(table), (std::vector<int>{3, 1, 2}));  // by reading
    EXPECT_EQ(table->getTableView()->numberOfCells(), 3);
}

TEST_F(FeedingTest, AMealUsesTheLastFreePlateTheMaterialsAndGivesExperienceAndHearts) {
    setInt(SettingsKeys::kCurrentPlateNum, 2);
    launch();
    ProductsSideTableView* table = openTable();
    int money = PelkaGlobalData::getCurrentMoney();
    table->selectCell(indexOf(table, 1));  // 40 Exp, 1+1+0+0, sound kind 1

    // Each stock starts at 20. Product 1 takes one of materials 1 and 2 and leaves the third
    // alone.
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(1), 19);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(2), 19);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(3), 20);
    EXPECT_EQ(field_->plateSlot(0), 1);
    EXPECT_EQ(field_->plateSlot(1), 0);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPlateNum), 1);
    EXPECT_EQ(chara()->getExp(), 40);
    // Read from the store and not from the view: the gain has to be saved at once, without waiting
    // for a scene change.
    Value stored = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaState, PelkaUtil::kValueKindRecord);
    EXPECT_EQ(stored.get("exp").asInt(), 40);
    // A tenth of the 40 experience, added both to the money held and to the running total.
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), money + 4);
    EXPECT_EQ(getInt(SettingsKeys::kTotalMoney), 4);
    // The bar shows what is still missing up to the cap, so it falls as experience rises.
    EXPECT_EQ(field_->getObjectAs<ExpWindowView>("expBar")->getShownValue(), chara()->getExpCap() - 40);
    EXPECT_TRUE(played("Sounds/product/se_product_1.mp3"));
    ASSERT_EQ(field_->getObject("prizeBaseView")->getChildrenCount(), 1u);
    auto* prize = dynamic_cast<ObtainedMoneyExpView*>(field_->getObject("prizeBaseView")->getChildren().front().get());
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->getCoinCount(), 1);
    EXPECT_EQ(field_->getObject("effectBaseView")->getChildrenCount(), 1u);

    // The panel stays open and every cell shows the new stocks; effects go.
    EXPECT_TRUE(field_->isSelectingProduct());
    runFor(1.0f);
    // Straight after a meal the used plate's node is still counted, as the cap test shows with
    // two. A second later only the other plate is left.
    EXPECT_EQ(plateCount(), 1u);
    EXPECT_EQ(field_->getObject("prizeBaseView")->getChildrenCount(), 0u);
    EXPECT_EQ(field_->getObject("effectBaseView")->getChildrenCount(), 0u);
}

TEST_F(FeedingTest, EachSoundKindOfAProductPlaysItsOwnMealSound) {
    for (int id : {4, 8}) setInt(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), 1);
    // Enough plates for the five meals below, so none is refused for want of a plate.
    setInt(SettingsKeys::kCurrentPlateNum, 8);
    setInt(SettingsKeys::kCurrentPlayerLv, 38);  // no evolution in between
    launch();
    ProductsSideTableView* table = openTable();
    // Keeps only the sounds in the product folder, since a meal may play other effects too.
    // Comparing the whole list also shows that no second meal sound was played.
    auto mealSounds = [&] {
        std::vector<std::string> out;
        for (auto& e : audio_->effects)
            if (e.path.rfind("Sounds/product/", 0) == 0) out.push_back(e.path);
        return out;
    };
    // Products 2, 3, 8 and 4 have the sound kinds 2, 3, 4 and 5.
    const std::pair<int, const char*> cases[] = {{2, "Sounds/product/se_product_2.mp3"},
                                                 {3, "Sounds/product/se_product_3.mp3"},
                                                 {8, "Sounds/product/se_product_4.mp3"},
                                                 {4, "Sounds/product/se_product_5.mp3"}};
    for (auto [id, sound] : cases) {
        SCOPED_TRACE(id);
        audio_->effects.clear();
        table->selectCell(indexOf(table, id));
        EXPECT_EQ(mealSounds(), std::vector<std::string>{sound});
    }
    // No product has a kind outside 1 to 5; one with kind 7 takes the last sound.
    Value other = PelkaGlobalData::getProductInfoFromId(1).clone();
    // Column 4 is the sound kind. It is changed on a clone, so the game's own row for product 1
    // keeps its kind.
    other.asArray()->at(4) = Value("7");
    audio_->effects.clear();
    field_->execPutProduct(other);
    EXPECT_EQ(mealSounds(), std::vector<std::string>{"Sounds/product/se_product_5.mp3"});
}

TEST_F(FeedingTest, WithoutAFreePlateNothingIsConsumed) {
    launch();
    ProductsSideTableView* table = openTable();
    // No plate was stored before launch while all materials are in stock, so the missing plate is
    // the only reason to refuse.
    table->selectCell(0);
    EXPECT_EQ(dialogRows(), std::vector<int>{13});
    EXPECT_EQ(chara()->getExp(), 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(PelkaGlobalData::getMaterialStock(k), 20);
}

TEST_F(FeedingTest, MissingMaterialsAreMarkedAndRefused) {
    // With one plate ready and only material 4 used up, the refusal can come from nothing but that
    // material. Product 2 needs it and product 1 does not.
    setInt(SettingsKeys::kCurrentPlateNum, 1);
    PelkaGlobalData::setMaterialStock(4, 0);
    launch();
    ProductsSideTableView* table = openTable();
    int product2 = indexOf(table, 2);  // 0+1+1+1
    auto* cell = table->getTableView()->cellAtIndex(product2);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getChildByTag(ProductsSideTableViewCell::kNotEnoughTag)->isVisible());
    // A material the product does not need has its icon hidden, instead of showing an amount of 0.
    EXPECT_FALSE(cell->getChildByTag(ProductsSideTableViewCell::kFirstIconTag)->isVisible());  // 0 microphones
    auto* amount = dynamic_cast<engine::LabelBMFont*>(cell->getChildByTag(ProductsSideTableViewCell::kFirstAmountTag + 3));
    EXPECT_EQ(amount->getString(), "x 1");
    EXPECT_FALSE(table->getTableView()->cellAtIndex(indexOf(table, 1))->getChildByTag(
        ProductsSideTableViewCell::kNotEnoughTag)->isVisible());

    table->selectCell(product2);
    EXPECT_EQ(dialogRows(), std::vector<int>{14});
    EXPECT_EQ(plateCount(), 1u);
    // Product 2 also needs material 2, which is in stock. That it is still 20 shows that all
    // materials are checked before the first one is taken.
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(2), 20);
}

TEST_F(FeedingTest, TheShareBoostDoublesTheExperience) {
    setInt(SettingsKeys::kCurrentPlateNum, 1);
    // The boost is stored as the time it began, written as text; with the present time it has just
    // started.
    setText(SettingsKeys::kBoostTime, TextNumber::fromUnsigned(fieldtest::kNow));
    launch();
    int money = PelkaGlobalData::getCurrentMoney();
    ProductsSideTableView* table = openTable();
    table->selectCell(indexOf(table, 1));
    // Product 1 gives 40, doubled to 80. The hearts follow the doubled gain, so they are 8 and not
    // 4.
    EXPECT_EQ(chara()->getExp(), 80);
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), money + 8);
}

// The card reports each gain of experience; its hearts are a tenth of it,
// rounded down (the shipped products all give tens, the boost doubles them).
TEST_F(FeedingTest, TheHeartsOfAGainAreATenthOfItRoundedDown) {
    launch();
    struct Case {
        int gain, hearts;
    };
    // Rounding to the nearest would give 1 for 9, 5 for 47 and 6 for 59, so these gains tell the
    // two rules apart.
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{45, 4}, Case{47, 4}, Case{59, 5}}) {
        // Read anew in each pass, because the same game goes on and the hearts of earlier gains
        // add up.
        int money = PelkaGlobalData::getCurrentMoney(), total = getInt(SettingsKeys::kTotalMoney);
        field_->eventFromView("onCharaExpGained", Value(c.gain));
        EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), money + c.hearts) << c.gain << " experience";
        EXPECT_EQ(getInt(SettingsKeys::kTotalMoney), total + c.hearts) << c.gain << " experience";
    }
}

TEST_F(FeedingTest, ReachingTheCapHandsOverToTheEvolutionScene) {
    int cap = ExternalShareManager::sharedManager()->getLevelExp(1);
    // The card is 20 short of the cap and product 1 gives 40, so the surplus of 20 has to be cut
    // off for the experience to end exactly at the cap.
    setCard(1, 1, cap - 20);
    setInt(SettingsKeys::kCurrentPlateNum, 2);
    launch();
    ProductsSideTableView* table = openTable();
    table->selectCell(indexOf(table, 1));
    EXPECT_EQ(chara()->getExp(), cap);
    EXPECT_TRUE(field_->isCharaEvolved());
    EXPECT_EQ(field_->getObjectAs<ExpWindowView>("expBar")->getShownValue(), 0);
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaState, 3).get("exp").asInt(), cap);
    // The lock is there from the moment the cap is reached until the other scene has taken over.
    EXPECT_NE(root_->getChildByTag(RootScene::kScreenLockTag), nullptr);

    // A second meal in the same moment is refused.
    table->selectCell(indexOf(table, 1));
    EXPECT_EQ(plateCount(), 2u);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPlateNum), 1);

    // The change happens between 0.9 and 1.1 seconds after the meal; until then the field is still
    // the current scene.
    runFor(0.9f);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 0);
    runFor(0.2f);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 7);
    EXPECT_EQ(root_->getChildByTag(RootScene::kScreenLockTag), nullptr);
    frames(2);
}

TEST(ObtainedMoneyCoins, TheAmountChoosesTheCoins) {
    // Five counts, one for each kind of coin. Larger amounts move on to later kinds and the total
    // stays within five: 51 gives 3 and 2, 100 gives 2 and 3, 150 gives five of the second kind.
    // An amount of 0 still gives one coin.
    struct Case { int money; std::array<int, 5> coins; };
    for (const Case& c : {Case{0, {1, 0, 0, 0, 0}}, Case{10, {1, 0, 0, 0, 0}}, Case{11, {1, 0, 0, 0, 0}},
                          Case{25, {2, 0, 0, 0, 0}}, Case{51, {3, 2, 0, 0, 0}}, Case{100, {2, 3, 0, 0, 0}},
                          Case{150, {0, 5, 0, 0, 0}}, Case{251, {0, 0, 5, 0, 0}}, Case{500, {0, 0, 0, 3, 2}},
                          Case{551, {0, 0, 0, 0, 5}}})
        EXPECT_EQ(ObtainedMoneyExpView::coinCounts(c.money), c.coins) << c.money;
}

}  // namespace

// Every material row of a cell, four rows included, lies wholly inside the
// cell, and its picture stands level with its "x n".
TEST_F(FeedingTest, EachMaterialPictureIsLevelWithItsAmountInsideTheCell) {
    for (int id = 1; id <= 5; ++id) setInt(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), 1);
    launch();
    ProductsSideTableView* table = openTable();
    ASSERT_NE(table, nullptr);
    frames(60);
    auto middleY = [](const engine::Rect& r) { return r.origin.y + r.size.height / 2; };
    // Rows off the screen and hidden icons are skipped, so the loop could pass without comparing
    // anything. The two counters make sure that enough rows, and a cell with all four materials,
    // were really measured.
    int rowsSeen = 0;
    int fullCells = 0;  // cells showing all four materials
    for (int index = 0; index < int(table->getRows().size()); ++index) {
        SCOPED_TRACE("row " + std::to_string(index));
        auto* cell = table->getTableView()->cellAtIndex(index);
        if (!cell) continue;  // not on the screen
        int shown = 0;
        // Boxes are taken in screen coordinates because the picture is nested deeper than the
        // amount, and their own positions have different parents.
        const engine::Rect cellBox = LayoutInspector::screenBox(cell);
        for (int k = 0; k < 4; ++k) {
            engine::Node* icon = cell->getChildByTag(ProductsSideTableViewCell::kFirstIconTag + k);
            engine::Node* amount = cell->getChildByTag(ProductsSideTableViewCell::kFirstAmountTag + k);
            ASSERT_TRUE(icon && amount);
            if (!icon->isVisible()) continue;
            ++rowsSeen;
            ++shown;
            const engine::Rect picture = LayoutInspector::screenBox(icon->getChildByTag(MaterialTypeIcon::kPictureTag));
            const engine::Rect text = LayoutInspector::screenBox(amount);
            // The y axis points up, so the smallest y of a box is its lower edge.
            EXPECT_GE(picture.minY(), cellBox.minY()) << "material " << k + 1 << " cut at the cell's bottom";
            EXPECT_NEAR(middleY(picture), middleY(text), 2.0) << "material " << k + 1;
        }
        if (shown == 4) ++fullCells;
    }
    EXPECT_GE(rowsSeen, 8);
    EXPECT_GE(fullCells, 1) << "no cell with four materials was looked at";
}
