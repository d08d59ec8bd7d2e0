// AlphaLayer opacity, TouchAlphaLayer gestures, AutoFadeSpriteView timing,
// WhiteFrameWindowView defaults, the modal dialog base and the screen lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/AlphaLayer.h"
#include "ui/AutoFadeSpriteView.h"
#include "ui/ModalView.h"
#include "core/PelkaUtil.h"
#include "ui/ScreenLockLayer.h"
#include "ui/TouchAlphaLayer.h"
#include "ui/ViewHelper.h"
#include "ui/WhiteFrameWindowView.h"
#include "UiFixture.h"
#include "support/RecordingListener.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

// Exercises the base classes of the views on the game fixture, with nothing added to it. Small
// subclasses below make protected or overridable behaviour visible: one logs gesture hooks, the
// other is a minimal modal dialog. The tests send touches through the director's dispatcher and
// advance time by frames, then compare the logs, the parents and the registrations.
class ViewBasesTest : public uitest::UiFixture {};

// Turns the gesture hooks into a list of strings, so that both their number and their order can be
// compared at once.
class GestureLayer : public TouchAlphaLayer {
public:
    // The reference is taken before init() runs, so a layer whose init() fails is released when
    // null is returned.
    static RefPtr<GestureLayer> create() {
        RefPtr<GestureLayer> layer(new GestureLayer());
        return layer->init() ? layer : nullptr;
    }
    void onViewTouchBegan(Vec2) override { hooks.push_back("began"); }
    void onViewTouchMoved(Vec2) override { hooks.push_back("moved"); }
    // The end also records its x, cut to a whole number, because the test must know at which point
    // the gesture ended.
    void onViewTouchEnded(Vec2 p) override { hooks.push_back("ended " + std::to_string(int(p.x))); }
    std::vector<std::string> hooks;
};

using testsupport::RecordingListener;

// A dialog with one OK button that reports "onOk" to its listener.
class OkDialog : public ModalView {
public:
    // Returns null if the modal base cannot be set up. The button's callback holds a raw pointer
    // on purpose: the dialog owns the button, and a counted reference back to the dialog would
    // keep both alive for good.
    static RefPtr<OkDialog> create(RecordingListener* listener, Claim claim) {
        RefPtr<OkDialog> dialog(new OkDialog());
        dialog->listener_ = listener;
        if (!dialog->initModal(kTouchPriority, claim)) return nullptr;
        auto ok = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_ok.png",
                                                        [raw = dialog.get()](engine::Node*) { raw->onOk(); });
        ViewHelper::setCenter(ok, 160, 300);
        dialog->addChild(ok, 0, kOkTag);
        return dialog;
    }
    // The event is sent from inside closeModal(), so a repeated call on a closed dialog returns
    // false and reports nothing.
    bool onOk() {
        return closeModal([this] { listener_->eventFromView("onOk", engine::Value(1)); });
    }
    static constexpr int kOkTag = 1;
    using Claim = ModalView::Claim;

private:
    // Not owned: the listener must outlive the dialog's last use of it.
    RecordingListener* listener_ = nullptr;
};

}  // namespace

// Opacity passes from the outer layer through the inner one to its sprite, both when set directly
// and when changed by an action. The plain node in between the others keeps 255.
TEST_F(ViewBasesTest, OpacityReachesEveryChildOfNestedLayers) {
    auto outer = AlphaLayer::create();
    auto label = ViewHelper::createTextLabel("ハート", 1, {0, 0, 0}, 16);
    auto sprite = engine::Sprite::create("Images/util/simple_white_rect.png");
    auto inner = AlphaLayer::create();
    auto innerSprite = engine::Sprite::create("Images/util/simple_white_rect.png");
    auto plain = engine::Node::create();
    inner->addChild(innerSprite);
    outer->addChild(label);
    outer->addChild(sprite);
    outer->addChild(inner);
    outer->addChild(plain);

    outer->setOpacity(128);
    const std::vector<engine::Node*> all = {outer, label, sprite, inner, innerSprite};
    for (engine::Node* n : all)
        EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(plain->getOpacity(), 255);  // a plain node has no opacity of its own to follow

    // A fade action on the outer layer fades the whole view.
    runScene()->addChild(outer);
    // With false as the last argument the view fades out, so the innermost sprite must end at 0.
    ViewHelper::viewFade(outer, 0.2f, false);
    runFor(0.2f);
    EXPECT_EQ(innerSprite->getOpacity(), 0);
}

// The layer decides at the first touch point whether a gesture belongs to it. Leaving the area
// ends the gesture early, and later points of the same touch are ignored.
TEST_F(ViewBasesTest, TouchLayerFollowsAGestureThatStartsInside) {
    auto layer = GestureLayer::create();
    ViewHelper::setContentSize(layer, 100, 100);
    ViewHelper::setOrigin(layer, 50, 250);  // covers design x 50..150, y 150..250
    runScene()->addChild(layer);
    auto& touches = director().touchDispatcher();

    // Begins inside, is dragged out: one end at the first outside point.
    touches.touchBegan(1, pixelOf(100, 200));
    touches.touchMoved(1, pixelOf(110, 200));
    // x 200 lies beyond the right edge at 150, so the end is reported here. An end taken from the
    // final release would read "ended 220".
    touches.touchMoved(1, pixelOf(200, 200));
    touches.touchMoved(1, pixelOf(210, 200));
    touches.touchEnded(1, pixelOf(220, 200));
    EXPECT_EQ(layer->hooks, (std::vector<std::string>{"began", "moved", "ended 200"}));
    EXPECT_FALSE(layer->isTouching());

    // Begins outside: not claimed, no hook at all.
    layer->hooks.clear();
    touches.touchBegan(2, pixelOf(10, 10));
    // This touch moves into the layer but began outside, so it stays unclaimed to its end.
    touches.touchMoved(2, pixelOf(100, 200));
    touches.touchEnded(2, pixelOf(100, 200));
    EXPECT_TRUE(layer->hooks.empty());

    // Off the stage it no longer takes touches.
    layer->removeFromParent();
    EXPECT_FALSE(touches.isRegistered(layer.get()));
}

// At 60 frames a second the steps take 6 frames to fade in, 12 to wait and 12 to fade out, 30 in
// all. The test runs 31, one more than needed, before it expects the sprite to be gone.
TEST_F(ViewBasesTest, AutoFadeSpriteRunsItsStepsAndRemovesItself) {
    auto* scene = runScene();
    RecordingListener listener;
    auto flash = AutoFadeSpriteView::createWithFilePath("Images/util/command_button_flash_effect_white.png");
    // The identifier comes back in the event, which lets one listener serve several sprites.
    flash->setIdentifier(4);
    scene->addChild(flash);
    flash->initForDraw(&listener, 0, 0.2f, 0.1f, 0.2f);
    EXPECT_EQ(flash->getOpacity(), 0);

    frames(6);  // 0.1 s: faded in
    EXPECT_EQ(flash->getOpacity(), 255);
    frames(12);  // the 0.2 s wait
    EXPECT_EQ(flash->getOpacity(), 255);
    frames(6);
    // 24 frames have run, so the sprite is halfway through its fade-out and must still be on the
    // scene.
    EXPECT_LT(flash->getOpacity(), 255);
    EXPECT_NE(flash->getParent(), nullptr);
    frames(7);
    EXPECT_EQ(flash->getParent(), nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"onAutoFadeSpriteDisappeared 4"}));

    // Steps under 0.01 s are left out: it goes at the first frame.
    auto quick = AutoFadeSpriteView::createWithFilePath("Images/util/command_button_flash_effect_white.png");
    scene->addChild(quick);
    // A null listener is accepted; the sprite then removes itself without a report.
    quick->initForDraw(nullptr, 0, 0.005f, 0.005f, 0.005f);
    frames(1);
    EXPECT_EQ(quick->getParent(), nullptr);
}

TEST_F(ViewBasesTest, WhiteFrameWindowDefaultsAndParameters) {
    // An empty Value supplies no parameters, so the defaults apply.
    auto plain = WhiteFrameWindowView::createWithParam(engine::Value());
    EXPECT_EQ(plain->getSizeY(), 300);
    EXPECT_FLOAT_EQ(plain->getFillOpacity(), 0.8f);
    // sizeY is in design units and the content size in pixels: 300 becomes 600, and the 150 below
    // becomes 300.
    EXPECT_EQ(plain->getContentSize(), engine::Size(640, 600));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 1));

    auto param = engine::Value::dictionary();
    param.set("sizeY", 150);
    param.set("opacity", 0.9f);
    auto band = WhiteFrameWindowView::createWithParam(param);
    EXPECT_EQ(band->getContentSize(), engine::Size(640, 300));
    EXPECT_FLOAT_EQ(band->getFillOpacity(), 0.9f);
    // The two ruled lines straddle the top and the bottom edge.
    std::vector<float> lineTops;
    // Picks out the ruled lines by their type, and halves y to compare in design units.
    for (auto& child : band->getChildren())
        if (dynamic_cast<engine::Sprite*>(child.get())) lineTops.push_back(child->getPosition().y / 2);
    // The band is 150 high, so the upper line starts 10 above its top edge and the lower one 8
    // above its bottom edge. The upper line comes first among the children.
    EXPECT_EQ(lineTops, (std::vector<float>{160, 8}));
}

TEST_F(ViewBasesTest, ScreenLockSwallowsEveryTapUntilUnlocked) {
    auto* scene = runScene();
    auto root = engine::Node::create();
    scene->addChild(root);
    // Must come before lockScreen(), which puts its layer under this root, where the test then
    // finds it by tag.
    PelkaGlobalData::sharedManager()->setRootScene(root);

    int presses = 0;
    auto button = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_ok.png",
                                                        [&](engine::Node*) { ++presses; });
    ViewHelper::setCenter(button, 160, 240);
    scene->addChild(button);

    PelkaUtil::lockScreen();
    ASSERT_NE(root->getChildByTag(ScreenLockLayer::kTag), nullptr);
    tapNode(button);
    EXPECT_EQ(presses, 0);

    // Locks are counted: two locks need two unlocks.
    PelkaUtil::lockScreen();
    PelkaUtil::unLockScreen();
    tapNode(button);
    EXPECT_EQ(presses, 0);
    PelkaUtil::unLockScreen();
    tapNode(button);
    EXPECT_EQ(presses, 1);

    PelkaUtil::unLockScreen();  // without a lock: harmless
    // The one delegate left is the button's, so the lock layer has given up its registration and
    // the surplus unlock has not disturbed the button.
    EXPECT_EQ(director().touchDispatcher().delegateCount(), 1);
}

// A dialog created with FromCreation blocks the scene before it is even added to it. Closing gives
// the touches back, so the button underneath works again at the end.
TEST_F(ViewBasesTest, ModalDialogTakesEveryTapButItsOwnButtonsAndClosesOnce) {
    auto* scene = runScene();
    int underneath = 0;
    auto below = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_ok.png",
                                                       [&](engine::Node*) { ++underneath; });
    ViewHelper::setCenter(below, 160, 100);
    scene->addChild(below);

    RecordingListener listener;
    auto dialog = OkDialog::create(&listener, OkDialog::Claim::FromCreation);
    EXPECT_TRUE(dialog->isTouchRegistered());  // claimed from its creation
    scene->addChild(dialog);
    tapNode(below);
    EXPECT_EQ(underneath, 0);

    tapNode(dialog->getChildByTag(OkDialog::kOkTag));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"onOk 1"}));
    // The local reference keeps the closed dialog alive for these checks and for the second
    // onOk().
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(dialog->isTouchRegistered());
    EXPECT_FALSE(dialog->onOk());  // a second close reports nothing
    EXPECT_EQ(listener.events.size(), 1u);

    tapNode(below);
    EXPECT_EQ(underneath, 1);
}

// With WhileOnStage the registration follows the dialog on and off the scene, any number of times
// until it is closed. Closing is final: adding it again does not renew the claim.
TEST_F(ViewBasesTest, ModalDialogThatClaimsWhileOnStageLetsGoOffIt) {
    auto* scene = runScene();
    RecordingListener listener;
    auto dialog = OkDialog::create(&listener, OkDialog::Claim::WhileOnStage);
    EXPECT_FALSE(dialog->isTouchRegistered());
    scene->addChild(dialog);
    EXPECT_TRUE(dialog->isTouchRegistered());
    dialog->removeFromParent();
    EXPECT_FALSE(dialog->isTouchRegistered());
    scene->addChild(dialog);
    EXPECT_TRUE(dialog->isTouchRegistered());

    // Called directly instead of by a tap; true says that this call did the closing.
    EXPECT_TRUE(dialog->onOk());
    scene->addChild(dialog);  // a closed dialog put back claims nothing
    EXPECT_FALSE(dialog->isTouchRegistered());
    dialog->removeFromParent();
}
