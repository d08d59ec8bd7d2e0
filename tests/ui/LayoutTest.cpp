// The design grid on screens of every shape: scale, offset, stretched
// heights, touch conversion, label sizes and the placement helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "core/PelkaUtil.h"
#include "ui/RectPolygon.h"
#include "ui/ViewHelper.h"
#include "UiFixture.h"

using engine::Vec2;

namespace {

// Compares the design grid, 320 units wide, with the points that reach the screen. Tests set a
// window size first and then read scale, offset, converted heights, font sizes or node positions,
// since these follow from the window. The numbers not preceded by useWindow rest on the fixture's
// 640 x 960 screen, where one unit is two points. Touches are checked as a round trip from a drawn
// node back to its design point.
class LayoutTest : public uitest::UiFixture {};

struct ScreenCase {
    float width, height;
    float scale;      // W / 320, or H / 480 on a screen wider than 2:3
    float offsetX;    // trunc(W - 320 s) / 2
    float offsetY;    // trunc(H - 480 s) / 2
    float topDesign;  // H / s
};

}  // namespace

TEST_F(LayoutTest, GridValuesOnEveryScreenShape) {
    const ScreenCase cases[] = {
        {640, 960, 2, 0, 0, 480},
        {720, 1280, 2.25f, 0, 100, 1280 / 2.25f},
        {1080, 2340, 3.375f, 0, 360, 2340 / 3.375f},
        {1440, 3200, 4.5f, 0, 520, 3200 / 4.5f},
        {768, 1024, 1024 / 480.0f, 42.5f, 0, 480},
        {1024, 1024, 1024 / 480.0f, 170.5f, 0, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        useWindow(c.width, c.height);
        auto* data = PelkaGlobalData::sharedManager();
        EXPECT_FLOAT_EQ(ViewHelper::layoutScale(), c.scale);
        EXPECT_FLOAT_EQ(data->layoutOffset.x, c.offsetX);
        EXPECT_FLOAT_EQ(data->layoutOffset.y, c.offsetY);
        EXPECT_NEAR(PelkaUtil::convert480HeightToScreenHeight(480), c.topDesign, 1e-3);
        EXPECT_NEAR(PelkaUtil::convert480HeightToScreenHeight(240), c.topDesign / 2, 1e-3);

        // The touch conversion subtracts the offset: the screen's bottom
        // edge is grid y -offsetY / s (negative on a tall screen, whose grid
        // is drawn from that edge on), and the grid's left edge is x 0.
        engine::Touch bottomLeft;
        bottomLeft.locationInView = {c.offsetX, c.height};
        Vec2 corner = PelkaUtil::getActualPosFromDeviceTouch(bottomLeft);
        EXPECT_NEAR(corner.x, 0, 1e-3);
        EXPECT_NEAR(corner.y, -c.offsetY / c.scale, 1e-3);
        auto node = engine::Node::create();
        ViewHelper::setOriginWithOutAnchor(node, 100, 200);
        engine::Touch touch;
        touch.locationInView = pixelOfPoint(node->convertToWorldSpace({0, 0}) + Vec2(c.offsetX, c.offsetY));
        Vec2 p = PelkaUtil::getActualPosFromDeviceTouch(touch);
        EXPECT_NEAR(p.x, 100, 1e-3);
        EXPECT_NEAR(p.y, 200, 1e-3);
    }
}

TEST_F(LayoutTest, TextLabelFontSizeIsTruncatedAfterScaling) {
    useWindow(720, 1280);
    EXPECT_FLOAT_EQ(ViewHelper::createTextLabel("a", 1, {0, 0, 0}, 16)->getFontSize(), 36);
    // 13.5 x 2.25 is 30.375, cut to 30. The 16 above gives exactly 36 and would not show the cut.
    EXPECT_FLOAT_EQ(ViewHelper::createTextLabel("a", 1, {0, 0, 0}, 13.5f)->getFontSize(), 30);
    EXPECT_EQ(ViewHelper::createTextLabel("a", 1, {0, 0, 0}, 16)->getFontName(), "Helvetica-Bold");
    EXPECT_EQ(ViewHelper::getActualFontName(7), "HiraKakuProN-W6");
    // An index outside the table falls back to the common font.
    EXPECT_EQ(ViewHelper::getActualFontName(12), "Helvetica-Bold");
}

TEST_F(LayoutTest, PlacementHelpers) {
    auto node = engine::Node::create();
    ViewHelper::setCenter(node, 10, 20);  // no size: the same as setOrigin
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(node->getPosition(), Vec2(20, 40));

    node->setContentSize({30, 10});
    ViewHelper::setCenter(node, 10, 20);
    // The point (10, 20) is (20, 40) on screen. With the anchor at the top left, half the width
    // goes off x, 20 - 15 = 5, and half the height onto y, 40 + 5 = 45.
    EXPECT_EQ(node->getPosition(), Vec2(5, 45));
    EXPECT_EQ(node->convertToWorldSpace({15, 5}), Vec2(20, 40));  // its middle on the point

    // A picture of 140 x 60 pixels stretched to 35 x 20 design units.
    auto button = engine::Sprite::create("Images/util/button_tape/tape_button_ok.png");
    ViewHelper::setScale(button, 35, 20);
    // 35 units are 70 points over 140 pixels, and 20 units are 40 points over 60, so the two axes
    // scale apart.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 40.0f / 60);

    auto paper = ViewHelper::createCommonBgPaper();
    EXPECT_EQ(paper->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(paper->getPosition(), Vec2(320, 480));
    // 1.2 times the screen's 640 points, so the paper is wider than the screen.
    EXPECT_FLOAT_EQ(paper->getContentSize().width * paper->getScaleX(), 768);
}

TEST_F(LayoutTest, ImageButtonsKeepThePressedTint) {
    auto menu = ViewHelper::createImageButtonAsSingleWithTag("Images/util/button_tape/tape_button_ok.png", {}, 7);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    EXPECT_EQ(menu->getContentSize(), engine::Size(140, 60));
    // The tag goes to the item inside the menu, not to the menu.
    EXPECT_EQ(menu->getChildren().front()->getTag(), 7);

    ViewHelper::changeSingleMenuButtonImage(menu, "Images/util/button_tape/tape_button_purchase.png");
    auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front().get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getNormalImage()->getContentSize(), engine::Size(160, 80));
    // The new pictures replace both states of the item, so the pressed tint has to be put on the
    // new selected picture again.
    EXPECT_EQ(item->getSelectedImage()->getColor(), ViewHelper::kPressedTint);

    auto empty = engine::Menu::create();
    // Without an item there is nothing to change, and none is created.
    ViewHelper::changeSingleMenuButtonImage(empty, "Images/util/button_tape/tape_button_ok.png");
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, FullScreenDimmerCoversEveryShape) {
    // Drawn in the root scene's frame, whose x 0 is the grid's left edge.
    for (auto size : {engine::Size(640, 960), engine::Size(1080, 2340), engine::Size(768, 1024),
                      engine::Size(1024, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        useWindow(size.width, size.height);
        const float left = PelkaGlobalData::sharedManager()->layoutOffset.x;
        auto dimmer = RectPolygon::create();
        dimmer->drawFullRect(0.4f, {0, 0, 0});
        EXPECT_EQ(dimmer->corners()[0], Vec2(-left, -150));
        EXPECT_GE(dimmer->corners()[2].x, size.width - left);
        EXPECT_GE(dimmer->corners()[2].y, size.height);
        EXPECT_FLOAT_EQ(dimmer->fillColor().a, 0.4f);
        EXPECT_EQ(dimmer->shapeCount(), 1u);
    }
    auto dimmer = RectPolygon::create();
    dimmer->drawFullRect(0.4f, {0, 0, 0});
    dimmer->drawWhiteRect({10, 20}, 0.5f);  // a new drawing replaces the old one
    EXPECT_EQ(dimmer->shapeCount(), 1u);
    EXPECT_EQ(dimmer->corners()[2], Vec2(10, 20));
}
