// The creation scene: levels against stock and cap, the recipe key, the
// three outcomes of the create button, the attempt's animation and locks,
// and buying scores from the list.
#include <gtest/gtest.h>

#include "CreationFixture.h"
#include "creation/ProductDetailView.h"
#include "creation/RecipeHintTableView.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/MaterialTypeIcon.h"
#include "ui/CurrentMoneyView.h"
#include "ui/ViewHelper.h"

using engine::Value;

namespace {

// Reaches the scene's parts through the names it registers them under, such as levelText1 or
// incButton1. Stock is read from the global data rather than from the scene, so it shows what was
// really spent.
class RecipeSceneTest : public creationtest::CreationFixture {
protected:
    engine::LabelBMFont* levelText(int type) {
        return scene_->getObjectAs<engine::LabelBMFont>("levelText" + std::to_string(type));
    }
    engine::Menu* button(const std::string& name) { return scene_->getObjectAs<engine::Menu>(name); }
    bool doneMarkShown() { return scene_->getObject("doneInfoImage")->isVisible(); }
    int stock(int type) { return PelkaGlobalData::getMaterialStock(type); }
    // Presses create and lets the icon animation run out (0.6 s).
    void createAndWait() {
        // Calls the handler directly, so nothing here depends on whether the button could be
        // tapped.
        scene_->onCreateButton();
        runFor(0.6f);
    }
};

}  // namespace

TEST_F(RecipeSceneTest, BuildsTheRowsButtonsAndAsksForItsTutorial) {
    // Cap 7 is set before the start and differs from the default 10, so the later check proves
    // that the scene reads each type's own cap.
    setCap(3, 7);
    startScene();
    EXPECT_TRUE(root_->saw("onTutorialEvent 4"));
    const float s = ViewHelper::layoutScale();
    // 640 x 960: the screen is 480 design units high, so w = 480 and row 1 is at y = 455.
    for (int type = 1; type <= 4; ++type) {
        // Rows are 62 apart: y is 455, 393, 331 and 269. The other parts of a row are placed from
        // the same y, with the level 27 below it and the buttons 10 above.
        float y = 455 - 62 * (type - 1);
        auto* icon = scene_->getObjectAs<MaterialTypeIcon>("materialIcon" + std::to_string(type));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getIconType(), MaterialTypeIcon::kIconTypeCreation);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(102 * s, y * s));
        ASSERT_NE(levelText(type), nullptr);
        EXPECT_FALSE(levelText(type)->isVisible());
        EXPECT_EQ(levelText(type)->getPosition(), engine::Vec2(235 * s, (y - 27) * s));
        auto* minus = button("decButton" + std::to_string(type));
        auto* plus = button("incButton" + std::to_string(type));
        ASSERT_NE(minus, nullptr);
        ASSERT_NE(plus, nullptr);
        EXPECT_EQ(minus->getPosition(), engine::Vec2(80 * s, (y + 10) * s));
        EXPECT_EQ(plus->getPosition(), engine::Vec2(180 * s, (y + 10) * s));
        // The item's tag holds the material type, which tells the rows' otherwise equal buttons
        // apart.
        EXPECT_EQ(minus->getChildren().front()->getTag(), type);
        EXPECT_EQ(scene_->getMaterialLevel(type), 0);
    }
    EXPECT_EQ(scene_->getMaterialLevelCap(3), 7);
    EXPECT_EQ(scene_->getMaterialLevelCap(1), 10);
    ASSERT_NE(button("createButton"), nullptr);
    EXPECT_EQ(button("createButton")->getPosition(), engine::Vec2(160 * s, 235 * s));
    ASSERT_NE(button("hintButton"), nullptr);
    EXPECT_FALSE(doneMarkShown());
}

struct PlusCase {
    // The last of the presses is the one that must be refused. The level is what remains after it,
    // and the message is the dialog number it brings up.
    int stock, cap, presses, level, message;
};

class RecipeScenePlusTest : public RecipeSceneTest, public ::testing::WithParamInterface<PlusCase> {};

TEST_P(RecipeScenePlusTest, PlusStopsAtStockThenCapWithItsMessage) {
    const PlusCase c = GetParam();
    setStock(2, c.stock);
    setCap(2, c.cap);
    startScene();
    // Stops one press short of the refusal. For a case with a single press this sends nothing, and
    // the hidden label must then still read 0.
    inc(2, c.presses - 1);
    EXPECT_EQ(root_->count("onDialogMsg " + std::to_string(c.message)), 0);
    EXPECT_EQ(levelText(2)->getString(), std::to_string(c.presses - 1));
    inc(2);
    EXPECT_EQ(scene_->getMaterialLevel(2), c.level);
    // None before the last press and exactly one after it, so the refusal starts at the limit and
    // not earlier.
    EXPECT_EQ(root_->count("onDialogMsg " + std::to_string(c.message)), 1);
    // Running out of stock plays the cancel sound; reaching the cap does not.
    EXPECT_EQ(played("Sounds/se_cancel.mp3"), c.message == RecipeScene::kMsgOverStock ? 1 : 0);
    // The refused press leaves the label as the last accepted one drew it.
    EXPECT_EQ(levelText(2)->isVisible(), c.presses > 1);
    // Tutorial 5 is asked for once a press has been accepted, so a refused first press must not
    // bring it up.
    EXPECT_EQ(root_->saw("onTutorialEvent 5"), c.presses > 1);
}

// In the first case stock 3 accepts three presses and the fourth brings message 14. The cap
// answers with 15 when it is 10 and with 16 when it is 4 or 0. The last two cases start at their
// limit, so the very first press is refused.
INSTANTIATE_TEST_SUITE_P(StockAndCap, RecipeScenePlusTest,
                         ::testing::Values(PlusCase{3, 5, 4, 3, 14}, PlusCase{20, 4, 5, 4, 16},
                                           PlusCase{20, 10, 11, 10, 15}, PlusCase{0, 10, 1, 0, 14},
                                           PlusCase{20, 0, 1, 0, 16}));

TEST_F(RecipeSceneTest, MinusNeverGoesBelowZeroAndHidesTheLevelAtZero) {
    startScene();
    // A press at level 0 must change nothing and must not show the label.
    dec(1);
    EXPECT_EQ(scene_->getMaterialLevel(1), 0);
    EXPECT_FALSE(levelText(1)->isVisible());
    inc(1, 2);
    dec(1);
    EXPECT_EQ(scene_->getMaterialLevel(1), 1);
    EXPECT_EQ(levelText(1)->getString(), "1");
    // Three presses from level 1: the first reaches 0 and the other two have no effect.
    dec(1, 3);
    EXPECT_EQ(scene_->getMaterialLevel(1), 0);
    EXPECT_FALSE(levelText(1)->isVisible());
}

TEST_F(RecipeSceneTest, RecipeKeyIsTheLevelsJoinedAndComparedAsWholeText) {
    ownScore(3);  // its recipe reads 2+0+1+03
    startScene();
    chooseLevels(2, 0, 1, 3);
    // The key ends in 3 and the master's text in 03. As text they differ, so the owned score does
    // not help and the result is 0, meaning no product.
    EXPECT_EQ(scene_->recipeKey(), "2+0+1+3");
    EXPECT_EQ(scene_->checkIsExistRecipe(), 0);
}

TEST_F(RecipeSceneTest, OnlyTheFirstProductWithARecipeDecides) {
    // Products 4 and 5 share 3+1+0+0; only 5's score is owned.
    ownScore(5);
    startScene();
    chooseLevels(3, 1, 0, 0);
    // The search ends at product 4, whose score is missing, and does not go on to the owned
    // product 5.
    EXPECT_EQ(scene_->checkIsExistRecipe(), 0);
    // The scene is not restarted, so ownership must be read at the time of the check.
    ownScore(4);
    EXPECT_EQ(scene_->checkIsExistRecipe(), 4);
}

TEST_F(RecipeSceneTest, TheButtonsOnScreenReachTheirHandlers) {
    startScene();
    tapNode(button("incButton3")->getChildren().front());
    tapNode(button("incButton3")->getChildren().front());
    tapNode(button("decButton3")->getChildren().front());
    EXPECT_EQ(scene_->getMaterialLevel(3), 1);
    // Level 3 is 1, so the press is not refused for lack of materials. No score is owned and the
    // attempt will fail, but the mask appears for a failing attempt too.
    tapNode(button("createButton")->getChildren().front());
    EXPECT_NE(scene_->getObject("maskPoly"), nullptr);
}

TEST_F(RecipeSceneTest, SuccessMarksTheProductSpendsAndShowsItsDetailUntilClosed) {
    ownScore(2);  // 0+2+0+1
    startScene();
    chooseLevels(0, 2, 0, 1);
    // Drops what the start and the level presses recorded, so the checks below see just the
    // attempt.
    root_->events.clear();
    scene_->onCreateButton();

    // The mark and the spending are done as soon as the button is pressed, before any animation
    // has run. Stock falls by the levels: 20 - 2 = 18 and 20 - 1 = 19, while type 1 stays at 20.
    EXPECT_TRUE(isCreated(2));
    EXPECT_EQ(stock(1), 20);
    EXPECT_EQ(stock(2), 18);
    EXPECT_EQ(stock(4), 19);
    EXPECT_EQ(scene_->getCreatedProductId(), 2);
    EXPECT_NE(scene_->getObject("maskPoly"), nullptr);
    EXPECT_EQ(screenLocks(), 1);
    EXPECT_TRUE(root_->saw("lockBottomTab"));
    EXPECT_EQ(played("Sounds/se_cheer.mp3"), 1);
    auto* icon = scene_->getObject("maskPoly")->getChildByTag(RecipeScene::kAnimIconTag);
    ASSERT_NE(icon, nullptr);
    // The icon starts fully transparent; its animation takes it from there.
    EXPECT_EQ(icon->getOpacity(), 0);

    runFor(0.6f);
    EXPECT_EQ(scene_->getObject("maskPoly")->getChildByTag(RecipeScene::kAnimIconTag), nullptr);
    // Held by reference, because the page is still questioned after the scene has let it go.
    engine::RefPtr<ProductDetailView> detail = scene_->getObjectAs<ProductDetailView>("productDetailView");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getProductId(), 2);
    EXPECT_TRUE(root_->saw("onTutorialEvent 6"));
    EXPECT_EQ(played("Sounds/se_evolution_new.mp3"), 1);
    // Other products are still not created, so the message for the last one must stay away.
    EXPECT_FALSE(root_->saw("onDialogMsg 22"));
    // Gives the page time to finish coming in; after that it must stand at the origin, fully
    // opaque.
    runFor(0.2f);
    EXPECT_EQ(detail->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(detail->getOpacity(), 255);

    // The close button is asked before the screen lock and the page.
    tapNode(detail->getChildByTag(ProductDetailView::kCloseButtonTag)->getChildren().front());
    // Closing has to undo the whole attempt: page, mask, screen lock and tab lock go, and the
    // levels and the created id return to 0. Anything left over would block the screen or leak
    // into the next attempt.
    EXPECT_EQ(scene_->getObject("productDetailView"), nullptr);
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_EQ(scene_->getObject("maskPoly"), nullptr);
    EXPECT_EQ(screenLocks(), 0);
    EXPECT_TRUE(root_->saw("unLockBottomTab"));
    EXPECT_EQ(scene_->getMaterialLevel(2), 0);
    EXPECT_FALSE(levelText(2)->isVisible());
    EXPECT_EQ(scene_->getCreatedProductId(), 0);
}

TEST_F(RecipeSceneTest, TheCreatedTutorialIsAskedForOnlyUntilShown) {
    ownScore(1);
    // Stands for tutorial 6 having been shown already. The detail page must open all the same,
    // just without the request.
    PelkaGlobalData::setTutorialState(6);
    startScene();
    chooseLevels(1, 1, 0, 0);
    createAndWait();
    EXPECT_NE(scene_->getObject("productDetailView"), nullptr);
    EXPECT_FALSE(root_->saw("onTutorialEvent 6"));
}

// The text describes the case in failure messages. The array is indexed from 0, so type 1 is
// levels[0].
struct FailCase {
    const char* what;
    int owned;  // a score owned beforehand (0: none)
    int levels[4];
};

class RecipeSceneFailTest : public RecipeSceneTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(RecipeSceneFailTest, FailureSpendsTheMaterialsAndShowsTheFailedPicture) {
    const FailCase c = GetParam();
    if (c.owned) ownScore(c.owned);
    startScene();
    chooseLevels(c.levels[0], c.levels[1], c.levels[2], c.levels[3]);
    createAndWait();
    // A failed attempt costs as much as a successful one: levels of 4 leave 16 of each material.
    for (int type = 1; type <= 4; ++type) EXPECT_EQ(stock(type), 20 - c.levels[type - 1]) << c.what;
    for (int id = 1; id <= 7; ++id) EXPECT_FALSE(isCreated(id)) << c.what;
    EXPECT_EQ(played("Sounds/se_fail.mp3"), 1);
    EXPECT_EQ(scene_->getObject("productDetailView"), nullptr);
    auto* failed = scene_->getObject("failedImage");
    ASSERT_NE(failed, nullptr);
    runFor(0.2f);
    // The failed picture has faded in while the lock still holds, so the player cannot start a
    // second attempt under it.
    EXPECT_EQ(failed->getOpacity(), 255);
    EXPECT_EQ(screenLocks(), 1);
    // Unlike the success page, the failure clears itself away with no tap.
    runFor(1.5f);
    EXPECT_EQ(scene_->getObject("failedImage"), nullptr);
    EXPECT_EQ(scene_->getObject("maskPoly"), nullptr);
    EXPECT_EQ(screenLocks(), 0);
    EXPECT_TRUE(root_->saw("unLockBottomTab"));
    for (int type = 1; type <= 4; ++type) EXPECT_EQ(scene_->getMaterialLevel(type), 0);
}

// The first case enters product 1's recipe without its score, the second a recipe that no product
// has, the third 2+0+1+3 against the master's 2+0+1+03. The tests are named by index because
// googletest names allow no spaces, which the descriptions contain.
INSTANTIATE_TEST_SUITE_P(
    Keys, RecipeSceneFailTest,
    ::testing::Values(FailCase{"score not owned", 0, {1, 1, 0, 0}}, FailCase{"no such recipe", 1, {4, 4, 4, 4}},
                      FailCase{"leading zero in the master", 3, {2, 0, 1, 3}}),
    [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

TEST_F(RecipeSceneTest, RefusalsSpendNothingAndStartNoAttempt) {
    ownScore(1);
    markCreated(1);
    startScene();
    // Each refusal plays the cancel sound once (the button sound); each plus press one more.
    scene_->onCreateButton();
    // With all levels at 0 there is nothing to create from, and message 17 says so.
    EXPECT_TRUE(root_->saw("onDialogMsg 17"));
    EXPECT_EQ(played("Sounds/se_button.mp3"), 1);

    chooseLevels(1, 1, 0, 0);
    EXPECT_TRUE(doneMarkShown());
    // One refusal and two plus presses make 3.
    EXPECT_EQ(played("Sounds/se_button.mp3"), 3);
    scene_->onCreateButton();
    // The levels match product 1, which is already created, so the refusal is message 18 and the
    // materials are kept.
    EXPECT_TRUE(root_->saw("onDialogMsg 18"));
    EXPECT_EQ(played("Sounds/se_button.mp3"), 4);
    EXPECT_EQ(stock(1), 20);
    EXPECT_EQ(stock(2), 20);
    EXPECT_EQ(scene_->getObject("maskPoly"), nullptr);
    EXPECT_EQ(screenLocks(), 0);
    EXPECT_EQ(scene_->getMaterialLevel(1), 1);
    // The levels become 1+0+0+0, which no longer match the created product, so its mark has to go.
    dec(2);
    EXPECT_FALSE(doneMarkShown());
}

TEST_F(RecipeSceneTest, CreatingTheLastUnfoundProductAddsMessage22AfterTheDetail) {
    // With 1 to 6 created, product 7 with its recipe 2+2+0+0 is the last one left.
    for (int id : {1, 2, 3, 4, 5, 6}) markCreated(id);
    ownScore(7);
    startScene();
    chooseLevels(2, 2, 0, 0);
    createAndWait();
    ASSERT_NE(scene_->getObject("productDetailView"), nullptr);
    EXPECT_TRUE(root_->saw("onDialogMsg 22"));
}

TEST_F(RecipeSceneTest, ScoreButtonOpensTheListAndClosingGivesTheButtonsBack) {
    startScene();
    root_->events.clear();
    scene_->onHintButton();
    EXPECT_TRUE(root_->saw("lockBottomTab"));
    // The scene's own buttons are switched off while the list is open, so a tap cannot change
    // levels or start an attempt behind it.
    EXPECT_FALSE(button("createButton")->isEnabled());
    EXPECT_FALSE(button("incButton4")->isEnabled());
    EXPECT_FALSE(button("hintButton")->isEnabled());
    auto* hints = findChild<RecipeHintTableView>(scene_.get());
    ASSERT_NE(hints, nullptr);
    auto* money = scene_->getObjectAs<CurrentMoneyView>("currentMoney");
    ASSERT_NE(money, nullptr);
    // The money display exists just while the list is open; after closing, its name must find
    // nothing.
    EXPECT_EQ(money->getPosition(), ViewHelper::getScalePos(0, 475));

    tapNode(hints->getChildByTag(RecipeHintTableView::kCloseButtonTag)->getChildren().front());
    EXPECT_TRUE(root_->saw("unLockBottomTab"));
    EXPECT_EQ(findChild<RecipeHintTableView>(scene_.get()), nullptr);
    EXPECT_EQ(scene_->getObject("currentMoney"), nullptr);
    EXPECT_TRUE(button("createButton")->isEnabled());
    EXPECT_TRUE(button("decButton1")->isEnabled());
}

TEST_F(RecipeSceneTest, BuyingAScoreNeedsItsPriceInHearts) {
    startScene();
    scene_->onHintButton();
    setMoney(59);  // product 2 costs 60
    // Sends the buy event directly, so the price check is tested apart from the list's rows. One
    // heart short must leave both the money and the score untouched.
    scene_->eventFromView("onPurchasedMagicBook", Value(2));
    EXPECT_TRUE(root_->saw("onDialogMsg 23"));
    EXPECT_FALSE(isOwned(2));
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), 59);

    // Exactly the price is enough and leaves 0.
    setMoney(60);
    // The clock is fixed before the purchase because the stored value of a bought score is its
    // time, as text.
    engine::Clock::instance().setFixed(1700001234);
    scene_->eventFromView("onPurchasedMagicBook", Value(2));
    EXPECT_TRUE(root_->saw("onDialogMsg 20"));
    EXPECT_EQ(engine::Platform::settings().getString("SAVED_KEY_PURCHAED_RECIPE_HINT_LIST2", ""), "1700001234");
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), 0);
    EXPECT_EQ(played("Sounds/se_cheer.mp3"), 1);
}

TEST_F(RecipeSceneTest, DamagedStoredValuesGiveSafeDefaults) {
    setText(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, 3), "lots");
    setText(SettingsKeys::numbered(SettingsKeys::kArchive, 4), "x");
    // A created mark of the wrong kind does not count; the score does.
    setText(SettingsKeys::numbered(SettingsKeys::kFoundProductList, 1), "yes");
    ownScore(1);
    startScene();
    // A cap that is no number reads as 0, so any plus press on type 4 is refused with message 16.
    // The unreadable stock of type 3 also reads as 0 and gives message 14.
    EXPECT_EQ(scene_->getMaterialLevelCap(4), 0);
    inc(3);
    EXPECT_TRUE(root_->saw("onDialogMsg 14"));
    inc(4);
    EXPECT_TRUE(root_->saw("onDialogMsg 16"));
    // Types 3 and 4 are still at 0 after their refusals, so the key is product 1's recipe 1+1+0+0.
    // Since its damaged mark is ignored, the attempt is allowed and succeeds.
    chooseLevels(1, 1, 0, 0);
    EXPECT_EQ(scene_->checkIsExistRecipe(), 1);
    EXPECT_FALSE(doneMarkShown());
    createAndWait();
    EXPECT_NE(scene_->getObject("productDetailView"), nullptr);

    engine::LogCapture log;
    scene_->eventFromView("onIncMaterial", Value(9));
    // A text value is not converted: it arrives as type 0 and is reported as unknown, like type 9
    // and product 999.
    scene_->eventFromView("onDecMaterial", Value("1"));
    scene_->eventFromView("onPurchasedMagicBook", Value(999));
    EXPECT_TRUE(log.contains("material type 9"));
    EXPECT_TRUE(log.contains("material type 0"));
    EXPECT_TRUE(log.contains("product 999"));
}
