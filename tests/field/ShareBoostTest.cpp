// The share boost on the field, the share button's wait and post, and the
// review bonus.
#include <gtest/gtest.h>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "field/SNSShareButtonView.h"
#include "ui/CurrencyLabel.h"
#include "ui/DialogTutorialView.h"
#include "FieldFixture.h"
#include "support/RecordingListener.h"

using engine::Value;
using fieldtest::kNow;

namespace {

using testsupport::RecordingListener;

// Follows two rewards that depend on something outside the game: a finished post, which starts the
// boost, and a review, which pays money. The host reports a post by setting a flag that the field
// or the share button finds in its next frame, so the tests set that flag themselves and then run
// a frame. The review bonus moves through a saved state, 0 to 1 on a yes and 1 to 2 on payment,
// which keeps it to a single payment across returns and restarts. The share button is tested
// without the field, with a recording listener as its owner.
class ShareBoostTest : public fieldtest::FieldFixture {
protected:
    // Builds the button for card 1 at rare level 1 and adds it to the running scene so that
    // frames() reaches it. Events for the owner end up in the listener's list.
    engine::RefPtr<SNSShareButtonView> makeButton(RecordingListener* owner) {
        Value record = Value::dictionary();
        record.set("charaId", 1);
        record.set("rareLv", 1);
        record.set("buttonType", 0);
        auto button = SNSShareButtonView::createWithParamParent(record, owner);
        runScene()->addChild(button);
        return button;
    }
    // Folds visibility and text into one string, so a single comparison also catches a label that
    // has the right text but is hidden.
    static std::string countdown(SNSShareButtonView* b) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(b->getChildByTag(SNSShareButtonView::kCountdownLabelTag));
        return label->isVisible() ? label->getString() : "(hidden)";
    }
};

TEST_F(ShareBoostTest, ACompletedPostShowsTheIconForSixtySeconds) {
    launch();
    engine::Node* icon = field_->getObject("shareBoostIcon");
    EXPECT_FALSE(icon->isVisible());
    setInt(SettingsKeys::kIsBoostDone, 1);  // the host after a post
    frames(1);
    EXPECT_TRUE(icon->isVisible());
    // The flag is cleared as soon as it is read, so one post starts one boost. The start time goes
    // both to the settings and to the shared data.
    EXPECT_EQ(getInt(SettingsKeys::kIsBoostDone), 0);
    EXPECT_EQ(getText(SettingsKeys::kBoostTime), TextNumber::fromUnsigned(kNow));
    EXPECT_EQ(PelkaGlobalData::sharedManager()->shareBoostStartTime, kNow);

    // The icon bobs and rests again every 120 frames.
    frames(58);
    EXPECT_LT(field_->getShareBoostIconPos().y, GameScene::kShareBoostIconRestY - 2.8f);
    frames(60);
    EXPECT_FLOAT_EQ(field_->getShareBoostIconPos().y, GameScene::kShareBoostIconRestY);

    // The sixtieth second still belongs to the boost; the icon goes in the sixty-first.
    advance(60);
    frames(1);
    EXPECT_TRUE(icon->isVisible());
    advance(1);
    frames(1);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(field_->getShareBoostIconShown(), 0);
}

TEST_F(ShareBoostTest, TheFieldBuiltDuringABoostShowsTheIcon) {
    setText(SettingsKeys::kBoostTime, TextNumber::fromUnsigned(kNow - 30));
    launch();
    // The test runs no frame of its own after launch(): building the field is enough to show the
    // icon.
    EXPECT_TRUE(field_->getObject("shareBoostIcon")->isVisible());
}

TEST_F(ShareBoostTest, TheShareButtonWaitsAnHourAfterTheBoostStarted) {
    setText(SettingsKeys::kBoostTime, TextNumber::fromUnsigned(kNow - 3599));
    RecordingListener owner;
    auto button = makeButton(&owner);
    // The wait is taken over from the saved boost time when the button is built, before its first
    // frame. Of the 3600 seconds one is left, hence "00 : 01" below.
    EXPECT_EQ(button->getWaitStart(), kNow - 3599);
    frames(1);
    EXPECT_EQ(countdown(button), "00 : 01");
    button->onButton();
    EXPECT_FALSE(host_->called("execOpenSpecialTweet"));  // waiting: no post
    advance(1);
    frames(1);
    // The wait ends on reaching 3600 seconds exactly, and a start of 0 means that no wait is
    // running.
    EXPECT_EQ(button->getWaitStart(), 0u);
    EXPECT_EQ(countdown(button), "(hidden)");
}

TEST_F(ShareBoostTest, TheButtonAsksForTheShareTutorialFirstThenPosts) {
    setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 24), 0);
    PelkaGlobalData::sharedManager();
    RecordingListener owner;
    auto button = makeButton(&owner);
    // While tutorial 24 is unseen, the press only passes its number to the owner. The player has
    // to press again after the tutorial to post.
    button->onButton();
    EXPECT_EQ(owner.events, std::vector<std::string>{"onTutorialEvent 24"});
    EXPECT_FALSE(host_->called("execOpenSpecialTweet"));

    PelkaGlobalData::setTutorialState(24);
    button->onButton();
    ASSERT_TRUE(host_->called("execOpenSpecialTweet"));
    EXPECT_NE(host_->calls.back().find("Images/characters/n/character_n_01.png"), std::string::npos);

    // The host completes the post: this poll starts the boost and the wait.
    setInt(SettingsKeys::kIsBoostDone, 1);
    frames(1);
    EXPECT_TRUE(button->isBoostDetected());
    EXPECT_EQ(button->getWaitStart(), kNow);
    // The frame before this one found the flag and started the wait; the label is checked after
    // one more, when it shows the full hour.
    frames(1);
    EXPECT_EQ(countdown(button), "60 : 00");
}

TEST_F(ShareBoostTest, TheReviewBonusIsCreditedOnce) {
    launch();
    field_->eventFromView("onTutorialDialogDoneWithYes", Value(25));
    EXPECT_EQ(getInt(SettingsKeys::kReviewFlag), 1);
    EXPECT_TRUE(host_->called("execOpenURL"));
    int money = PelkaGlobalData::getCurrentMoney();
    int total = getInt(SettingsKeys::kTotalMoney);

    // Two returns to the app after a single yes. The first pays and moves the flag from 1 to 2, so
    // the second finds nothing to pay.
    for (int i = 0; i < 2; ++i) {
        field_->onBackFromInActive();
        frames(1);
    }
    EXPECT_EQ(getInt(SettingsKeys::kReviewFlag), 2);
    EXPECT_EQ(PelkaGlobalData::getCurrentMoney(), money + 10000);
    // The bonus raises the money in hand but is left out of the total.
    EXPECT_EQ(getInt(SettingsKeys::kTotalMoney), total);
    EXPECT_EQ(dialogRows(), std::vector<int>{26});
}

TEST_F(ShareBoostTest, TheReviewPromptComesOnceOnTheFieldAndItsYesPaysTheBonusInPlay) {
    setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 25), 0);
    setInt(SettingsKeys::kCurrentPlayerLv, 5);
    setInt(SettingsKeys::kCurrentMoney, 500);
    launch();
    ASSERT_EQ(dialogRows(), std::vector<int>{25});
    runFor(0.4f);  // the dialog fades in
    // Dialogs hang on the root, not on the field, and the newest is its last child.
    auto* prompt = dynamic_cast<DialogTutorialView*>(root_->getChildren().back().get());
    ASSERT_NE(prompt, nullptr);
    tapNode(prompt->getChildByTag(DialogTutorialView::kSecondButtonTag));  // yes
    EXPECT_EQ(getInt(SettingsKeys::kReviewFlag), 1);
    EXPECT_TRUE(host_->called("execOpenURL"));

    // The browser takes the app to the background; it comes back on the field.
    AppDelegate::instance().applicationDidEnterBackground();
    AppDelegate::instance().applicationWillEnterForeground();
    frames(2);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentMoney), 10500);
    EXPECT_EQ(getInt(SettingsKeys::kReviewFlag), 2);
    EXPECT_EQ(dialogRows(), std::vector<int>{26});
    auto* money = field_->getObject("currentMoney");
    auto* label = dynamic_cast<engine::LabelBMFont*>(money->getChildByTag(CurrencyLabel::kTag));
    EXPECT_EQ(label->getString(), "10500");

    // Never again: not on the next visits, not after a restart.
    root_->changeScene(1);
    root_->changeScene(0);
    frames(1);
    // Row 26 is the message still open from the payment; no row 25 has joined it.
    EXPECT_EQ(dialogRows(), std::vector<int>{26});
    EXPECT_EQ(getInt(SettingsKeys::kCurrentMoney), 10500);
}

TEST_F(ShareBoostTest, AReviewPromptOpenWhenTheAppIsKilledIsAskedAgainUntilAnswered) {
    const std::string seen = SettingsKeys::numbered(SettingsKeys::kTutorial, 25);
    setInt(seen, 0);
    setInt(SettingsKeys::kCurrentPlayerLv, 5);
    launch();
    ASSERT_EQ(dialogRows(), std::vector<int>{25});
    // Unlike tutorial 2, which counts as seen once shown, this flag is written only by an answer.
    EXPECT_EQ(getInt(seen), 0);  // shown, not answered

    // Killed with the prompt open: the next start asks again.
    forgetGame();
    launch();
    ASSERT_EQ(dialogRows(), std::vector<int>{25});
    runFor(0.4f);
    auto* prompt = dynamic_cast<DialogTutorialView*>(root_->getChildren().back().get());
    ASSERT_NE(prompt, nullptr);
    tapNode(prompt->getChildByTag(DialogTutorialView::kFirstButtonTag));  // no
    // A no settles the prompt as well: it counts as seen, while the review flag stays 0 and no
    // bonus becomes due.
    EXPECT_EQ(getInt(seen), 1);
    EXPECT_EQ(getInt(SettingsKeys::kReviewFlag), 0);

    forgetGame();
    launch();
    EXPECT_TRUE(dialogRows().empty());
}

TEST_F(ShareBoostTest, AYesWhoseReturnWasNeverSeenIsPaidOnceAtTheNextStart) {
    // The app was ended in the browser after the yes answer.
    setInt(SettingsKeys::kReviewFlag, 1);
    setInt(SettingsKeys::kCurrentMoney, 500);
    launch();
    // Building the field with the flag at 1 is enough for the payment; no return from the
    // background is needed.
    frames(2);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentMoney), 10500);
    EXPECT_EQ(getInt(SettingsKeys::kReviewFlag), 2);
    field_->onBackFromInActive();
    frames(2);
    EXPECT_EQ(getInt(SettingsKeys::kCurrentMoney), 10500);
}

TEST_F(ShareBoostTest, RightAfterAnEvolutionTheReviewPromptWaits) {
    setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 25), 0);
    setInt(SettingsKeys::kCurrentPlayerLv, 45);  // past every score: no other message
    setInt(SettingsKeys::kIsEvolveDone, 1);
    launch();
    EXPECT_TRUE(dialogRows().empty());
    // The first visit used up the evolution flag, so coming back to the field lets the prompt
    // through.
    root_->changeScene(1);
    root_->changeScene(0);
    frames(1);
    EXPECT_EQ(dialogRows(), std::vector<int>{25});
}

TEST_F(ShareBoostTest, TheReviewPromptNeedsLevelFiveAndNoAnswerYet) {
    setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 25), 0);
    launch();
    struct Step {
        int level, answer;  // the review flag: 0 none yet, 1 yes not yet paid, 2 paid
        bool prompted;
    };
    // The one row that opens a dialog comes last, since an open dialog would still be listed in
    // the steps after it. Level 4 and level 5 with answer 0 mark the limit.
    for (Step s : {Step{1, 0, false}, Step{4, 0, false}, Step{5, 2, false}, Step{5, 1, false}, Step{5, 0, true}}) {
        setInt(SettingsKeys::kCurrentPlayerLv, s.level);
        setInt(SettingsKeys::kReviewFlag, s.answer);
        field_->drawReviewDialog();
        EXPECT_EQ(dialogRows(), s.prompted ? std::vector<int>{25} : std::vector<int>{})
            << "level " << s.level << ", answer " << s.answer;
    }
}

}  // namespace
