// The evolution scene end to end: the first card of a fresh install up to
// the field, a later evolution with a paid gacha and the new card's detail,
// what the kept card stores at each player level, and damaged saves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AppDelegate.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "evolution/EvolveCharaConfirmView.h"
#include "evolution/EvolveGachaConfirmView.h"
#include "info/CharaDetailView.h"
#include "ui/PelkaButtonListView.h"
#include "EvolutionFixture.h"
#include "support/LayeredAssetFiles.h"

using engine::Value;

namespace {

// Plays the evolution scene with taps and simulated time, then reads the settings store to see
// what was really kept. A test fills the store first, opens the root scene, runs until the cards
// can be chosen, picks three and confirms one; the store has to be ready before the scene opens.
// Where only the scene's own answer matters, the taps are skipped and eventFromView receives the
// array a dialog would send. Tests that open the scene several times end the director, forget the
// game and reset the run state after each pass, because the store and the static run state outlive
// a scene.
class EvolveSceneTest : public evolutiontest::EvolutionFixture {
protected:
    // The real start sequence on an empty store.
    void launchFreshInstall() {
        // Has to come before the surface is created: that call already builds the first scene, and
        // the running scene is read below without a frame in between.
        registerEvolveScene();
        AppDelegate::instance().onSurfaceCreated(640, 960);
        registerEvolveScene();
        // The field is another family's scene: an empty one stands in.
        SceneFactory::registerScene(0, [](BaseScene* root) { return BaseScene::createWithParent(root); });
        root_ = dynamic_cast<RootScene*>(director().runningScene()->getChildren().back().get());
        ASSERT_NE(root_, nullptr);
    }
    void closeTutorialDialog() {
        runFor(0.5f);  // its button fades in
        DialogTutorialView* dialog = tutorialDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getChildByTag(DialogTutorialView::kFirstButtonTag));
        frames(1);
    }
    // Gives null when no view of type T is found, which the tests use to state that a dialog is
    // closed or was not opened.
    template <class T>
    T* sceneChild() const { return findChild<T>(scene()); }
    // The argument is the order of picking, 1 to 3, not the card's place on the table, which
    // card() counts from 0. That pick must already have been made, since the result is used
    // without a null check.
    void selectPicked(int pick) {
        tapNode(pickedCard(pick)->getSelectButton());
        frames(1);
    }
    // The history's key for a card joins character and class, so character 8 of class 3 is "8_3".
    // The same character in another class has an entry of its own.
    static std::string cardKey(const EvolveEventCardView* card) {
        return std::to_string(card->getDrawnCharaId()) + "_" + std::to_string(card->getDrawnRareLv());
    }
    // The argument of both onCardSelected and onFixEvolveChara: character, class and pick number,
    // in that order.
    static Value cardEvent(int id, int rareLv, int pick) { return Value::array({Value(id), Value(rareLv), Value(pick)}); }
};

TEST_F(EvolveSceneTest, AFreshInstallDrawsTheFirstCardAndReachesTheField) {
    launchFreshInstall();
    // Scene 7 is the evolution and 0 the field; with no card stored the game starts in the former.
    ASSERT_EQ(root_->getCurrentSceneNumber(), 7);
    ASSERT_NE(scene(), nullptr);
    EXPECT_TRUE(scene()->isFirstEvolve());
    // A first evolution has no gacha, so these nodes are missing altogether rather than hidden. In
    // a later evolution the same names lead to real nodes.
    EXPECT_EQ(scene()->getObject("gachaButton0"), nullptr);
    EXPECT_EQ(scene()->getObject("currentMoney"), nullptr);
    EXPECT_EQ(audio_->music, PelkaSoundManager::kBgmTrack2);

    // The cards wait for the opening tutorial.
    ASSERT_NE(tutorialDialog(), nullptr);
    EXPECT_EQ(tutorialDialog()->getRowNumber(), 1);
    runFor(5);
    // Five seconds pass and the card is still in the deal phase, because it is closing the dialog
    // that starts the main loop.
    EXPECT_EQ(card(7)->getCardPhase(), EvolveEventCardView::kDeal);
    closeTutorialDialog();
    EXPECT_TRUE(scene()->isMainLoopRunning());

    ASSERT_TRUE(runUntilChoosing());
    ASSERT_TRUE(pickThreeCards());
    auto* title = scene()->getObjectAs<engine::LabelBMFont>("titleLabel");
    EXPECT_EQ(title->getString(), "どのカードにするか１枚選べ…。");
    // Pick number 0 marks a card that was not picked. Such cards stay in the scene and are only
    // made transparent, so they can still be looked up here.
    for (int i = 0; i < 8; ++i) {
        if (card(i)->getPickNumber() == 0) {
            EXPECT_EQ(card(i)->getOpacity(), 0) << "unpicked cards are gone";
        }
    }

    EvolveEventCardView* chosen = pickedCard(2);
    const int id = chosen->getDrawnCharaId(), rareLv = chosen->getDrawnRareLv();
    selectPicked(2);
    auto* confirm = sceneChild<EvolveCharaConfirmView>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getPickedIndex(), 2);
    tapNode(confirm->getOkButton());

    Value chara = storedRecord("SAVED_KEY_CHARA_STATE");
    EXPECT_EQ(chara.get("charaId").asInt(), id);
    EXPECT_EQ(chara.get("rareLv").asInt(), rareLv);
    // The fallback of -1 lets a missing field fail the check; with a fallback of 0 it would look
    // like a stored 0.
    EXPECT_EQ(chara.get("exp").asInt(-1), 0);
    EXPECT_EQ(storedRecord("SAVED_KEY_CHARA_EVOLVE_HISTORY").get(cardKey(chosen)).asString(), "1700000000");
    // No level was stored, so the first kept card leads to level 1 and reveals that level's hint.
    // Here the hint also counts as purchased at once, which a later evolution does not do.
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PLAYER_LV"), 1);
    EXPECT_EQ(storedText("SAVED_KEY_FOUND_RECIPE_HINT_LIST1"), "1700000000");
    EXPECT_EQ(storedText("SAVED_KEY_PURCHAED_RECIPE_HINT_LIST1"), "1");
    EXPECT_EQ(PelkaGlobalData::getTutorialState(1), 1);
    // Stays 0 for the first card; the later evolution in the next test sets it to 1.
    EXPECT_EQ(storedInt("SAVED_KEY_IS_EVOLVE_DONE"), 0);

    // In a later evolution the detail is open 0.7 seconds after confirming (0.4 + 0.3 in the next
    // test), so its absence at this moment means something.
    runFor(0.7f);
    EXPECT_EQ(sceneChild<CharaDetailView>(), nullptr) << "the first card goes straight to the field";
    runFor(1.0f);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 0);
    EXPECT_TRUE(root_->getTabBar()->isVisible());
    EXPECT_EQ(audio_->music, PelkaSoundManager::kBgmTrack1);
}

TEST_F(EvolveSceneTest, ALaterEvolutionWithANormalGachaPaidInHeartsShowsTheNewCard) {
    // Player level 5 with 20000 hearts and no dia. The level 1 gacha costs 15000 hearts, which
    // leaves the 5000 checked below.
    storeLaterRun(5, 20000, 0);
    openRoot();
    ASSERT_FALSE(scene()->isFirstEvolve());
    EXPECT_TRUE(scene()->isMainLoopRunning());
    EXPECT_EQ(tutorialDialog(), nullptr);
    ASSERT_TRUE(runUntilChoosing());
    EXPECT_TRUE(scene()->isButtonBlinking());
    EXPECT_TRUE(scene()->getObject("currentMoney")->isVisible());

    // Buttons are numbered from 0 and gacha levels from 1, so button 0 asks for level 1.
    tapNode(scene()->getObject("gachaButton0"));
    auto* gacha = sceneChild<EvolveGachaConfirmView>();
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->getGachaLv(), 1);
    tapNode(gacha->getPayButton(EvolveGachaConfirmView::kPayByMoney));
    frames(1);
    EXPECT_EQ(scene()->getGachaLevel(), 1);
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_MONEY"), 5000);
    EXPECT_FALSE(scene()->isButtonBlinking());
    EXPECT_TRUE(card(0)->getChildByTag(EvolveEventCardView::kFrameTag)->isVisible());

    // By now the paid dialog is gone, so a confirm view found after the next tap could only have
    // been opened by the second button.
    runFor(0.3f);
    tapNode(scene()->getObject("gachaButton1"));  // paid once: the buttons are off
    EXPECT_EQ(sceneChild<EvolveGachaConfirmView>(), nullptr);

    ASSERT_TRUE(pickThreeCards());
    EXPECT_EQ(scene()->getDrawPhase(), EvolveScene::kDrawDone);
    // Cancelling a choice leaves the three cards selectable.
    selectPicked(1);
    tapNode(sceneChild<EvolveCharaConfirmView>()->getNoButton());
    frames(1);
    EXPECT_EQ(sceneChild<EvolveCharaConfirmView>(), nullptr);
    // Takes another card than the cancelled one, so a selection left over from pick 1 would show
    // up in the stored character.
    EvolveEventCardView* chosen = pickedCard(3);
    selectPicked(3);
    tapNode(sceneChild<EvolveCharaConfirmView>()->getOkButton());

    EXPECT_EQ(storedRecord("SAVED_KEY_CHARA_STATE").get("charaId").asInt(), chosen->getDrawnCharaId());
    // The level rises from 5 to 6, and the hint revealed is that of the level reached, not of the
    // one left.
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PLAYER_LV"), 6);
    EXPECT_EQ(storedText("SAVED_KEY_FOUND_RECIPE_HINT_LIST6"), "1700000000");
    EXPECT_EQ(storedText("SAVED_KEY_PURCHAED_RECIPE_HINT_LIST1"), "<absent>");
    EXPECT_EQ(storedInt("SAVED_KEY_IS_EVOLVE_DONE"), 1);
    runFor(0.4f);
    // The two checks belong together: the cards not chosen fade out while the chosen one stays
    // fully opaque until the detail opens.
    EXPECT_EQ(pickedCard(1)->getChildByTag(EvolveEventCardView::kFaceTag)->getOpacity(), 0);
    EXPECT_EQ(chosen->getChildByTag(EvolveEventCardView::kFaceTag)->getOpacity(), 255);

    runFor(0.3f);
    auto* detail = sceneChild<CharaDetailView>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCharaId(), chosen->getDrawnCharaId());
    EXPECT_EQ(detail->getDrawType(), 0);
    runFor(0.5f);
    tapNode(detail->getCloseButton());
    // The two waits enclose the scene change: it has not happened 0.9 seconds after closing the
    // detail, but has by 1.1 seconds.
    runFor(0.9f);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 7);
    runFor(0.2f);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 0);
}

TEST_F(EvolveSceneTest, TheKeptCardRaisesTheLevelAndRevealsTheHintOfItUpToLevel38) {
    struct Case {
        int playerLv;
        bool revealsHint;
    };
    // The limit applies to the level reached. From 37 the player comes to 38, whose hint is
    // revealed; from 38 the player comes to 39 and no hint is stored, though the level still
    // rises.
    for (Case c : {Case{5, true}, Case{37, true}, Case{38, false}, Case{45, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.playerLv));
        storeLaterRun(c.playerLv, 0, 0);
        openRoot();
        scene()->eventFromView("onFixEvolveChara", cardEvent(8, 3, 1));
        // Were this answer accepted, the level would rise by two and character 9 would replace 8
        // in the card record and join the history.
        scene()->eventFromView("onFixEvolveChara", cardEvent(9, 1, 2));  // a second answer changes nothing
        EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PLAYER_LV"), c.playerLv + 1);
        Value chara = storedRecord("SAVED_KEY_CHARA_STATE");
        EXPECT_EQ(chara.get("charaId").asInt(), 8);
        EXPECT_EQ(chara.get("rareLv").asInt(), 3);
        EXPECT_TRUE(PelkaGlobalData::isCharacterInHistory(8, 3));
        EXPECT_FALSE(PelkaGlobalData::isCharacterInHistory(9, 1));
        EXPECT_EQ(storedText("SAVED_KEY_FOUND_RECIPE_HINT_LIST" + std::to_string(c.playerLv + 1)) != "<absent>",
                  c.revealsHint);
        // The running game has to end before the next pass opens another. The scene's run state is
        // static, so it is reset separately; otherwise the next case would start from the one
        // before it.
        director().end();
        forgetGame();
        EvolveScene::resetRunState();
    }
}

TEST_F(EvolveSceneTest, ADamagedPlayerLevelNeitherWrapsNorGoesBelowOne) {
    // Adding one to INT32_MAX would overflow, so that level is kept as it is and reveals nothing.
    // Adding one to -5 would give -4, so the result is lifted to 1 and hint 1 is revealed.
    struct Case {
        int storedLv, keptLv;
        const char* hint1;
    };
    // The store is kept between the cases: the one that reveals hint 1 comes last.
    for (Case c : {Case{INT32_MAX, INT32_MAX, "<absent>"}, Case{-5, 1, "1700000000"}}) {
        SCOPED_TRACE("level " + std::to_string(c.storedLv));
        storeLaterRun(c.storedLv, 0, 0);
        openRoot();
        scene()->eventFromView("onFixEvolveChara", cardEvent(8, 3, 1));
        EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PLAYER_LV"), c.keptLv);
        EXPECT_EQ(storedText("SAVED_KEY_FOUND_RECIPE_HINT_LIST1"), c.hint1);
        // This key would be written if the hint were stored for -5 + 1 before the level is
        // limited.
        EXPECT_EQ(storedText("SAVED_KEY_FOUND_RECIPE_HINT_LIST-4"), "<absent>");
        director().end();
        forgetGame();
        EvolveScene::resetRunState();
    }
}

TEST_F(EvolveSceneTest, OnlyAGachaOfTheTableAtItsPriceIsApplied) {
    // Pay type 1 takes hearts and 2 takes dia. The amount is what the message claims to pay, so it
    // can disagree with the price table.
    struct Case {
        const char* name;
        int gachaLv, payType, amount;
        bool applied;
        // The default purse covers level 1 at 15000 hearts and the special at 20 dia, but not the
        // 100000 hearts of the last case. Two cases hold exactly the price, to show that paying
        // down to 0 is allowed.
        int money = 50000, dia = 30;  // what the player holds
    };
    const Case cases[] = {
        {"hearts, level 1 at its price", 1, 1, 15000, true},
        {"hearts, all the player holds", 1, 1, 15000, true, 15000, 0},
        {"dia, all the player holds", 2, 2, 5, true, 0, 5},
        {"dia, special at its price", 3, 2, 20, true},
        {"another pay type", 1, 3, 15000, false},
        {"pay type 0", 2, 0, 5, false},
        {"amount 0", 2, 2, 0, false},
        {"below the price", 2, 1, 99999, false},
        {"above the price", 1, 2, 2, false},
        {"hearts for the special, which takes only dia", 3, 1, 0, false},
        {"level 0", 0, 1, 0, false},
        {"level 4", 4, 2, 1, false},
        {"more than the player holds", 2, 1, 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeLaterRun(5, c.money, c.dia);
        openRoot();
        // Sent without the dialog, so the scene itself has to compare level, pay type, amount and
        // balance.
        scene()->eventFromView("onExecGacha", Value::array({Value(c.gachaLv), Value(c.payType), Value(c.amount)}));
        EXPECT_EQ(scene()->getGachaLevel(), c.applied ? c.gachaLv : 0);
        // Both amounts are 0 for a refused message, so the balances must then be unchanged. For
        // the first case hearts go from 50000 to 35000 and dia stays at 30: one currency pays, the
        // other is left alone.
        int heartsPaid = c.applied && c.payType == 1 ? c.amount : 0;
        int diaPaid = c.applied && c.payType == 2 ? c.amount : 0;
        EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_MONEY"), c.money - heartsPaid);
        EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PURCHASE_ITEM"), c.dia - diaPaid);
        director().end();
        forgetGame();
        EvolveScene::resetRunState();
    }
}

TEST_F(EvolveSceneTest, AnEmptyCardTableOffersNoCardAndKeepsTheStoredOne) {
    // Put in place before the scene opens, so that the card table is already empty when cards are
    // drawn.
    engine::Platform::setFiles(std::make_unique<testsupport::LayeredAssetFiles>(
        VELUNE_TEST_FIXTURE_DIR "/evolution/empty-cards", VELUNE_TEST_ASSET_DIR));
    storeLaterRun(5, 0, 0);  // the stored card is 3 of class 1
    engine::LogCapture log;
    openRoot();
    ASSERT_TRUE(runUntilChoosing());
    tapNode(scene()->getObject("execButton"));
    ASSERT_TRUE(runUntil([&] { return pickedCard(3) != nullptr; }));
    runFor(3.0f);  // the picked cards turn over and move to the centre
    for (int pick = 1; pick <= 3; ++pick) {
        SCOPED_TRACE(pick);
        ASSERT_NE(pickedCard(pick), nullptr);
        EXPECT_FALSE(pickedCard(pick)->getSelectButton()->isVisible());
        // Where the select button would be: nothing to confirm.
        tapNode(pickedCard(pick)->getSelectButton());
        // Sends the selection a visible button would send, to show that the scene refuses it by
        // itself and does not rely on the button being hidden.
        scene()->eventFromView("onCardSelected", cardEvent(pickedCard(pick)->getDrawnCharaId(), 0, pick));
        EXPECT_EQ(sceneChild<EvolveCharaConfirmView>(), nullptr);
    }
    // Character 0 of class 0 is no card, so the fix is dropped as a whole: card 3 of class 1 and
    // level 5 both stay.
    scene()->eventFromView("onFixEvolveChara", cardEvent(0, 0, 1));
    Value chara = storedRecord("SAVED_KEY_CHARA_STATE");
    EXPECT_EQ(chara.get("charaId").asInt(), 3);
    EXPECT_EQ(chara.get("rareLv").asInt(), 1);
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PLAYER_LV"), 5);
    EXPECT_TRUE(log.contains("is not in the card table"));
}

TEST_F(EvolveSceneTest, AboveLevel37TheLastLevelsTutorialIsShown) {
    // 38 is the first level that gets the dialog, and its row, 39, is the level this evolution
    // leads to.
    for (auto [playerLv, shown] : {std::pair{37, false}, std::pair{38, true}}) {
        SCOPED_TRACE("level " + std::to_string(playerLv));
        storeLaterRun(playerLv, 0, 0);
        // A tutorial marked as seen is not shown again. Removing the mark in both passes leaves
        // the player level as the only difference between them.
        engine::Platform::settings().remove("SAVED_KEY_TUTORIAL39");
        openRoot();
        if (shown) {
            ASSERT_NE(tutorialDialog(), nullptr);
            EXPECT_EQ(tutorialDialog()->getRowNumber(), 39);
        } else {
            EXPECT_EQ(tutorialDialog(), nullptr);
        }
        director().end();
        forgetGame();
        EvolveScene::resetRunState();
    }
}

TEST_F(EvolveSceneTest, TheCardsDrawnFollowTheWeightsOfTheGachaPaid) {
    // Seeded draws through the scene after paying each gacha, at level 45
    // (history and completed classes no longer count), one second apart as
    // the picks of separate visits would be. Each class share must lie within
    // the tolerance of its weight: about four standard deviations for the
    // number of draws, far below the gap between the levels' weights.
    struct Case {
        int gachaLevel;
        // Weights of classes 1 to 4 in thousandths; each row adds up to 1000.
        std::array<int, 4> perMille;
        int draws;
        // For a share of 0.5 over 4000 draws one standard deviation is about 0.008, and four make
        // roughly 0.03. Over 100 draws it is 0.05, hence 0.2.
        double tolerance;
    };
    const Case cases[] = {
        {0, {710, 280, 8, 2}, 4000, 0.03},
        {1, {500, 480, 17, 3}, 4000, 0.03},
        {2, {350, 340, 300, 10}, 4000, 0.03},
        // The special gacha draws only cards not owned: here n 5 and sr 25,
        // evenly. Each of its draws reads the history once a card row, so
        // fewer draws.
        {3, {500, 0, 0, 500}, 100, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gacha level " + std::to_string(c.gachaLevel));
        // Enough dia for any gacha, which is then paid at its table price.
        storeLaterRun(45, 0, 9999);
        // The predicate says which cards are owned. All but card 5 of class 1 and card 25 of class
        // 4 are, so the special gacha has just these two left and classes 2 and 3 must stay at
        // zero.
        if (c.gachaLevel == 3)
            storeHistoryWhere([](int id, int lv) { return !(id == 5 && lv == 1) && !(id == 25 && lv == 4); });
        openRoot();
        if (c.gachaLevel != 0)
            scene()->eventFromView("onExecGacha",
                                   Value::array({Value(c.gachaLevel), Value(EvolveGachaConfirmView::kPayByDia),
                                                 Value(EvolveGachaConfirmView::priceOf(
                                                     c.gachaLevel, EvolveGachaConfirmView::kPayByDia))}));
        // Stops here if the payment was refused, since the draws would then follow the weights of
        // another gacha.
        ASSERT_EQ(scene()->getGachaLevel(), c.gachaLevel);
        // Seeded after opening and paying, so random numbers used up to then do not shift the
        // sequence of draws.
        engine::Clock::instance().srand48(17);
        std::array<int, 4> drawn{};
        for (int i = 0; i < c.draws; ++i) {
            engine::Clock::instance().advance(1);
            Value row = scene()->getSomeCardFromCurrentState();
            // Column 7 holds the class as text. Text that is no number becomes 0, which the range
            // check below rejects before the value is used as an index.
            int rareLv = std::atoi(row.at(7).asString().c_str());
            ASSERT_TRUE(rareLv >= 1 && rareLv <= 4) << rareLv;
            ++drawn[size_t(rareLv - 1)];
        }
        // For the first case, class 1 passes with 2720 to 2960 of its 4000 draws, that is 0.71
        // give or take 0.03.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(drawn[k] / double(c.draws), c.perMille[k] / 1000.0, c.tolerance) << "class " << k + 1;
        director().end();
        forgetGame();
        EvolveScene::resetRunState();
    }
}

TEST_F(EvolveSceneTest, DamagedSavesStillGiveACard) {
    // A card record that does not parse, an opening tutorial already marked
    // and a history that is not a record.
    engine::Platform::settings().setString("SAVED_KEY_CHARA_STATE", "garbage");
    engine::Platform::settings().setString("SAVED_KEY_CHARA_EVOLVE_HISTORY", "@@");
    storeInt("SAVED_KEY_TUTORIAL1", 1);
    engine::LogCapture log;
    openRoot();
    EXPECT_TRUE(scene()->isFirstEvolve());
    EXPECT_TRUE(log.contains("no card record stored"));
    EXPECT_TRUE(scene()->isMainLoopRunning()) << "no tutorial will come to start the cards";

    // Both messages have the wrong shape, one value where three are expected and a text in place
    // of an array. They must change nothing and must not use up the one answer the scene accepts,
    // as a real card is confirmed below.
    scene()->eventFromView("onExecGacha", Value::array({Value(1)}));
    scene()->eventFromView("onFixEvolveChara", Value("not a card"));
    EXPECT_EQ(storedInt("SAVED_KEY_CURRENT_PLAYER_LV"), 0);

    ASSERT_TRUE(runUntilChoosing());
    ASSERT_TRUE(pickThreeCards());
    EvolveEventCardView* chosen = pickedCard(1);
    selectPicked(1);
    tapNode(sceneChild<EvolveCharaConfirmView>()->getOkButton());
    Value history = storedRecord("SAVED_KEY_CHARA_EVOLVE_HISTORY");
    // The unreadable history counts as empty, so the new record holds the chosen card and nothing
    // else.
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(history.get(cardKey(chosen)).asString(), "1700000000");
    EXPECT_EQ(storedRecord("SAVED_KEY_CHARA_STATE").get("charaId").asInt(), chosen->getDrawnCharaId());
}

}  // namespace
