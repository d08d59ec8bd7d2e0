// Every screen state of the game on five screen shapes (3:4 to 9:20), looked at as a
// player sees it: no reachable control off the screen or on another one,
// no text cut, and every purchase button level with its offer's row.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/ScreenStateCatalogue.h"
#include "app/ScreenStateRunner.h"
#include "bridge/HostCalls.h"
#include "field/SNSShareButtonView.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "ui/LayoutInspector.h"

namespace {

// Each test body runs once for every screen size given at the end of the file, and gets that size
// from GetParam().
class LayoutCheckTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
        engine::Platform::setAudio(std::make_unique<engine::RecordingAudioEngine>());
    }
    // Also runs after a failed ASSERT, which leaves a test before its own close() call. The screen
    // is closed first, while the game state and the engine fixture it was opened on are still
    // there.
    void TearDown() override {
        ScreenStateRunner::close();
        testsupport::forgetGameState();
        EngineFixture::TearDown();
        HostCalls::reset();
    }
};

TEST_P(LayoutCheckTest, EveryScreenStateIsLaidOutOnTheScreen) {
    const engine::Size size = GetParam();
    for (const ScreenState& state : ScreenStateCatalogue::all()) {
        SCOPED_TRACE(state.name);
        // open() gives back an empty string on success and the error text otherwise. The float
        // sizes are cut to whole pixels.
        std::string error = ScreenStateRunner::open(state, int(size.width), int(size.height));
        EXPECT_EQ(error, "") << state.name;
        // A state that did not open has no screen to measure; the loop goes on so that one failure
        // does not hide the others.
        if (!error.empty()) continue;
        LayoutInspector inspector(director().runningScene());
        // A text tutorial is paged by a tap anywhere: it has no buttons.
        if (state.name.rfind("tutorial-", 0) != 0) {
            // rfind from position 0 matches only a prefix: "tutorial-x" is let off, "x-tutorial-"
            // is not.
            EXPECT_FALSE(inspector.reachableControls().empty()) << state.name << ": nothing can be tapped";
        }
        // Collected into one text, so a single failure lists every problem of the state.
        std::ostringstream problems;
        for (const LayoutProblem& p : inspector.check(size)) problems << "\n  " << p.describe();
        EXPECT_EQ(problems.str(), "") << state.name << " on " << size.width << "x" << size.height;
    }
}

// Searches depth first, the node before its children, and returns the first match or null. The
// node passed in must not be null; the result belongs to the tree and must not be used once the
// scene is gone.
SNSShareButtonView* findShareButton(engine::Node* node) {
    if (auto* share = dynamic_cast<SNSShareButtonView*>(node)) return share;
    for (auto& child : node->getChildren())
        if (SNSShareButtonView* share = findShareButton(child.get())) return share;
    return nullptr;
}

const ScreenState& stateNamed(const std::string& name) {
    for (const ScreenState& state : ScreenStateCatalogue::all())
        if (state.name == name) return state;
    // Marks the test as failed without stopping it; the first state is returned only because a
    // reference has to refer to something.
    ADD_FAILURE() << "no screen state " << name;
    return ScreenStateCatalogue::all().front();
}

// The share-wait states show what they are named after: the countdown of
// the hour's wait, on its own button and over no other control.
TEST_P(LayoutCheckTest, ShareWaitStatesShowTheCountdownOnTheirButton) {
    const engine::Size size = GetParam();
    for (const char* name : {"shop-share-wait", "info-card-detail-share-wait"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ScreenStateRunner::open(stateNamed(name), int(size.width), int(size.height)), "");
        SNSShareButtonView* share = findShareButton(director().runningScene());
        ASSERT_NE(share, nullptr);
        // Null if the child is missing or is not a bitmap font label; the ASSERT below catches
        // both.
        auto* countdown =
            dynamic_cast<engine::LabelBMFont*>(share->getChildByTag(SNSShareButtonView::kCountdownLabelTag));
        engine::Node* shareButton = share->getChildByTag(SNSShareButtonView::kButtonTag);
        ASSERT_NE(shareButton, nullptr);
        ASSERT_NE(countdown, nullptr);
        EXPECT_TRUE(countdown->isVisible());
        EXPECT_EQ(countdown->getString(), "50 : 00");  // ten minutes into the hour
        engine::Rect label = LayoutInspector::screenBox(countdown);
        engine::Rect button = LayoutInspector::drawnBox(shareButton);
        // For upright boxes two opposite corners are enough: if both lie in the button, so does
        // the whole label.
        EXPECT_TRUE(button.containsPoint({label.minX(), label.minY()}) && button.containsPoint({label.maxX(), label.maxY()}))
            << "the countdown stands off its button";
        LayoutInspector inspector(director().runningScene());
        for (const LayoutInspector::Control& c : inspector.reachableControls()) {
            // The share button's own item lies under the countdown by design, so only other
            // controls count as overlapped.
            if (c.node->getParent() == shareButton) continue;
            EXPECT_FALSE(label.intersects(c.box)) << "the countdown is drawn over " << c.path;
        }
        ScreenStateRunner::close();
    }
}

// The suffix names each run by its size, 640 by 960 giving "640x960". Names must be unique, so two
// sizes must not become equal when cut to whole numbers.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, LayoutCheckTest, ::testing::ValuesIn(ScreenStateCatalogue::screenSizes()),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
