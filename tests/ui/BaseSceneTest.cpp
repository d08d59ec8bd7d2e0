// The scene base: its named objects, web view slots and size.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/BaseScene.h"
#include "ui/ViewHelper.h"
#include "RecordingScene.h"
#include "UiFixture.h"

namespace {

// Runs a bare scene through its own calls and reads the outcome from the nodes, the journal and
// the host's call list. The scene is a RecordingScene with number 0 and no root, added to the
// running scene before each test, so a hook such as drawWebAds leaves a line like "scene0
// drawWebAds". The tests go from placement on the design grid, through the registry of named
// objects, to web view slots that react to background and full screen events.
class BaseSceneTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene_ = uitest::RecordingScene::createWithParent(nullptr, 0, &journal_);
        runScene()->addChild(scene_);
    }
    std::vector<std::string> journal_;
    engine::RefPtr<uitest::RecordingScene> scene_;
};

}  // namespace

TEST_F(BaseSceneTest, CoversTheDesignGrid) {
    EXPECT_EQ(scene_->getContentSize(), engine::Size(640, 960));
    // On a 640 wide screen one design unit is two points, so (10, 470) lands at (20, 940) and a
    // width of 100 is drawn 200 wide.
    auto image = scene_->createSimpleImage("Images/util/simple_white_rect.png", {10, 470}, {100, 50}, true);
    EXPECT_EQ(image->getParent(), scene_.get());
    EXPECT_EQ(image->getPosition(), engine::Vec2(20, 940));
    EXPECT_FLOAT_EQ(image->getContentSize().width * image->getScaleX(), 200);
}

TEST_F(BaseSceneTest, RegistryKeepsOneObjectPerName) {
    auto first = engine::Node::create(), second = engine::Node::create();
    scene_->addChild(first);
    scene_->addChild(second);

    scene_->addObject("charaView", first);
    scene_->addObject("charaView", second);
    EXPECT_EQ(scene_->getObject("charaView"), second.get());
    EXPECT_EQ(first->getParent(), scene_.get());  // dropped from the registry only

    scene_->removeObjectWithRemainedView("charaView");
    EXPECT_EQ(scene_->getObject("charaView"), nullptr);
    EXPECT_EQ(second->getParent(), scene_.get());

    // The name was dropped while the node stayed in the scene, so it can be registered again
    // without another addChild. removeObject below takes away both.
    scene_->addObject("charaView", second);
    scene_->hideObject("charaView", false);
    EXPECT_FALSE(second->isVisible());
    scene_->removeObject("charaView");
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(scene_->getObject("charaView"), nullptr);

    // Names nobody registered: nothing happens.
    engine::LogCapture log;
    scene_->removeObject("nothing");
    scene_->enableObject("nothing", false);
    scene_->hideObject("nothing", true);
    EXPECT_TRUE(log.contains("hideObject: no object named nothing"));
}

TEST_F(BaseSceneTest, EnableObjectSwitchesAMenu) {
    auto menu = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_ok.png", {});
    scene_->addChild(menu);
    scene_->addObject("feedButton", menu);
    scene_->enableObject("feedButton", false);
    EXPECT_FALSE(menu->isEnabled());
    scene_->enableObject("feedButton", true);
    EXPECT_TRUE(menu->isEnabled());

    auto a = engine::Node::create(), b = engine::Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    // The button from above is still registered, so removeAllObjects has three nodes to take out
    // of the scene.
    scene_->addObject("a", a);
    scene_->addObject("b", b);
    scene_->removeAllObjects();
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(BaseSceneTest, WebViewsFollowBackgroundAndFullScreenViews) {
    // Without web views, coming back only draws the ads.
    scene_->onGoToInActive();
    // Drops the line that going inactive wrote, so the exact comparison sees just what coming back
    // adds.
    journal_.clear();
    scene_->onBackFromInActive();
    EXPECT_EQ(journal_, (std::vector<std::string>{"scene0 drawWebAds"}));
    EXPECT_TRUE(host_->calls.empty());

    auto view = PelkaWebView::create();
    // The view draws itself into slot 3 and placeWebView then makes the scene its keeper. The host
    // call of this drawing is cleared before the part under test.
    view->drawWebView("https://x.example/ad", 3, 0, 0, 10, 10);
    scene_->placeWebView(3, view);
    host_->calls.clear();
    scene_->onFullScreenEvent(true);
    scene_->prepareForRelease();
    // One call comes from the full screen event and one from prepareForRelease. Both hide the view
    // and leave it in its slot.
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"hiddenWebView 3 1", "hiddenWebView 3 1"}));

    host_->calls.clear();
    scene_->onGoToInActive();
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"removeWebView 3"}));
    host_->calls.clear();
    scene_->onFullScreenEvent(false);  // the slot is empty now
    EXPECT_TRUE(host_->calls.empty());
}
