// The info scene: the sound switch, the dictionaries and their details, the
// outside pages, the share boost poll and the clear code with a fake HTTP
// client.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "creation/ProductDetailView.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "field/SNSShareButtonView.h"
#include "info/CharaDetailView.h"
#include "info/DictionaryListView.h"
#include "info/InfoScene.h"
#include "ui/OutsideAddresses.h"
#include "ui/PelkaButtonListView.h"
#include "InfoFixture.h"

using engine::RefPtr;
using engine::Value;

namespace {

// Keeps requests until the test answers them; answers arrive at the next
// frame, as the real client delivers them.
class FakeHttpClient : public engine::HttpClient {
public:
    // The url is copied before the move because the request is empty of it afterwards. Nothing
    // clears urls, so a test can count the requests it made from start to end.
    void get(engine::HttpRequest request) override {
        urls.push_back(request.url);
        pending.push_back(std::move(request));
    }
    // Pairs the oldest waiting request with the oldest answer and stops when either queue is
    // empty, so a request without an answer stays pending. Both are taken off their queues before
    // onResponse runs, so a callback may call get() again without disturbing the loop.
    void pump() override {
        while (!answers.empty() && !pending.empty()) {
            engine::HttpRequest request = std::move(pending.front());
            pending.pop_front();
            engine::HttpResponse response = std::move(answers.front());
            answers.pop_front();
            if (request.onResponse) request.onResponse(response);
        }
    }
    // Drops the waiting requests without calling onResponse.
    void shutdown() override { pending.clear(); }

    std::vector<std::string> urls;
    std::deque<engine::HttpRequest> pending;
    std::deque<engine::HttpResponse> answers;
};

// Status 0 stands for a request that got no answer at all, so succeeded is false. Any other status
// counts as succeeded, even 500, which leaves it to the scene to look at the status.
engine::HttpResponse answerOf(long status, const std::string& body) {
    engine::HttpResponse response;
    response.succeeded = status != 0;
    response.status = status;
    response.body.assign(body.begin(), body.end());
    return response;
}

// The scene with a web view in one of its slots, to see what full-screen
// events do to it.
class InfoSceneWithWebView : public InfoScene {
public:
    // The slot is filled only after initWithParent has succeeded. The view is created but never
    // drawn, which is enough to make the scene pass hide and show calls on to the host.
    static RefPtr<InfoSceneWithWebView> create(BaseScene* root) {
        RefPtr<InfoSceneWithWebView> scene(new InfoSceneWithWebView());
        if (!scene->initWithParent(root)) return nullptr;
        scene->webViewSlots_[0] = PelkaWebView::create();
        return scene;
    }
};

class InfoSceneTest : public infotest::InfoFixture {
protected:
    // The base fixture goes first, then the fake client replaces the HTTP service. The raw pointer
    // is taken before ownership moves to the platform. Fixed addresses let the tests compare whole
    // URLs.
    void SetUp() override {
        InfoFixture::SetUp();
        auto http = std::make_unique<FakeHttpClient>();
        http_ = http.get();
        engine::Platform::setHttp(std::move(http));
        OutsideAddresses::setEventServerBase("https://event.test/");
        OutsideAddresses::setBandSiteUrl("https://band.test/");
        OutsideAddresses::setMakerAppListUrl("https://maker.test/appli_list.php");
    }
    // The test's own reference goes first, so it does not keep the scene alive while the base
    // fixture takes down what the scene was built on.
    void TearDown() override {
        scene_ = nullptr;
        InfoFixture::TearDown();
    }

    // Tests set up cards, tutorial state and stored values before this call, so the scene finds
    // them when it is built. One frame runs before the first tap.
    InfoScene* enter() {
        scene_ = InfoScene::createWithRoot(root_);
        root_->addChild(scene_);
        frames(1);
        return scene_.get();
    }
    // Both conditions are needed: with state 33 but only one card collected, the button stays
    // locked.
    void makeClearPrizeAvailable() {
        PelkaGlobalData::setTutorialState(33);
        collectAllCards();
    }
    // Taps the first child of the menu, so the menu must have one. A failed ASSERT leaves only
    // this helper; the test that called it goes on.
    void tapMenu(engine::Node* menu) {
        ASSERT_NE(menu, nullptr);
        tapNode(menu->getChildren().front().get());
    }
    // The tests use 1 for the card dictionary, 2 for the product dictionary, 3 for the band site
    // and 4 for the maker's list of apps.
    void tapInfoButton(int n) { tapNode(scene_->getObjectAs<PelkaButtonListView>("infoButtons")->getButton(n)); }
    void tapClear() { tapMenu(scene_->getObject("clearPrizeButton")); }
    // Queues the answer and runs the frame that delivers it, so the effects can be checked as soon
    // as this returns. Without a pending request the answer would stay queued and go to the next
    // one.
    void answer(engine::HttpResponse response) {
        http_->answers.push_back(std::move(response));
        frames(1);
    }
    // What the root does when the player closes a dialog.
    void closeDialog(int row) { scene_->eventFromView("onTutorialDialogDone", Value(row)); }
    std::string storedCode() { return InfoScene::storedClearCode(); }
    // True only when all three menus are enabled. A false result therefore shows that at least one
    // is disabled, not that all of them are.
    bool buttonsEnabled() {
        return scene_->getObjectAs<PelkaButtonListView>("infoButtons")->getMenu()->isEnabled() &&
               scene_->getObjectAs<engine::Menu>("soundButton")->isEnabled() &&
               scene_->getObjectAs<engine::Menu>("clearPrizeButton")->isEnabled();
    }
    // Names the texture on the switch, or gives an empty text when the normal image is no sprite
    // or has no texture. The menu's first child must be a MenuItemSprite.
    std::string soundPicture() {
        auto* menu = scene_->getObjectAs<engine::Menu>("soundButton");
        auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front().get());
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
    }

    // Borrowed: the platform owns the client after SetUp.
    FakeHttpClient* http_ = nullptr;
    RefPtr<InfoScene> scene_;
};

// The tutorial state is already 33 here, so the missing cards alone keep the prize locked. The tap
// must end in the explaining dialog, with no request and no waiting mask.
TEST_F(InfoSceneTest, BeforeTheCollectionIsCompleteTheClearButtonOnlyExplains) {
    PelkaGlobalData::setTutorialState(33);
    collectCard(1, 1);
    enter();
    EXPECT_FALSE(scene_->isClearPrizeAvailable());
    EXPECT_EQ(scene_->getObject("clearPrizeButton")->getColor(), InfoScene::kLockedTint);
    tapClear();
    EXPECT_EQ(root_->events, std::vector<std::string>{"onDialogMsg 43"});
    EXPECT_TRUE(http_->urls.empty());
    EXPECT_EQ(scene_->getObject("bgMask"), nullptr);
}

// Follows one code through the whole flow: the tap sends a request and locks the screen, the
// answer stores and shows the code, and closing dialog 35 unlocks the screen and opens the form.
TEST_F(InfoSceneTest, ACodeIsFetchedStoredShownAndSentToThePrizeForm) {
    makeClearPrizeAvailable();
    enter();
    EXPECT_FALSE(scene_->getObject("clearCodeWindow")->isVisible());
    tapClear();
    EXPECT_EQ(http_->urls, std::vector<std::string>{"https://event.test/pretag_create.php"});
    // Until the answer comes, the tabs and buttons are locked and a mask with a help text covers
    // the scene, so a second tap cannot send a second request.
    EXPECT_TRUE(root_->saw("lockBottomTab"));
    EXPECT_FALSE(buttonsEnabled());
    ASSERT_NE(scene_->getObject("bgMask"), nullptr);
    auto* help = scene_->getObjectAs<engine::LabelTTF>("helpMsgLabel");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->getString().empty());

    // The capture must exist before the answer, because the code is logged while the answer is
    // being delivered.
    engine::LogCapture log;
    // Only the first line of the body is the code. Its space, ampersand and equals sign are there
    // to test the escaping in the form's address.
    answer(answerOf(200, "VC 7&Q=2\nsecond line"));
    EXPECT_TRUE(log.contains("clearCode => |VC 7&Q=2|"));
    EXPECT_EQ(storedCode(), "VC 7&Q=2");
    EXPECT_TRUE(root_->saw("onDialogMsg 35"));
    EXPECT_TRUE(scene_->getObject("clearCodeWindow")->isVisible());
    EXPECT_TRUE(scene_->getObject("clearCodeTitle")->isVisible());
    EXPECT_EQ(scene_->getObjectAs<engine::LabelTTF>("clearCodeContent")->getString(), "VC 7&Q=2");

    // The waiting state outlasts the answer and ends only when the player closes the dialog.
    closeDialog(35);
    EXPECT_EQ(scene_->getObject("bgMask"), nullptr);
    EXPECT_EQ(scene_->getObject("helpMsgLabel"), nullptr);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(root_->saw("unLockBottomTab"));
    // The stored code stays raw and is escaped only for the address: the space becomes %20, &
    // becomes %26 and = becomes %3D, which gives VC%207%26Q%3D2.
    EXPECT_TRUE(host_->called("execOpenURL https://event.test/?code=VC%207%26Q%3D2"));
}

// All failures run through the same scene, so each round also proves that the round before left it
// ready for another tap.
TEST_F(InfoSceneTest, AFailedAnswerStoresNothingAndThePlayerMayTryAgain) {
    makeClearPrizeAvailable();
    enter();
    // An error status with a plausible body, a code only on the second line, an empty body, no
    // answer, an overlong line, blanks only, and an HTML page sent with status 200. The last shows
    // that a good status and a first line with text are not enough.
    const engine::HttpResponse failures[] = {answerOf(500, "VC7Q2"), answerOf(200, "\nVC7Q2"), answerOf(200, ""),
                                             answerOf(0, ""), answerOf(200, std::string(100000, 'A')),
                                             answerOf(200, "   \n"),
                                             answerOf(200, "<!DOCTYPE html>\n<html><body>Internal Server Error</body></html>")};
    for (const engine::HttpResponse& failure : failures) {
        // Cleared in each round so that the comparison below covers the full list of events: the
        // lock and dialog 34, without dialog 35.
        root_->events.clear();
        tapClear();
        // Proves that the tap sent a new request. It is an ASSERT because an answer without a
        // request would be left over for the next round.
        ASSERT_EQ(http_->pending.size(), 1u);
        answer(failure);
        EXPECT_EQ(root_->events, (std::vector<std::string>{"lockBottomTab", "onDialogMsg 34"}));
        EXPECT_TRUE(storedCode().empty());
        EXPECT_FALSE(scene_->getObject("clearCodeWindow")->isVisible());
        closeDialog(34);
        EXPECT_TRUE(buttonsEnabled());
        EXPECT_EQ(scene_->getObject("bgMask"), nullptr);
        EXPECT_TRUE(root_->saw("unLockBottomTab"));
    }
    EXPECT_FALSE(host_->called("execOpenURL"));
    // One request per case, seven in all: the scene does not repeat a failed request by itself.
    EXPECT_EQ(http_->urls.size(), std::size(failures));
}

// A stored code replaces the request: the window is visible from the start and the tap goes
// straight to the form. The slash checks the escaping again, as %2F.
TEST_F(InfoSceneTest, AStoredCodeShowsAtOnceAndOpensTheFormWithoutARequest) {
    makeClearPrizeAvailable();
    storeText("SAVED_KEY_CLEAR_CODE", "OLD/CODE");
    enter();
    EXPECT_TRUE(scene_->getObject("clearCodeWindow")->isVisible());
    EXPECT_EQ(scene_->getObjectAs<engine::LabelTTF>("clearCodeContent")->getString(), "OLD/CODE");
    tapClear();
    EXPECT_TRUE(http_->urls.empty());
    EXPECT_EQ(host_->calls.back(), "execOpenURL https://event.test/?code=OLD%2FCODE");
}

// The request outlives the scene's stay in the tree. scene_ still holds the object, so the answer
// meets a scene that exists but is no longer shown: the code must be kept, but the root must hear
// nothing.
TEST_F(InfoSceneTest, AnAnswerAfterTheSceneLeftKeepsTheCodeAndShowsNothing) {
    makeClearPrizeAvailable();
    enter();
    tapClear();
    scene_->removeFromParent();
    // Removes the events of the tap, so that what is left can only come from the late answer.
    root_->events.clear();
    answer(answerOf(200, "LATE1"));
    EXPECT_EQ(storedCode(), "LATE1");
    EXPECT_TRUE(root_->events.empty());
}

// The picture shows what a tap would do, not the present state: while the sound is on, the switch
// carries kSoundOffPicture. The saved value follows each tap, 0 for off and 1 for on.
TEST_F(InfoSceneTest, TheSoundSwitchTurnsBothWaysAndRestartsTheMusic) {
    enter();
    ASSERT_TRUE(PelkaSoundManager::sharedManager()->isSoundEnabled());
    EXPECT_EQ(soundPicture(), InfoScene::kSoundOffPicture);
    tapMenu(scene_->getObject("soundButton"));
    EXPECT_FALSE(PelkaSoundManager::sharedManager()->isSoundEnabled());
    EXPECT_EQ(PelkaUtil::getIntValueUserDefault("SAVED_KEY_SOUND_STATE"), 0);
    EXPECT_EQ(soundPicture(), InfoScene::kSoundOnPicture);
    // Counted after the sound was turned off, so the one extra start belongs to turning it on
    // again.
    size_t musicStarts = audio_->musicStarts.size();
    tapMenu(scene_->getObject("soundButton"));
    EXPECT_TRUE(PelkaSoundManager::sharedManager()->isSoundEnabled());
    EXPECT_EQ(PelkaUtil::getIntValueUserDefault("SAVED_KEY_SOUND_STATE"), 1);
    EXPECT_EQ(soundPicture(), InfoScene::kSoundOffPicture);
    EXPECT_EQ(audio_->musicStarts.size(), musicStarts + 1);
}

// The full list of host calls is compared, so a repeated tap must open the page again and nothing
// else may reach the host. The maker's address gets the app's name added as a query.
TEST_F(InfoSceneTest, TheOutsidePagesOpenInTheBrowserAndChangeNothingElse) {
    enter();
    tapInfoButton(3);
    tapInfoButton(3);
    tapInfoButton(4);
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"execOpenURL https://band.test/", "execOpenURL https://band.test/",
                                                      "execOpenURL https://maker.test/appli_list.php?appli_name=velune_card"}));
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(root_->events.empty());
}

TEST_F(InfoSceneTest, WhileAListIsOpenFullScreenEventsLeaveTheWebViewsAlone) {
    scene_ = InfoSceneWithWebView::create(root_);
    root_->addChild(scene_);
    // Forgets the calls made while the scene was built, so the counts below start with the opening
    // of the list.
    host_->calls.clear();
    tapInfoButton(1);
    ASSERT_NE(scene_->getDictionaryList(), nullptr);
    EXPECT_TRUE(scene_->isListOpen());
    EXPECT_FALSE(buttonsEnabled());
    EXPECT_EQ(root_->events, std::vector<std::string>{"lockBottomTab"});
    // The last number is the hidden flag: 1 when the list opens, 0 when it closes.
    EXPECT_EQ(host_->calls, std::vector<std::string>{"hiddenWebView -1 1"});

    // Neither the start nor the end of a full-screen event may reach the host now. Otherwise the
    // end of one would bring the web view back on top of the open list.
    scene_->onFullScreenEvent(true);
    scene_->onFullScreenEvent(false);
    EXPECT_EQ(host_->calls.size(), 1u);

    scene_->getDictionaryList()->onCloseDictionaryList();
    EXPECT_FALSE(scene_->isListOpen());
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(root_->saw("unLockBottomTab"));
    EXPECT_EQ(host_->calls.back(), "hiddenWebView -1 0");

    tapInfoButton(1);
    EXPECT_NE(scene_->getDictionaryList(), nullptr) << "the same button opens the list again";
}

// Slots count from 0 and ids from 1, so card 2 sits in slotButton1 and product 1 in slotButton0.
TEST_F(InfoSceneTest, TheDictionariesOpenTheirDetailsOverTheList) {
    collectCard(2, 1);
    findProduct(1);
    enter();
    tapInfoButton(1);
    tapMenu(scene_->getDictionaryList()->findButton("slotButton1"));
    CharaDetailView* detail = scene_->getCharaDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCharaId(), 2);
    EXPECT_EQ(detail->getRareLv(), 1);
    EXPECT_EQ(detail->getDrawType(), CharaDetailView::kDrawTypeDictionary);
    tapMenu(detail->getCloseButton());
    EXPECT_EQ(scene_->getCharaDetail(), nullptr);
    EXPECT_TRUE(scene_->isListOpen());

    // The card list has to be closed first, because the info buttons are disabled while a list is
    // open.
    scene_->getDictionaryList()->onCloseDictionaryList();
    tapInfoButton(2);
    tapMenu(scene_->getDictionaryList()->findButton("slotButton0"));
    ProductDetailView* product = nullptr;
    for (auto& child : scene_->getChildren())
        if (auto* p = dynamic_cast<ProductDetailView*>(child.get())) product = p;
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->getProductId(), 1);
}

// The share goes through three parties: the scene asks the root for tutorial 24, the closing of
// that dialog is passed on to the open card detail, which starts the post, and the host's saved
// flag then starts the boost.
TEST_F(InfoSceneTest, TheShareTutorialAndACompletedPostReachTheOpenCardDetail) {
    collectCard(3, 1);
    enter();
    tapInfoButton(1);
    tapMenu(scene_->getDictionaryList()->findButton("slotButton2"));
    ASSERT_NE(scene_->getCharaDetail(), nullptr);
    root_->events.clear();
    // The first tap only asks for the tutorial; the post has to wait until its dialog is closed.
    tapMenu(scene_->getCharaDetail()->getShareButton()->getChildByTag(SNSShareButtonView::kButtonTag));
    EXPECT_EQ(root_->events, std::vector<std::string>{"onTutorialEvent 24"});

    PelkaGlobalData::setTutorialState(24);  // the root marks it when it shows it
    closeDialog(24);
    EXPECT_TRUE(host_->called("execOpenSpecialTweet"));

    // The host reports a finished post through this saved value, and the poll in the next frame
    // picks it up. The share button then has a wait start other than 0.
    PelkaUtil::setValueToUserDefault("SAVED_KEY_IS_BOOST_DONE", Value(1), 0);  // the host after the post
    frames(1);
    EXPECT_NE(scene_->getCharaDetail()->getShareButton()->getWaitStart(), 0u);
    EXPECT_TRUE(PelkaGlobalData::isShareBoostRunning());
}

TEST_F(InfoSceneTest, DamagedStoredValuesGiveSafeDefaults) {
    makeClearPrizeAvailable();
    // Read as no code, so the window stays hidden even though the key has a value.
    PelkaUtil::setValueToUserDefault("SAVED_KEY_CLEAR_CODE", Value(5), 0);  // an integer where a text belongs
    storeText("SAVED_KEY_CURRENT_PLAYER_LV", "many");
    enter();
    EXPECT_FALSE(scene_->getObject("clearCodeWindow")->isVisible());
    // The label is found by its text among the scene's children. The stored text "many" is no
    // number, so the count must read 0.
    bool countShown = false;
    for (auto& child : scene_->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child.get()))
            countShown |= label->getString() == "進化した回数 0";
    EXPECT_TRUE(countShown);
    // A detail request without its array and an unknown button number must both be ignored,
    // leaving no detail open.
    scene_->eventFromView("onDetailRequired", Value("not an array"));
    scene_->eventFromView("onInfoButton", Value(9));
    EXPECT_EQ(scene_->getCharaDetail(), nullptr);
}

}  // namespace
