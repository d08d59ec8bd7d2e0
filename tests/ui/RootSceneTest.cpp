// The root scene: first scene, tab bar, global dialogs and tutorials, host
// events and the banner, with recording game scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/NativeCallBacker.h"
#include "core/PelkaUtil.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/Platform.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Graphics.h"
#include "ui/DialogTutorialView.h"
#include "ui/PelkaButtonListView.h"
#include "ui/RootScene.h"
#include "ui/TextTutorialView.h"
#include "RecordingScene.h"
#include "UiFixture.h"

using engine::RefPtr;
using engine::Value;

namespace {

// Plays the open dia store. Each forwarded event becomes one string of name, text and number
// joined by single spaces, so one comparison covers order and arguments. An empty text leaves two
// spaces in a row, as in "GetInfoTimeOut  0".
class PurchaseListener : public PelkaCallBack {
public:
    void eventFromView(const std::string& name, const Value& object) override {
        events.push_back(name + " " + object.at(0).asString() + " " + std::to_string(object.at(1).asInt()));
    }
    std::vector<std::string> events;
};

class RootSceneTest : public uitest::UiFixture {
protected:
    // Writes the save before the scene is built, because the root picks its first scene from the
    // stored card: charaId 0 opens scene 7, charaId 3 opens scene 0. A failed ASSERT here returns
    // from this helper only, not from the calling test.
    void start(int charaId, bool withScenes = true) {
        Value chara = Value::dictionary();
        chara.set("charaId", charaId);
        chara.set("rareLv", charaId ? 1 : 0);
        chara.set("exp", 0);
        PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_STATE", chara, 3);
        // These 10 dia are the base that the restored purchase adds to.
        PelkaUtil::setValueToUserDefault("SAVED_KEY_CURRENT_PURCHASE_ITEM", Value(10), 0);
        // Registration must precede RootScene::scene(), or the root would find no scene for its
        // first number. The scenes write into this fixture's journal.
        if (withScenes) uitest::RecordingScene::registerAll(&journal_);
        auto scene = RootScene::scene();
        director().runWithScene(scene);
        root_ = dynamic_cast<RootScene*>(scene->getChildren().back().get());
        ASSERT_NE(root_, nullptr);
    }
    PelkaButtonListView* bar() { return root_->getTabBar(); }
    void tapTab(int button) { tapNode(bar()->getButton(button)); }
    // Searches the children anew on each call, in child order, so back() is the dialog shown last.
    // Ask again after a dialog closes instead of keeping the old list.
    std::vector<DialogTutorialView*> dialogs() {
        std::vector<DialogTutorialView*> found;
        for (auto& child : root_->getChildren())
            if (auto* d = dynamic_cast<DialogTutorialView*>(child.get())) found.push_back(d);
        return found;
    }
    // A place in the child list stands for the drawing order: a lower index lies further back. A
    // node that is no child of the root gives the number of children.
    size_t indexOf(const engine::Node* node) {
        auto& kids = root_->getChildren();
        return size_t(std::find_if(kids.begin(), kids.end(), [&](auto& k) { return k.get() == node; }) - kids.begin());
    }
    // Sends an event along the host's route, addressed to the root. The part of the name after
    // "InAppPurchase_" is what a listening store receives as the event.
    void native(const std::string& name, const std::string& text, int value = 0) {
        NativeCallBacker::deliver(NativeCallBacker::addressOf(root_), name, text, value);
    }

    // One list for all recording scenes, in call order, each line led by the scene's number. Tests
    // clear it just before the step they examine.
    std::vector<std::string> journal_;
    RootScene* root_ = nullptr;
};

}  // namespace

TEST_F(RootSceneTest, WithoutACardTheCardDrawComesFirstAndTheTabBarWaits) {
    start(0);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 7);
    EXPECT_EQ(root_->getCurrentScene()->getParent(), root_);
    EXPECT_EQ(root_->getCurrentScene()->getRootScene(), root_);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getTag(), RootScene::kTabBarTag);
    EXPECT_FALSE(bar()->isVisible());
    // Invisible and disabled are separate states, so both are checked, and the tap below confirms
    // that no scene change gets through.
    EXPECT_FALSE(bar()->getMenu()->isEnabled());
    EXPECT_EQ(bar()->getPosition(), engine::Vec2(0, 100));
    tapTab(2);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 7);

    root_->changeScene(0);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 0);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->getOpacity(), 255);
    EXPECT_TRUE(bar()->getMenu()->isEnabled());
    // The scene that leaves is told to prepare for its release.
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene7 prepareForRelease"}));
    // The bar and the banner placeholder stay in front of the new scene.
    EXPECT_LT(indexOf(root_->getCurrentScene()), indexOf(bar()));
    EXPECT_LT(indexOf(root_->getCurrentScene()), indexOf(root_->getChildByTag(RootScene::kBannerPlaceholderTag)));
}

// Button ids run one ahead of scene numbers: button 1 shows scene 0, button 3 shows scene 2 and
// button 4 shows scene 3.
TEST_F(RootSceneTest, TabBarChangesSceneExceptForTheOneShown) {
    start(3);
    ASSERT_EQ(root_->getCurrentSceneNumber(), 0);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->getActiveButtonId(), 1);

    tapTab(1);  // the field is shown already: no sound, no reload
    EXPECT_EQ(root_->getCurrentSceneNumber(), 0);
    EXPECT_TRUE(audio_->effects.empty());
    EXPECT_TRUE(journal_.empty());

    // Without this reference the node could be destroyed by the change, and the checks on its
    // parent and count would read freed memory.
    engine::RefPtr<engine::Node> field(root_->getCurrentScene());
    tapTab(3);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 2);
    EXPECT_EQ(bar()->getActiveButtonId(), 3);
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 prepareForRelease"}));
    EXPECT_EQ(audio_->stopAllCount, 1);
    ASSERT_EQ(audio_->effects.size(), 1u);
    EXPECT_EQ(audio_->effects[0].path, "Sounds/se_button.mp3");
    EXPECT_EQ(field->getParent(), nullptr);
    // The tab bar is the root's, so the root lets the old scene go at once
    // (only this test holds it now), before the new scene's pictures decode.
    EXPECT_EQ(field->referenceCount(), 1);
    field = nullptr;
    frames(1);

    tapTab(4);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 3);
    EXPECT_LT(indexOf(root_->getCurrentScene()), indexOf(bar()));

    // Locked, the bar fades out and takes no tap; unlocked, it works again.
    root_->eventFromView("lockBottomTab", Value());
    // The fade has to finish before the opacity is compared, both here and after unlocking.
    runFor(0.2f);
    EXPECT_EQ(bar()->getOpacity(), 0);
    tapTab(2);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 3);
    root_->eventFromView("unLockBottomTab", Value());
    runFor(0.2f);
    EXPECT_EQ(bar()->getOpacity(), 255);
    tapTab(2);
    EXPECT_EQ(root_->getCurrentSceneNumber(), 1);
}

// The change is asked for while a method of the old scene is still on the call stack, so the root
// must not destroy that scene before the method returns.
TEST_F(RootSceneTest, ASceneMayAskForTheNextSceneFromItsOwnCode) {
    start(3);
    RefPtr<engine::Node> field = root_->getCurrentScene();
    root_->getCurrentScene()->eventFromView("changeTo", Value(1));
    // The last line is written by the old scene after its request returned: the change happens
    // inside the call, and the caller outlives it.
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 changeTo 1", "scene0 prepareForRelease", "scene0 still running"}));
    EXPECT_EQ(root_->getCurrentSceneNumber(), 1);
    // Someone besides this test still holds the scene. After a tab tap the count is 1 at once,
    // since no code of the old scene is running then.
    EXPECT_GT(field->referenceCount(), 1);  // kept while its code may run
    frames(2);
    EXPECT_EQ(field->referenceCount(), 1);  // released with the next frame
}

TEST_F(RootSceneTest, PicturesOnlyTheOldSceneDrewAreFreedWithIt) {
    start(3);
    const std::string picture = "Images/util/button_tape/tape_button_purchase.png";
    root_->getCurrentScene()->addChild(engine::Sprite::create(picture));
    // Proves that the picture was loaded, so that the null result at the end means it was freed
    // and not that it was never there.
    ASSERT_NE(engine::Graphics::textureCache().find(picture), nullptr);
    root_->changeScene(1);
    // Frames run first because the release of an old scene can wait for the next frame.
    frames(2);
    EXPECT_EQ(engine::Graphics::textureCache().find(picture), nullptr);
}

TEST_F(RootSceneTest, DialogMessagesShowEveryTimeAndReportToTheScene) {
    start(3);
    root_->eventFromView("onDialogMsg", Value(14));
    root_->eventFromView("onDialogMsg", Value(14));
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[0]->getZOrder(), 1);
    // Each dialog reports fullScreen to the scene, even when another one is already open.
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 fullScreen true", "scene0 fullScreen true"}));

    // A text row, a number without a row and a row too short to read show nothing.
    engine::LogCapture log;
    root_->onDialogMsg(3);
    root_->onDialogMsg(99);
    root_->onDialogMsg(50);
    EXPECT_EQ(dialogs().size(), 2u);
    EXPECT_TRUE(log.contains("no usable row 99"));

    runFor(0.4f);
    // Cleared after the waiting time, so the comparison holds only what the tap causes.
    journal_.clear();
    tapNode(dialogs().back()->getChildByTag(DialogTutorialView::kFirstButtonTag));
    // The scene learns the row number first and the end of full screen second. One dialog is still
    // open at this point.
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 onTutorialDialogDone 14", "scene0 fullScreen false"}));
    EXPECT_EQ(dialogs().size(), 1u);

    root_->onDialogMsg(25);
    runFor(0.4f);
    journal_.clear();
    tapNode(dialogs().back()->getChildByTag(DialogTutorialView::kSecondButtonTag));
    // The second button reports through a different call than the first, and for row 25 the scene
    // is then told fullScreen true.
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 onTutorialDialogDoneWithYes 25", "scene0 fullScreen true"}));
}

TEST_F(RootSceneTest, TutorialsShowOnceExceptTheFirst) {
    start(3);
    root_->eventFromView("onTutorialEvent", Value(2));
    EXPECT_EQ(dialogs().size(), 1u);
    // State 1 marks a tutorial as shown, which is why the second request for number 2 adds no
    // dialog.
    EXPECT_EQ(PelkaGlobalData::getTutorialState(2), 1);
    root_->onTutorialEvent(2);
    EXPECT_EQ(dialogs().size(), 1u);

    root_->onTutorialEvent(1);
    root_->onTutorialEvent(1);
    // One dialog from tutorial 2 and two from tutorial 1 make three. Number 1 stays at state 0, so
    // it can be shown again and again.
    EXPECT_EQ(dialogs().size(), 3u);
    EXPECT_EQ(PelkaGlobalData::getTutorialState(1), 0);

    root_->onTutorialEvent(6);  // a text row slides in from the left
    TextTutorialView* text = nullptr;
    // Row 6 makes a TextTutorialView, which dialogs() does not collect, so it is searched for
    // here.
    for (auto& child : root_->getChildren())
        if (auto* t = dynamic_cast<TextTutorialView*>(child.get())) text = t;
    ASSERT_NE(text, nullptr);
    // Read before any frame runs, while the view is still at its starting point outside the screen
    // and fully transparent.
    EXPECT_EQ(text->getPosition(), engine::Vec2(-1600, 0));
    EXPECT_EQ(text->getOpacity(), 0);
    runFor(0.2f);
    EXPECT_EQ(text->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(text->getOpacity(), 255);
    EXPECT_EQ(PelkaGlobalData::getTutorialState(6), 1);

    root_->onTutorialEvent(99);  // no row: nothing shown, nothing marked
    EXPECT_EQ(PelkaGlobalData::getTutorialState(99), 0);
}

TEST_F(RootSceneTest, RestoredPurchaseCreditsDiaAtOnceAndShowsMessage44Later) {
    start(3);
    native("InAppPurchase_RecoverPurchase", "velune_dia_480");
    // The 10 dia from start() plus 5 for this product make 15. They are credited within the
    // delivery itself, before a frame runs, so the credit does not hang on the dialog being shown.
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), 15);
    EXPECT_TRUE(dialogs().empty());
    frames(2);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getRowNumber(), 44);

    native("InAppPurchase_RecoverPurchase", "velune_dia_999");  // not sold: nothing
    frames(2);
    EXPECT_EQ(PelkaGlobalData::getCurrentPurchaseItemValue(), 15);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(RootSceneTest, HostEventsReachTheOpenDiaStoreOrAreOnlyLogged) {
    start(3);
    // Starting the root has already sent the price request. The flag stays set until the host
    // answers, and holds back further requests meanwhile.
    ASSERT_TRUE(root_->isPurchaseInfoRequested());
    EXPECT_TRUE(host_->called("getPurchaseItemInfoListAsync velune_dia_480@velune_dia_840@"));
    root_->updatePurchaseItemInfo();  // a request is under way: not asked twice
    int asks = int(std::count_if(host_->calls.begin(), host_->calls.end(),
                                 [](auto& c) { return c.rfind("getPurchaseItemInfoListAsync", 0) == 0; }));
    EXPECT_EQ(asks, 1);

    engine::LogCapture log;
    // Items are parted by "@" and their fields by "#", with the id first and the price last. The
    // answer names 840 first, yet cashList starts with 480円, so the list does not follow the order
    // of the answer.
    native("InAppPurchase_GetInfoSuccess", "velune_dia_840#x#840円@velune_dia_480#x#480円");
    EXPECT_FALSE(root_->isPurchaseInfoRequested());
    EXPECT_EQ(PelkaGlobalData::getPurchaseItemByCashInfo().get("cashList").at(0).asString(), "480円");
    EXPECT_TRUE(log.contains("native_callback InAppPurchase_GetInfoSuccess_velune_dia_840#x#840円@velune_dia_480#x#480円_0"));
    EXPECT_FALSE(log.contains("call ChildCallBack"));

    PurchaseListener store;
    // The listener lives on this test's stack, so the root must be given nullptr again before the
    // test ends.
    root_->setPurchaseEventCallBackForChild(&store);
    native("InAppPurchase_PurchaseSuccess", "velune_dia_1800", 1);
    native("InAppPurchase_GetInfoTimeOut", "", 0);
    EXPECT_EQ(store.events, (std::vector<std::string>{"PurchaseSuccess velune_dia_1800 1", "GetInfoTimeOut  0"}));
    EXPECT_TRUE(log.contains("call ChildCallBack => PurchaseSuccess velune_dia_1800"));

    // Strange names: ignored, never a crash.
    for (const char* name : {"", "_", "InAppPurchase", "InAppPurchase_", "Other_PurchaseSuccess", "_PurchaseSuccess"})
        native(name, "\xff\xfe odd", -1);
    EXPECT_EQ(store.events.size(), 3u);  // only "InAppPurchase_" reached the store, with an empty event
    root_->setPurchaseEventCallBackForChild(nullptr);
    native("InAppPurchase_CancelPurchase", "velune_dia_480");
    EXPECT_EQ(store.events.size(), 3u);
}

TEST_F(RootSceneTest, EachPriceFailureLetsTheNextRequestGoOutAndReachesTheStore) {
    start(3);
    PurchaseListener store;
    root_->setPurchaseEventCallBackForChild(&store);
    auto asks = [&] {
        return std::count_if(host_->calls.begin(), host_->calls.end(),
                             [](auto& c) { return c.rfind("getPurchaseItemInfoListAsync", 0) == 0; });
    };
    for (const char* failure : {"GetInfoTimeOut", "GetInfoIsInvalid", "FailedGetInfo"}) {
        SCOPED_TRACE(failure);
        // On the first pass the request comes from start(), on later passes from the update at the
        // end of the pass before.
        ASSERT_TRUE(root_->isPurchaseInfoRequested());
        store.events.clear();
        native(std::string("InAppPurchase_") + failure, "", 0);
        EXPECT_FALSE(root_->isPurchaseInfoRequested());
        EXPECT_EQ(store.events, (std::vector<std::string>{std::string(failure) + "  0"}));
        // Counted anew on each pass, because every pass adds one request: 1 becomes 2 on the
        // first.
        auto before = asks();
        root_->updatePurchaseItemInfo();
        EXPECT_EQ(asks(), before + 1);
    }
    root_->setPurchaseEventCallBackForChild(nullptr);
}

TEST_F(RootSceneTest, BannerFollowsBackgroundAndTheEventServerSetting) {
    // Set before start(), because the root draws its first banner while starting.
    OutsideAddresses::setEventServerBase("http://127.0.0.1:8080/velune");
    start(3);
    // View 1 at x 0 and y 860, 640 wide and 100 high: 860 + 100 reaches the bottom of the 960
    // window.
    EXPECT_TRUE(host_->called("drawWebView http://127.0.0.1:8080/velune/banner_android.php 1 0 860 640 100"));
    auto* placeholder = root_->getChildByTag(RootScene::kBannerPlaceholderTag);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getAnchorPoint(), engine::Vec2(0, 1));
    // With the anchor at its top left corner and its top 100 above the bottom edge, the
    // placeholder fills the same strip as the web view.
    EXPECT_EQ(placeholder->getPosition(), engine::Vec2(0, 100));
    // The content size is measured before scaling, so the height on screen is the product of the
    // two.
    EXPECT_FLOAT_EQ(placeholder->getContentSize().height * placeholder->getScaleY(), 100);

    host_->calls.clear();
    root_->onGoToInActive();
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"removeWebView 1"}));
    EXPECT_EQ(root_->getBannerWebView(), nullptr);
    host_->calls.clear();
    root_->onBackFromInActive();
    // Only a draw and no removal, since the view was already removed on the way to the background.
    EXPECT_EQ(host_->calls,
              (std::vector<std::string>{"drawWebView http://127.0.0.1:8080/velune/banner_android.php 1 0 860 640 100"}));
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 onGoToInActive", "scene0 drawWebAds"}));
    // One placeholder, however often the banner is drawn.
    int placeholders = 0;
    // Each comparison adds 0 or 1 to the count.
    for (auto& child : root_->getChildren()) placeholders += child->getTag() == RootScene::kBannerPlaceholderTag;
    EXPECT_EQ(placeholders, 1);
}

TEST_F(RootSceneTest, BannerHeightIsRoundedToWholePoints) {
    // 50 design units are 112.5 points at 720 wide and 168.75 at 1080 wide.
    const struct {
        // Top and height must add up to the window height after rounding: 1167 + 113 = 1280 and
        // 1751 + 169 = 1920. Otherwise a gap or an overhang would appear at the bottom.
        float width, height;
        const char* call;
    } cases[] = {
        {640, 960, "drawWebView http://127.0.0.1:8080/velune/banner_android.php 1 0 860 640 100"},
        {720, 1280, "drawWebView http://127.0.0.1:8080/velune/banner_android.php 1 0 1167 720 113"},
        {1080, 1920, "drawWebView http://127.0.0.1:8080/velune/banner_android.php 1 0 1751 1080 169"},
    };
    OutsideAddresses::setEventServerBase("http://127.0.0.1:8080/velune");
    start(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        useWindow(c.width, c.height);
        host_->calls.clear();
        root_->drawBottomBanner();
        // A view is already up on each pass, the first one from start(), so it is removed before
        // the new one is drawn.
        EXPECT_EQ(host_->calls, (std::vector<std::string>{"removeWebView 1", c.call}));
    }
}

TEST_F(RootSceneTest, SceneNumbersWithoutASceneShowAnEmptyOne) {
    // Capturing begins before start(), because the message about scene 7 is logged while the root
    // starts.
    engine::LogCapture log;
    // With no scene registered, the root must still have a node of full size to show.
    start(0, false);
    ASSERT_NE(root_->getCurrentScene(), nullptr);
    EXPECT_EQ(root_->getCurrentScene()->getContentSize(), engine::Size(640, 960));
    EXPECT_TRUE(log.contains("scene 7 is not available yet"));
    root_->changeScene(0);
    EXPECT_TRUE(log.contains("scene 0 is not available yet"));
}

namespace {

// A save that stops taking writes during play (the disk filled up).
class StoreThatStopsKeeping : public engine::MemorySettingsStore {
public:
    bool keepsProgress() override { return keeps; }
    void checkpointSoon() override { ++checkpointRequests; }
    bool keeps = true;
    int checkpointRequests = 0;
};

}  // namespace

TEST_F(RootSceneTest, ThePlayerIsToldOnceARunWhenProgressCannotBeSaved) {
    auto owned = std::make_unique<StoreThatStopsKeeping>();
    // Taken before ownership moves to the platform, so the test can still flip the flag and read
    // the count.
    StoreThatStopsKeeping* store = owned.get();
    // Installed before start(), so that the values written there land in this store.
    engine::Platform::setSettings(std::move(owned));
    start(3);
    runFor(0.5f);
    EXPECT_TRUE(dialogs().empty());
    // Changing scenes asks the save to checkpoint.
    const int requests = store->checkpointRequests;
    tapTab(2);
    EXPECT_EQ(store->checkpointRequests, requests + 1);

    store->keeps = false;
    // Nothing tells the root about the change; it notices by itself while time passes.
    runFor(0.5f);
    ASSERT_EQ(dialogs().size(), 1u);
    auto* heading = dynamic_cast<engine::LabelTTF*>(dialogs()[0]->getChildByTag(DialogTutorialView::kHeadingTag));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getString(), "進行を保存できない");
    tapNode(dialogs()[0]->getChildByTag(DialogTutorialView::kFirstButtonTag));
    EXPECT_TRUE(dialogs().empty());
    // Play goes on and the message does not come back.
    tapTab(3);
    // The flag is still false and the scene has changed, yet no dialog comes: the limit holds for
    // the run, not for one scene.
    runFor(1.0f);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(RootSceneTest, ATapOnTheBannerNeverReachesATab) {
    // Under ステージ, 8 points into the banner (its top at 50 units) and 8
    // points above it, on a 2:3 screen and on a tablet's 3:4.
    for (auto size : {engine::Size(640, 960), engine::Size(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        useWindow(size.width, size.height);
        start(3);
        // Starting from scene 2 makes a hit on the first tab visible as a change to scene 0. On
        // scene 0 itself such a hit would go unnoticed.
        tapTab(3);
        ASSERT_EQ(root_->getCurrentSceneNumber(), 2);
        const float bannerTop = 50 * PelkaGlobalData::sharedManager()->layoutScale;
        const float x = pixelOf(40, 0).x;
        // Pixels count downwards from the top. At 640x960 the banner begins at 860, so the taps
        // land at 868, inside it, and at 852, above it.
        tapPixel({x, size.height - bannerTop + 8});
        EXPECT_EQ(root_->getCurrentSceneNumber(), 2);
        tapPixel({x, size.height - bannerTop - 8});
        EXPECT_EQ(root_->getCurrentSceneNumber(), 0);
        // The whole game is taken down so that the next window size begins with a fresh start.
        director().end();
        forgetGame();
    }
}
