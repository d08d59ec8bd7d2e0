// The card detail: voices, the disabled voice button, closing events,
// the modal touch claim and the share button's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "field/SNSShareButtonView.h"
#include "info/CharaDetailView.h"
#include "ui/ViewHelper.h"
#include "InfoFixture.h"
#include "support/RecordingListener.h"

using engine::RefPtr;
using engine::Value;

namespace {

using testsupport::RecordingListener;

// Drives a card detail the way a player would and checks what comes out of it. open() builds the
// detail from a record and hangs it under root_; taps then go through its menus, and the outcome
// is read from the listener's events, the recorded audio paths, the recorded host calls or the
// log. detail_ is the state the steps share, so open() has to run before any other step that uses
// it, and a second open() replaces it.
class CharaDetailViewTest : public infotest::InfoFixture {
protected:
    CharaDetailView* open(int id, int rareLv, int drawType, PelkaCallBack* listener) {
        Value record = Value::dictionary();
        record.set("charaId", id);
        record.set("rareLv", rareLv);
        record.set("drawType", drawType);
        detail_ = CharaDetailView::createWithParamParent(record, listener);
        root_->addChild(detail_);
        return detail_.get();
    }
    // The item tapped is the menu's first child, so this suits menus holding a single button. A
    // failed ASSERT_NE leaves only this helper; the calling test carries on after it.
    void tapMenu(engine::Menu* menu) {
        ASSERT_NE(menu, nullptr);
        tapNode(menu->getChildren().front().get());
    }
    // Button taps may add sounds of their own to the played paths, so only those that start with
    // the voice folder are kept, in playing order. rfind with position 0 matches at the start of
    // the path and nowhere else.
    std::vector<std::string> voices() {
        std::vector<std::string> paths;
        for (const auto& path : playedPaths())
            if (path.rfind("Sounds/voice/", 0) == 0) paths.push_back(path);
        return paths;
    }

    RecordingListener listener_;
    // This reference keeps the detail alive after closing has taken it out of root_, so the tests
    // can still ask for its parent and its touch registration.
    RefPtr<CharaDetailView> detail_;
};

TEST_F(CharaDetailViewTest, OpensWithARandomVoiceThenTheButtonPlaysTheVoicesInTurn) {
    open(1, 1, CharaDetailView::kDrawTypeDictionary, &listener_);  // voices 1+2+5, type tesul
    EXPECT_EQ(detail_->getVoiceCount(), 3);
    ASSERT_EQ(voices().size(), 1u);
    const std::vector<std::string> all = {"Sounds/voice/tesul/tesul1.mp3", "Sounds/voice/tesul/tesul2.mp3",
                                          "Sounds/voice/tesul/tesul5.mp3"};
    // The opening voice is random, so any of the three is accepted; a fixed expectation here would
    // fail now and then.
    EXPECT_NE(std::find(all.begin(), all.end(), voices()[0]), all.end()) << voices()[0];

    for (int i = 0; i < 4; ++i) tapMenu(detail_->getVoiceButton());
    std::vector<std::string> played = voices();
    // The first entry is the random opening voice and is skipped. The four taps must then give
    // voices 1, 2, 5 and 1 again: the button starts at the first voice whatever was heard on
    // opening, and wraps after the last.
    EXPECT_EQ(std::vector<std::string>(played.begin() + 1, played.end()),
              (std::vector<std::string>{all[0], all[1], all[2], all[0]}));
}

TEST_F(CharaDetailViewTest, ACardWithoutVoicesOpensSilentlyWithItsVoiceButtonDisabled) {
    open(2, 1, CharaDetailView::kDrawTypeDictionary, &listener_);  // voices "0"
    EXPECT_EQ(detail_->getVoiceCount(), 0);
    EXPECT_FALSE(detail_->getVoiceButton()->isEnabled());
    EXPECT_EQ(detail_->getVoiceButton()->getColor(), CharaDetailView::kNoVoiceTint);
    tapMenu(detail_->getVoiceButton());
    EXPECT_TRUE(voices().empty());
}

TEST_F(CharaDetailViewTest, TheCloseEventTellsWhoOpenedTheDetail) {
    struct Case {
        int drawType;
        const char* event;
    } cases[] = {{CharaDetailView::kDrawTypeNewCard, "onCloseNewCharaDetailView"},
                 {CharaDetailView::kDrawTypeDictionary, "onCloseCharaDetailView"}};
    for (const Case& c : cases) {
        // Both passes share one listener, so the events of the pass before are dropped; the
        // comparison below then demands exactly one event from this close.
        listener_.events.clear();
        open(3, 1, c.drawType, &listener_);
        tapMenu(detail_->getCloseButton());
        EXPECT_EQ(listener_.events, std::vector<std::string>{c.event});
        EXPECT_EQ(detail_->getParent(), nullptr);
        EXPECT_FALSE(director().touchDispatcher().isRegistered(detail_.get()));
    }
    open(3, 1, CharaDetailView::kDrawTypeDictionary, nullptr);
    tapMenu(detail_->getCloseButton());
    EXPECT_EQ(detail_->getParent(), nullptr) << "without a listener it still closes";
}

TEST_F(CharaDetailViewTest, WhileOpenNothingUnderItReacts) {
    bool reached = false;
    auto under = ViewHelper::createImageButtonAsSingle("Images/util/paging_arrow_l.png",
                                                       [&](engine::Node*) { reached = true; });
    ViewHelper::setCenterAsHalfAnchor(under, 160, 400);
    root_->addChild(under);
    open(3, 1, CharaDetailView::kDrawTypeDictionary, &listener_);
    tap(160, 400);
    EXPECT_FALSE(reached);
    tapMenu(detail_->getCloseButton());
    // The same tap at the same point now gets through, which shows that the earlier one was
    // stopped by the open detail and not by a misplaced button.
    tap(160, 400);
    EXPECT_TRUE(reached);
}

TEST_F(CharaDetailViewTest, TheShareTutorialComesFirstThenTheShareButtonPosts) {
    open(3, 1, CharaDetailView::kDrawTypeDictionary, &listener_);
    SNSShareButtonView* share = detail_->getShareButton();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getTag(), CharaDetailView::kShareButtonTag);
    // The first press only asks the listener for tutorial 24; no post may reach the host yet.
    share->onButton();
    EXPECT_EQ(listener_.events, std::vector<std::string>{"onTutorialEvent 24"});
    EXPECT_FALSE(host_->called("execOpenSpecialTweet"));

    PelkaGlobalData::setTutorialState(24);
    // Finishing the tutorial posts by itself, without a second press of the button.
    detail_->onFinishShareTutorial();
    EXPECT_TRUE(host_->called("execOpenSpecialTweet"));
}

TEST_F(CharaDetailViewTest, ACardMissingFromTheMasterStillOpensAndCloses) {
    // The capture has to exist before open(), because the message about the unknown card is logged
    // while the detail is being built.
    engine::LogCapture log;
    open(99, 1, CharaDetailView::kDrawTypeNewCard, &listener_);
    EXPECT_TRUE(log.contains("no card 99 of class 1"));
    EXPECT_EQ(detail_->getVoiceCount(), 0);
    tapMenu(detail_->getCloseButton());
    EXPECT_EQ(listener_.events, std::vector<std::string>{"onCloseNewCharaDetailView"});
}

}  // namespace
