// Menus as phone buttons: press shows the pressed image, leaving and coming
// back, release inside fires once, release outside and cancel fire nothing;
// which touches a menu claims, its priority, and its life on the stage.
#include <gtest/gtest.h>

#include "engine/input/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Claims every touch that reaches it.
class Catcher : public TouchDelegate {
public:
    // Returning true claims the touch, so a rise in began means that nothing asked earlier had
    // swallowed it.
    bool onTouchBegan(Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

// One menu with one three-image item lies over a catch-all delegate. A tap that the menu claims
// shows up in fired_, one it lets through in below_.began, so each test can tell where a touch
// went.
class MenuTest : public testsupport::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        scene_ = runScene();
        normal_ = Sprite::create("square.png");  // 16 x 16
        pressed_ = Sprite::create("square.png");
        // The pressed image has a tint of its own, which the tint test later expects to be
        // multiplied by the item's.
        pressed_->setColor({166, 166, 166});
        disabled_ = Sprite::create("portrait.png");
        item_ = MenuItemSprite::create(normal_, pressed_, disabled_, [this](Node* sender) {
            ++fired_;
            sender_ = sender;
        });
        item_->setPosition(100, 100);  // covers 92..108
        menu_ = Menu::create({item_.get()});
        scene_->addChild(menu_);
        // Priority 0 is asked after the menu's button priority, so below_ sees only what the menu
        // declines.
        director().touchDispatcher().addTargetedDelegate(&below_, 0, true);
    }
    void TearDown() override {
        // The dispatcher was given the address of a member, so the entry has to go before the
        // fixture is destroyed.
        director().touchDispatcher().removeDelegate(&below_);
        RenderFixture::TearDown();
    }
    bool showsPressed() const { return pressed_->isVisible() && !normal_->isVisible(); }
    bool showsNormal() const { return normal_->isVisible() && !pressed_->isVisible() && !disabled_->isVisible(); }

    Scene* scene_ = nullptr;
    // These references keep the menu, item and images alive when a test takes the menu off the
    // stage.
    RefPtr<Sprite> normal_, pressed_, disabled_;
    RefPtr<MenuItemSprite> item_;
    RefPtr<Menu> menu_;
    Catcher below_;
    int fired_ = 0;
    Node* sender_ = nullptr;
};

}  // namespace

TEST_F(MenuTest, PressShowsThePressedImageAndReleaseInsideFiresOnce) {
    EXPECT_TRUE(showsNormal());
    press({100, 100});
    EXPECT_TRUE(showsPressed());
    EXPECT_TRUE(item_->isSelected());
    EXPECT_EQ(fired_, 0);
    move({104, 97});
    // (104, 97) still lies within 92..108 on both axes, so a small drag before the release counts
    // as a press.
    release({104, 97});
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(sender_, item_.get());
    EXPECT_TRUE(showsNormal());
    EXPECT_EQ(below_.began, 0);  // swallowed
}

TEST_F(MenuTest, LeavingUnselectsComingBackReselectsAndReleaseOutsideFiresNothing) {
    press({100, 100});
    move({150, 100});
    EXPECT_TRUE(showsNormal());
    // At x = 150 the finger is off the item and nothing is selected, but the menu keeps the touch
    // it claimed; that is why moving back can select the item again.
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    move({101, 101});
    EXPECT_TRUE(showsPressed());
    move({150, 100});
    release({150, 100});
    EXPECT_EQ(fired_, 0);
    EXPECT_TRUE(showsNormal());

    press({100, 100});
    // The cancel comes while the finger is over the item, so it must clear the selection without
    // counting as a release inside.
    cancel({100, 100});
    EXPECT_EQ(fired_, 0);
    EXPECT_TRUE(showsNormal());
}

TEST_F(MenuTest, ClaimsOnlyTouchesOnEnabledVisibleItems) {
    auto parent = Node::create();
    scene_->addChild(parent);
    // The menu moves under a plain node so that a case can hide an ancestor without touching the
    // menu itself. Passing false skips the cleanup, and menu_ holds the menu between its two
    // parents.
    menu_->removeFromParentAndCleanup(false);
    parent->addChild(menu_);
    struct Case {
        const char* what;
        // Each make has an undo that restores the working state, so a case tests one obstacle
        // alone.
        std::function<void()> make, undo;
        Vec2 at;
    };
    const Case cases[] = {
        {"outside every item", [] {}, [] {}, {120, 100}},
        {"item disabled", [&] { item_->setEnabled(false); }, [&] { item_->setEnabled(true); }, {100, 100}},
        {"item hidden", [&] { item_->setVisible(false); }, [&] { item_->setVisible(true); }, {100, 100}},
        {"menu hidden", [&] { menu_->setVisible(false); }, [&] { menu_->setVisible(true); }, {100, 100}},
        {"ancestor hidden", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }, {100, 100}},
        {"menu disabled", [&] { menu_->setEnabled(false); }, [&] { menu_->setEnabled(true); }, {100, 100}},
    };
    for (const Case& c : cases) {
        c.make();
        // The catcher's count grows from case to case, so each is checked for exactly one more
        // touch than before.
        int before = below_.began;
        tap(c.at);
        EXPECT_EQ(below_.began, before + 1) << c.what;
        EXPECT_EQ(fired_, 0) << c.what;
        c.undo();
    }
    // With everything undone the same tap fires, which shows that the refusals came from the cases
    // and not from the move to another parent.
    tap({100, 100});
    EXPECT_EQ(fired_, 1);
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImage) {
    item_->setEnabled(false);
    EXPECT_TRUE(disabled_->isVisible());
    EXPECT_FALSE(normal_->isVisible());
    item_->setEnabled(true);
    EXPECT_TRUE(showsNormal());
    auto plain = MenuItemSprite::create(Sprite::create("square.png"), nullptr);  // no other images
    plain->setEnabled(false);
    // With no disabled image to switch to, the item keeps its normal one rather than vanishing.
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuTest, RegisteredAtButtonPriorityWhileOnTheStage) {
    auto& dispatcher = director().touchDispatcher();
    EXPECT_TRUE(dispatcher.isRegistered(menu_.get()));
    // Creating a menu does not register it; being on the running stage does.
    auto offStage = Menu::create();
    EXPECT_FALSE(dispatcher.isRegistered(offStage.get()));

    // A dialog registered later at the same priority is asked first.
    Catcher dialog;
    dispatcher.addTargetedDelegate(&dialog, TouchDispatcher::kDefaultButtonPriority, true);
    tap({100, 100});
    EXPECT_EQ(dialog.began, 1);
    EXPECT_EQ(fired_, 0);
    // Lower numbers are asked first, so the menu now gets the tap before the dialog and swallows
    // it: the dialog's count stays at 1.
    menu_->setTouchPriority(-129);  // the tutorial dialog's buttons
    tap({100, 100});
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(dialog.began, 1);
    // The dialog is a local, so it must leave the dispatcher before it goes out of scope.
    dispatcher.removeDelegate(&dialog);

    menu_->removeFromParent();
    EXPECT_FALSE(dispatcher.isRegistered(menu_.get()));
    tap({100, 100});
    EXPECT_EQ(fired_, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The callback drops the scene's and the test's references while the touch is still being
    // handled. The engine has to keep the menu, the item and the running callback alive until it
    // returns.
    item_->setCallback([this](Node*) {
        ++fired_;
        menu_->removeFromParent();
        menu_ = nullptr;
        item_ = nullptr;
    });
    tap({100, 100});
    EXPECT_EQ(fired_, 1);
    tap({100, 100});
    // The first tap was swallowed by the menu; only the second, with the menu gone, reaches the
    // catcher.
    EXPECT_EQ(below_.began, 1);
}

TEST_F(MenuTest, FittedMenuCentresThePictureOnItsLowerLeftCorner) {
    int fired = 0;
    auto item = MenuItemImage::create("square.png", "square.png", [&](Node*) { ++fired; });
    auto menu = Menu::createFitted(item);
    menu->setPosition(50, 60);
    scene_->addChild(menu);
    EXPECT_EQ(menu->getContentSize(), Size(16, 16));
    // The menu's anchor (its middle) is at (50, 60): its lower-left corner at (42, 52).
    EXPECT_EQ(menu->boundingBox(), Rect(42, 52, 16, 16));
    // The picture's middle sits on the menu's corner (42, 52), so its own corner is 8 lower on
    // each axis: (34, 44). It covers 34..50 by 44..60, which takes in (43, 53) but not (55, 57).
    EXPECT_EQ(item->convertToWorldSpace({0, 0}), Vec2(34, 44));
    tap({43, 53});  // the picture's upper-right quarter
    EXPECT_EQ(fired, 1);
    tap({55, 57});  // inside the menu's box but off the picture
    EXPECT_EQ(fired, 1);
    menu->setContentSize({32, 32});  // the picture stays on the lower-left corner
    // The menu's corner moves to (50 - 16, 60 - 16) = (34, 44), and the picture's lies 8 further
    // down and left.
    EXPECT_EQ(item->convertToWorldSpace({0, 0}), Vec2(26, 36));
}

TEST_F(MenuTest, OpacityAndTintReachTheImagesAndThePressedTintStays) {
    menu_->setOpacity(100);
    EXPECT_EQ(item_->getOpacity(), 100);
    EXPECT_EQ(normal_->getOpacity(), 100);
    EXPECT_EQ(pressed_->getOpacity(), 100);
    item_->setColor({100, 100, 100});
    EXPECT_EQ(normal_->getColor(), Color3B(100, 100, 100));
    // The two tints multiply: 166 x 100 / 255 is 65.
    EXPECT_EQ(pressed_->getColor(), Color3B(65, 65, 65));
    item_->setColor({255, 255, 255});
    // Back to white gives 166 again, so the pressed tint is kept apart from the product;
    // multiplying the current colour would leave it at 65.
    EXPECT_EQ(pressed_->getColor(), Color3B(166, 166, 166));
}

TEST_F(MenuTest, ItemClippedAwayByAScrollViewIsNotTouchable) {
    auto scroll = ScrollView::create({50, 50});
    scroll->setPosition(200, 200);
    scroll->setContainerSize({50, 200});
    scene_->addChild(scroll);
    int fired = 0;
    auto inside = MenuItemImage::create("square.png", "", [&](Node*) { ++fired; });
    auto menu = Menu::create({inside.get()});
    menu->setContentSize({50, 200});
    scroll->getContainer()->addChild(menu);
    scroll->setContentOffset({0, 0});  // the view shows the container's bottom 50 points
    inside->setPosition(25, 100);      // outside the view
    // The tap lands exactly on the item, but 100 points up a container whose view shows only the
    // lowest 50, so clipping alone must refuse it.
    tap(scroll->getContainer()->convertToWorldSpace({25, 100}));
    EXPECT_EQ(fired, 0);
    inside->setPosition(25, 25);
    tap(scroll->getContainer()->convertToWorldSpace({25, 25}));
    EXPECT_EQ(fired, 1);
}
