// The field: building from fresh and existing saves, the plate and hunt
// target timers, plate recovery with dia, the feed button gate and the
// hand-over to the evolution scene.
#include <gtest/gtest.h>

#include "core/ExternalShareManager.h"
#include "field/CharaFeedView.h"
#include "field/ExpWindowView.h"
#include "ui/MaterialTypeIcon.h"
#include "field/ProductsSideTableView.h"
#include "field/UsePuchaseItemConfirmView.h"
#include "engine/nodes/Menu.h"
#include "ui/CurrentPurchaseItemView.h"
#include "FieldFixture.h"

using engine::Value;
using fieldtest::kNow;

namespace {

// Checks the field from three sides at once: the live views, the slot tables and the saved
// settings have to agree. Saved state is as a rule written before launch(), because the field is
// built from it; after that a test moves the clock with advance() and runs frames() so that the
// timers can act on the new time. Refills, meals and the product table are driven by calling the
// field's own entry points or by tapping its nodes. Parameterised fixtures derive from this class
// to run one scenario over a table of cases.
class FieldSceneTest : public fieldtest::FieldFixture {
protected:
    // Walks the children of "secondView" and returns the first that casts to the confirmation, or
    // null when none is open. Tests use both answers. After a tap on OK they look the view up
    // again and do not read through the old pointer, since the tap takes the view away.
    UsePuchaseItemConfirmView* confirmView() {
        for (auto& child : field_->getObject("secondView")->getChildren())
            if (auto* v = dynamic_cast<UsePuchaseItemConfirmView*>(child.get())) return v;
        return nullptr;
    }
};

TEST_F(FieldSceneTest, BuildsItsNamedViewsInTheirLayersFromAFreshCard) {
    // Cleared before launch() so that the 1 expected further down can only come from the launch
    // itself.
    setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 2), 0);
    launch();
    struct Named { const char* name; int z; };
    // Only the first entry names its type. The element type of the list is deduced from it, as the
    // bare braces after it give the compiler nothing to deduce from.
    for (Named n : {Named{"charaView", 2}, {"huntBaseView", 3}, {"charaFeedBaseView", 4}, {"materialIcon1", 5},
                    {"materialIcon4", 5}, {"expBar", 5}, {"currentMoney", 5}, {"currentPurchaseItem", 5},
                    {"feedButton", 5}, {"shareBoostIcon", 5}, {"secondView", 55}, {"effectBaseView", 56},
                    {"prizeBaseView", 57}}) {
        engine::Node* node = field_->getObject(n.name);
        ASSERT_NE(node, nullptr) << n.name;
        EXPECT_EQ(node->getZOrder(), n.z) << n.name;
        EXPECT_EQ(node->getParent(), field_) << n.name;
    }
    // Field layers span the screen with their top left at (0, 568).
    engine::Node* hunt = field_->getObject("huntBaseView");
    EXPECT_EQ(hunt->convertToWorldSpace({0, 0}), engine::Vec2(0, 0));
    EXPECT_FALSE(field_->getObject("shareBoostIcon")->isVisible());
    EXPECT_EQ(field_->getObject("materialIcon3")->getPosition(), engine::Vec2(480, 924));

    // The card: portrait picture, cap of level 1, "expBar" the experience still missing.
    EXPECT_EQ(chara()->getImageSizeType(), 1);
    // A fresh card has earned nothing yet, so the missing experience equals the whole cap and one
    // number serves both checks.
    int cap = ExternalShareManager::sharedManager()->getLevelExp(1);
    EXPECT_EQ(chara()->getExpCap(), cap);
    EXPECT_EQ(field_->getObjectAs<ExpWindowView>("expBar")->getShownValue(), cap);
    EXPECT_EQ(getInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 2)), 1);  // the field's tutorial was shown
    EXPECT_TRUE(targets().empty());
    EXPECT_EQ(plateCount(), 0u);
}

TEST_F(FieldSceneTest, RestoresTargetsAndPlatesOfAnEarlierVisit) {
    // An entry reads type, underscore, amount: "3_1" is one unit of type 3.
    setHuntList({"1_2", "3_1", "2_5"});
    setInt(SettingsKeys::kCurrentPlateNum, 3);
    launch();
    auto found = targets();
    ASSERT_EQ(found.size(), 3u);
    // Slots in list order.
    for (auto* t : found) {
        // Indexed by each target's own slot, so the check does not depend on the order in which
        // targets() returns them.
        const char* want[] = {"1_2", "3_1", "2_5"};
        EXPECT_EQ(std::to_string(t->getTargetObjId()) + "_" + std::to_string(t->getCreatedAmount()),
                  want[t->getTargetIndex()]);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(field_->huntSlot(i), 1);
    EXPECT_EQ(field_->huntSlot(3), 0);
    EXPECT_EQ(plateCount(), 3u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(field_->plateSlot(i), i < 3 ? 1 : 0);
    EXPECT_EQ(huntList(), (std::vector<std::string>{"1_2", "3_1", "2_5"}));  // restoring writes nothing
}

TEST_F(FieldSceneTest, DamagedSavesAreRepairedWithALogLine) {
    // Twenty entries in all. Two are dropped as unreadable, which leaves eighteen; the hunt table
    // has fourteen slots, so four of the "4_1" go as well. The 40 plates are cut to the eight
    // plate slots in the same way.
    std::vector<std::string> list = {"1_2", "garbage", "9_3", "2_0"};
    for (int i = 0; i < 16; ++i) list.push_back("4_1");
    setHuntList(list);
    setInt(SettingsKeys::kCurrentPlateNum, 40);
    engine::LogCapture log;
    launch();
    EXPECT_TRUE(log.contains("damaged"));
    EXPECT_EQ(targets().size(), 14u);
    EXPECT_EQ(huntList().size(), 14u);  // the list matches the field again
    EXPECT_EQ(huntList()[0], "1_2");
    EXPECT_EQ(huntList()[1], "2_1");    // "garbage" and type 9 dropped; amount 0 stands for the level (1)
    EXPECT_EQ(plateCount(), 8u);
    // No check follows. The repaired field only has to get through a few frames without crashing.
    frames(3);
}

TEST_F(FieldSceneTest, HuntEntriesThatAreNotAMaterialAndACountAreDroppedWithALogLine) {
    setHuntList({"garbage", "x_y", "_", "", "2_x", "x_2", "1_2_3", "5_1", "-1_2", "3_1", "0_2"});
    engine::LogCapture log;
    launch();
    // The bars belong to the logged text, so a short entry such as "_" cannot match inside a
    // longer one. The empty entry is not searched for; only the final count of two covers it.
    for (const char* entry : {"|garbage|", "|x_y|", "|_|", "|2_x|", "|x_2|", "|1_2_3|", "|5_1|", "|-1_2|"})
        EXPECT_TRUE(log.contains(std::string("hunt target ") + entry + " is not a material and a count")) << entry;
    // The two real entries stay; the written type 0 has drawn a material.
    ASSERT_EQ(huntList().size(), 2u);
    EXPECT_EQ(huntList()[0], "3_1");
    // Any of the four types may be drawn for type 0, but the written amount of 2 has to survive,
    // and so does the entry's place after "3_1".
    const std::string drawn = huntList()[1];
    EXPECT_TRUE(drawn == "1_2" || drawn == "2_2" || drawn == "3_2" || drawn == "4_2") << drawn;
    EXPECT_EQ(targets().size(), 2u);
}

// One gap between the saved feed date and now, with its expected result. The interval has to be
// exceeded, not just reached: 10 seconds bring no plate, 11 bring one and 21 bring two. During a
// boost the step from none to one lies between 5 and 6 seconds.
struct TimerCase {
    const char* name;
    // Negative values put the saved date in the future, as after a clock set back.
    int secondsAgo;
    bool boost;
    size_t plates;
    // Whether the saved date moves to now. When no plate comes it must stay, or the seconds
    // already waited would be lost and frequent visits could hold back the next plate.
    bool timeStored;
};

class FieldTimerTest : public FieldSceneTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(FieldTimerTest, PlatesComeWhenMoreThanOneIntervalHasPassed) {
    const TimerCase& c = GetParam();
    // The cast makes a negative gap work through unsigned wrap-around: for -100 the subtraction
    // yields kNow + 100.
    setTime(SettingsKeys::kLastProductFeedDate, kNow - std::uint32_t(c.secondsAgo));
    // The boost begins at this very moment, yet the seconds before it are already measured with
    // the shorter interval: a gap of 6 brings a plate.
    if (c.boost) {
        setText(SettingsKeys::kBoostTime, TextNumber::fromUnsigned(kNow));
    }
    launch();
    frames(1);
    EXPECT_EQ(plateCount(), c.plates);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPlateNum), int(c.plates));
    EXPECT_EQ(getText(SettingsKeys::kLastProductFeedDate),
              TextNumber::fromUnsigned(c.timeStored ? kNow : kNow - std::uint32_t(c.secondsAgo)));
}

// The last two rows both end at the eight plate slots. An hour would be worth hundreds of plates,
// and a date in the future fills the table and is replaced by the current time, so the timer does
// not stay stuck behind it.
INSTANTIATE_TEST_SUITE_P(Cases, FieldTimerTest,
                         ::testing::Values(TimerCase{"Exactly10s", 10, false, 0, false},
                                           TimerCase{"After11s", 11, false, 1, true},
                                           TimerCase{"After21s", 21, false, 2, true},
                                           TimerCase{"BoostAfter5s", 5, true, 0, false},
                                           TimerCase{"BoostAfter6s", 6, true, 1, true},
                                           TimerCase{"ClockSetBack", -100, false, 8, true},
                                           TimerCase{"AfterAnHour", 3600, false, 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldSceneTest, AfterALongAbsenceEachUnlockedTypeGetsTwoTargets) {
    // Dates are numbered from 0 and types from 1, so date n belongs to type n + 1.
    for (int n = 0; n < 4; ++n)
        setTime(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, n), kNow - 3600);
    launch();
    // Set between launch() and the first frame. The targets that are due are born in that frame,
    // so the lock already applies to them.
    PelkaGlobalData::setArchive(3, 0);  // drum locked
    frames(1);
    // Five entries so that the type numbers 1 to 4 index it directly; entry 0 stays unused.
    int perType[5] = {};
    for (auto* t : targets()) ++perType[t->getTargetObjId()];
    EXPECT_EQ(perType[1], 2);
    EXPECT_EQ(perType[2], 2);
    EXPECT_EQ(perType[3], 0);
    EXPECT_EQ(perType[4], 2);
    EXPECT_EQ(huntList().size(), 6u);
    EXPECT_EQ(getText(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, 0)), TextNumber::fromUnsigned(kNow));
    // Date 2 belongs to the locked type 3. Nothing was born for it, so its date stays as saved.
    EXPECT_EQ(getText(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, 2)),
              TextNumber::fromUnsigned(kNow - 3600));

    // While the field is shown a type gets a new target every 11 seconds.
    advance(10);
    frames(1);
    EXPECT_EQ(targets().size(), 6u);
    advance(1);
    frames(1);
    // The three unlocked types bring one each, 6 + 3 = 9. Every one of them now has three targets,
    // so the limit of two applies to the return after an absence and not to play.
    EXPECT_EQ(targets().size(), 9u);
}

TEST_F(FieldSceneTest, ATargetOfADamagedLevelIsStoredAsItIsShownAndLeavesTheListWhenPicked) {
    PelkaGlobalData::setArchive(1, 15);  // beyond the highest level, 10
    // Eleven seconds are just enough for a single target of type 1.
    setTime(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, 0), kNow - 11);
    launch();
    frames(1);
    auto found = targets();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getCreatedAmount(), HuntTargetView::kMaxAmount);
    // The entry carries the limited amount 10 and not the level 15. A pick takes the target's
    // entry out of this list, so the stored text has to agree with what the target shows.
    EXPECT_EQ(huntList(), std::vector<std::string>{"1_10"});

    // The target has to be past its fade-in before the pick.
    frames(HuntTargetView::kAppearFrames);
    ASSERT_EQ(found[0]->onPicked(), 1);
    frames(2);
    // The fixture's stock of 20 plus the 10 units of the target. The units are credited in the
    // frames after the pick, not by onPicked() itself.
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(1), 30);
    EXPECT_TRUE(huntList().empty());
}

TEST_F(FieldSceneTest, AFullHuntTableBuildsNoWaitingTime) {
    std::vector<std::string> full(14, "1_1");
    setHuntList(full);
    launch();
    advance(30);
    frames(1);
    EXPECT_EQ(targets().size(), 14u);
    // The date in memory moves on although nothing was born. Otherwise a slot freed later would be
    // filled at once from the thirty seconds spent waiting. The saved date keeps its earlier
    // value.
    EXPECT_EQ(PelkaGlobalData::sharedManager()->lastHuntTargetBornDates[0], kNow + 30);
    EXPECT_EQ(getText(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, 0)), TextNumber::fromUnsigned(kNow));
}

TEST_F(FieldSceneTest, RecoveringPlatesCostsOneDiaAndFillsEveryFreeSlot) {
    setInt(SettingsKeys::kCurrentPlateNum, 3);
    launch();
    int dia = PelkaGlobalData::getCurrentPurchaseItemValue();
    field_->eventFromView("onRecoverPlate", Value());
    UsePuchaseItemConfirmView* confirm = confirmView();
    ASSERT_NE(confirm, nullptr);
    // The dia display is lifted from layer 5 to the layer of "secondView" while the question is
    // open, and drops back once it is answered.
    EXPECT_EQ(field_->getObject("currentPurchaseItem")->getZOrder(), 55);
    EXPECT_TRUE(confirm->getOkButton()->isEnabled());
    frames(15);
    // These seconds also set the refill apart from the launch, so the date checks below can only
    // pass if the refill itself wrote the time.
    advance(5);  // within the plate interval: the timer brings none
    tapNode(confirm->getOkButton());
    frames(1);
    EXPECT_EQ(confirmView(), nullptr);
    EXPECT_EQ(plateCount(), 8u);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPlateNum), 8);
    // The price is per refill, not per plate: five plates were missing here and one dia paid for
    // all of them.
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), dia - 1);
    EXPECT_EQ(field_->getObject("currentPurchaseItem")->getZOrder(), 5);
    // The plate timer counts from the refill, in play and after a restart.
    EXPECT_EQ(getText(SettingsKeys::kLastProductFeedDate), TextNumber::fromUnsigned(kNow + 5));
    EXPECT_EQ(PelkaGlobalData::sharedManager()->lastProductFeedDate, kNow + 5);
    EXPECT_EQ(dialogRows(), std::vector<int>{37});
}

TEST_F(FieldSceneTest, PlateTimerFillingTheLastSlotWhileTheConfirmationIsOpenMakesOKFree) {
    setInt(SettingsKeys::kCurrentPlateNum, 7);
    setTime(SettingsKeys::kLastProductFeedDate, kNow);
    launch();
    int dia = PelkaGlobalData::getCurrentPurchaseItemValue();
    field_->eventFromView("onRecoverPlate", Value());
    UsePuchaseItemConfirmView* confirm = confirmView();
    ASSERT_NE(confirm, nullptr);
    // One second more than the interval, because the timer acts only when the interval is
    // exceeded.
    advance(int(GameScene::kCreationInterval) + 1);
    frames(15);
    ASSERT_EQ(plateCount(), 8u);  // the timer's plate
    tapNode(confirm->getOkButton());
    frames(1);
    EXPECT_EQ(confirmView(), nullptr);
    // The free slots are looked at again when OK is tapped. The table has filled up since the
    // question opened, so nothing is charged and the player gets row 36, the answer for a full
    // table, instead of row 37 for a refill.
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPurchaseItem), dia);
    EXPECT_EQ(dialogRows(), std::vector<int>{36});
}

TEST_F(FieldSceneTest, ThePlateOfAMealFadingOutCountsAsFreeForTheRefill) {
    setInt(SettingsKeys::kCurrentPlateNum, 8);
    launch();
    int dia = PelkaGlobalData::getCurrentPurchaseItemValue();
    field_->execPutProduct(PelkaGlobalData::getProductInfoFromId(1));
    ASSERT_EQ(plateCount(), 8u);  // the eaten plate still fades out
    field_->eventFromView("onRecoverPlate", Value());
    UsePuchaseItemConfirmView* confirm = confirmView();
    ASSERT_NE(confirm, nullptr);
    // Going by the eight views on the field, the refill would be refused with row 36. The question
    // opens because the fading plate is already left out of the count.
    EXPECT_TRUE(dialogRows().empty());
    frames(15);
    tapNode(confirm->getOkButton());
    frames(30);
    // Seven old plates and the new one. A ninth view would mean that the eaten plate had stayed.
    EXPECT_EQ(plateCount(), 8u);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPlateNum), 8);
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), dia - 1);
}

TEST_F(FieldSceneTest, RecoveringWithEightPlatesOrWithoutDiaCostsNothing) {
    setInt(SettingsKeys::kCurrentPlateNum, 8);
    launch();
    int dia = PelkaGlobalData::getCurrentPurchaseItemValue();
    field_->eventFromView("onRecoverPlate", Value());
    EXPECT_EQ(confirmView(), nullptr);
    EXPECT_EQ(dialogRows(), std::vector<int>{36});
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), dia);

    // The confirmation's OK needs the cost: with 0 dia it is disabled.
    PelkaGlobalData::addPurchaseItemValue(-1000);
    // With eight plates the event never opens the question, so the view is built by hand to reach
    // its state without dia.
    auto view = UsePuchaseItemConfirmView::createWithParamParent([] {
        Value r = Value::dictionary();
        r.set("confirmType", 1);
        return r;
    }(), field_);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->getOkButton()->isEnabled());
    ASSERT_NE(view->getChildByTag(UsePuchaseItemConfirmView::kNotEnoughTag), nullptr);
    EXPECT_TRUE(view->getChildByTag(UsePuchaseItemConfirmView::kNotEnoughTag)->isVisible());
}

TEST_F(FieldSceneTest, DiaThatArriveWhileTheRefillQuestionIsOpenEnableItsOK) {
    setInt(SettingsKeys::kCurrentPlateNum, 3);
    setInt(SettingsKeys::kCurrentPurchaseItem, 0);
    launch();
    field_->eventFromView("onRecoverPlate", Value());
    UsePuchaseItemConfirmView* confirm = confirmView();
    ASSERT_NE(confirm, nullptr);
    frames(15);
    EXPECT_FALSE(confirm->getOkButton()->isEnabled());
    PelkaGlobalData::addPurchaseItemValue(5);  // a purchase settled elsewhere
    // The open question follows the balance from frame to frame. If it read the dia only when
    // opening, OK would stay disabled until the player closed it and asked again.
    frames(1);
    EXPECT_TRUE(confirm->getOkButton()->isEnabled());
    EXPECT_FALSE(confirm->getChildByTag(UsePuchaseItemConfirmView::kNotEnoughTag)->isVisible());
    tapNode(confirm->getOkButton());
    frames(1);
    EXPECT_EQ(plateCount(), 8u);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentPurchaseItem), 4);
}

TEST_F(FieldSceneTest, TheFeedButtonWaitsForTutorialSix) {
    setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 6), 0);
    launch();
    field_->onFeedButton();
    EXPECT_FALSE(field_->isSelectingProduct());
    // Row 7 answers the press in place of the product table.
    EXPECT_EQ(dialogRows(), std::vector<int>{7});
}

TEST_F(FieldSceneTest, TheFeedButtonOpensTheTableAndItsCloseButtonEndsIt) {
    launch();
    tapNode(field_->getObject("feedButton"));
    EXPECT_TRUE(field_->isSelectingProduct());
    // Disabled while the table is open, so a second press cannot put another table on top of the
    // first.
    EXPECT_FALSE(field_->getObjectAs<engine::Menu>("feedButton")->isEnabled());
    ProductsSideTableView* table = nullptr;
    for (auto& child : field_->getObject("secondView")->getChildren())
        if (auto* t = dynamic_cast<ProductsSideTableView*>(child.get())) table = t;
    ASSERT_NE(table, nullptr);
    runFor(0.3f);
    EXPECT_EQ(table->getPosition(), engine::Vec2(0, 0));
    table->onCancelProductsSelect();
    EXPECT_FALSE(field_->isSelectingProduct());
    EXPECT_TRUE(field_->getObjectAs<engine::Menu>("feedButton")->isEnabled());
    // No frame has run since the cancel: the table leaves its parent within the call.
    EXPECT_EQ(field_->getObject("secondView")->getChildrenCount(), 0u);
}

// One visit to the field right after an evolution: the player's level, the one hint left unbought,
// and the dialog rows expected. The two flags have defaults so that rows which do not depend on
// them can leave them out.
struct EvolveFollowUp {
    const char* name;
    int level;
    int missingHint;  // 0: every hint bought
    std::vector<int> dialogs;
    bool everyCardCollected = false;
    bool tutorial33Seen = true;
};

class EvolveFollowUpTest : public FieldSceneTest, public ::testing::WithParamInterface<EvolveFollowUp> {};

TEST_P(EvolveFollowUpTest, AfterAnEvolutionMissingScoresAreAnnounced) {
    const EvolveFollowUp& c = GetParam();
    setInt(SettingsKeys::kIsEvolveDone, 1);
    setInt(SettingsKeys::kCurrentPlayerLv, c.level);
    // Buys every hint but one. With missingHint 0 no id matches, so all 38 are bought.
    for (int id = 1; id <= 38; ++id)
        if (id != c.missingHint) setText(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id), "1");
    if (c.everyCardCollected) {
        engine::Value history = engine::Value::dictionary();
        const engine::Value& rows = PelkaGlobalData::getCharaInfoArray();
        // The history is keyed by columns 0 and 7 of a card's row joined with an underscore; the
        // value is a time written as text.
        for (size_t i = 0; i < rows.size(); ++i)
            history.set(rows.at(i).at(0).asString() + "_" + rows.at(i).at(7).asString(), engine::Value("1699990000"));
        PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, PelkaUtil::kValueKindRecord);
    }
    if (!c.tutorial33Seen) setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 33), 0);
    launch();
    // The flag is used up by the launch even when no dialog follows, so the announcement cannot
    // repeat on the next visit.
    EXPECT_EQ(getInt(SettingsKeys::kIsEvolveDone), 0);
    EXPECT_EQ(dialogRows(), c.dialogs);
}

// Hint 17 stays unbought in all the level 39 rows, which shows that row 32 is tied to the level as
// well. At 39 only row 33 can come, and only with every card collected and its tutorial not seen
// before.
INSTANTIATE_TEST_SUITE_P(Cases, EvolveFollowUpTest,
                         ::testing::Values(EvolveFollowUp{"AllBought", 12, 0, {}},
                                           EvolveFollowUp{"OneMissing", 12, 17, {32}},
                                           EvolveFollowUp{"AboveLevel38", 39, 17, {}},
                                           EvolveFollowUp{"AboveLevel38EveryCardFirstTime", 39, 17, {33}, true, false},
                                           EvolveFollowUp{"AboveLevel38EveryCardAgain", 39, 17, {}, true, true},
                                           EvolveFollowUp{"AboveLevel38CardsMissing", 39, 17, {}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
