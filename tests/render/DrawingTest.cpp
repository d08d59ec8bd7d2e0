// What the node kinds hand the renderer: quads through their transforms,
// tint times opacity, draw-node shapes with their own alpha, colour layers.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/render/RecordingRenderer.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// These tests put one or two nodes in a scene, run a frame and compare the draws that reached a
// recording renderer with numbers worked out by hand. Corner points come in a fixed order, bottom
// left, bottom right, top right, top left, and many checks index them by it.
class DrawingTest : public testsupport::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto r = std::make_unique<RecordingRenderer>();
        // The raw pointer has to be taken before the move, because the director owns the renderer
        // afterwards.
        recorder_ = r.get();
        director().setRenderer(std::move(r));
        scene_ = runScene();
    }
    // Runs one more frame, so running actions advance too. The reference is to the recorder's own
    // list, which a later frame refills; tests that go on drawing copy it.
    const std::vector<RecordingRenderer::Draw>& drawFrame() {
        frames(1);
        return recorder_->recorded();
    }

    RecordingRenderer* recorder_ = nullptr;
    Scene* scene_ = nullptr;
};

// The tolerance is far below one colour step (1/255 is about 0.0039), so a channel off by a single
// step fails.
void expectColor(Color4F c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-5);
    EXPECT_NEAR(c.g, g, 1e-5);
    EXPECT_NEAR(c.b, b, 1e-5);
    EXPECT_NEAR(c.a, a, 1e-5);
}

}  // namespace

TEST_F(DrawingTest, EveryDrawingKindTakesOpacityAndColour) {
    std::vector<RefPtr<Node>> kinds = {Sprite::create("portrait.png"), LayerColor::create({1, 2, 3}, 4),
                                       LabelTTF::create("a", "Helvetica", 10), LabelBMFont::create("1", "digits.fnt"),
                                       DrawNode::create(), MenuItemImage::create("square.png", "", {}), Menu::create()};
    for (auto& n : kinds) {
        EXPECT_TRUE(n->supportsOpacity());
        EXPECT_TRUE(n->supportsColor());
    }
    // Plain nodes and table cells do not opt in, which shows that the support above comes from the
    // kinds themselves.
    EXPECT_FALSE(Node::create()->supportsOpacity());
    EXPECT_FALSE(TableViewCell::create()->supportsOpacity());
}

TEST_F(DrawingTest, SpriteQuadFollowsAnchorScaleRotationAndFlip) {
    auto sprite = Sprite::create("portrait.png");  // 30 x 50
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    scene_->addChild(sprite);
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].textureName, "portrait.png");
    EXPECT_EQ(draws[0].source, Rect(0, 0, 30, 50));
    // Scaled to 60 x 100 about its middle, the picture reaches 30 to each side of x = 100 and 50
    // above and below y = 100.
    EXPECT_EQ(draws[0].points, (std::vector<Vec2>{{70, 50}, {130, 50}, {130, 150}, {70, 150}}));

    sprite->setScale(1);
    sprite->setRotation(90);  // clockwise: the bottom-left corner goes to the top left
    draws = drawFrame();
    // The corner's offset from the middle, (-15, -25), becomes (-25, 15) after a clockwise quarter
    // turn, hence (75, 115).
    EXPECT_NEAR(draws[0].points[0].x, 75, 1e-4);
    EXPECT_NEAR(draws[0].points[0].y, 115, 1e-4);

    sprite->setRotation(0);
    sprite->setFlipX(true);
    draws = drawFrame();
    EXPECT_EQ(draws[0].points[0], Vec2(115, 75));  // the picture's left edge on the right
    EXPECT_EQ(draws[0].points[1], Vec2(85, 75));
}

TEST_F(DrawingTest, ASpriteTurnedOutOfTheScreenIsDrawnInPerspective) {
    auto sprite = Sprite::create("portrait.png");  // 30 x 50, anchor in the middle
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    scene_->addChild(sprite);
    // Takes corner indices: 0 and 3 are the left edge, 1 and 2 the right edge.
    auto height = [](const RecordingRenderer::Draw& d, int bottom, int top) { return d.points[top].y - d.points[bottom].y; };

    sprite->setRotationY(60);  // the right edge turns away
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].depths.size(), 4u);
    EXPECT_LT(draws[0].depths[0], 1.0f);  // the left edge comes nearer
    EXPECT_GT(draws[0].depths[1], 1.0f);
    EXPECT_GT(height(draws[0], 0, 3), 100.5f);  // and is drawn taller than the picture
    EXPECT_LT(height(draws[0], 1, 2), 99.5f);
    // Perspective shifts the two edges by different amounts, so the width is only near 30 and gets
    // a tolerance of 2.
    const float width = draws[0].points[1].x - draws[0].points[0].x;
    EXPECT_NEAR(width, 60 * 0.5f, 2.0f);  // about cos 60 of its width
    EXPECT_NEAR((draws[0].points[0].y + draws[0].points[3].y) / 2, 100, 1e-3);  // turned about its middle

    sprite->setRotationY(0);
    sprite->setRotationX(-45);  // the top edge comes nearer: wider than the bottom edge
    draws = drawFrame();
    ASSERT_EQ(draws[0].depths.size(), 4u);
    // Points 3 to 2 span the top edge, 0 to 1 the bottom one.
    EXPECT_GT(draws[0].points[2].x - draws[0].points[3].x, draws[0].points[1].x - draws[0].points[0].x + 0.5f);

    // Edge-on nothing is drawn; the turn runs as an action and comes back flat.
    sprite->setRotationX(0);
    sprite->runAction(TurnTo::create(0.2, 0, 90));
    frames(6);
    // About halfway through the turn; the 8 degrees of slack allow for where the frame steps fall.
    EXPECT_NEAR(sprite->getRotationY(), 45, 8);
    frames(12);
    EXPECT_FLOAT_EQ(sprite->getRotationY(), 90);
    EXPECT_TRUE(drawFrame().empty());
    sprite->setRotationY(0);
    draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // A flat sprite carries no depths at all, and its corners are again the exact unturned ones.
    EXPECT_TRUE(draws[0].depths.empty());
    EXPECT_EQ(draws[0].points, (std::vector<Vec2>{{70, 50}, {130, 50}, {130, 150}, {70, 150}}));
}

TEST_F(DrawingTest, TintMultipliesAndOpacityFades) {
    auto sprite = Sprite::create("portrait.png");
    sprite->setColor({166, 166, 166});
    sprite->setOpacity(255);
    scene_->addChild(sprite);
    expectColor(drawFrame()[0].color, 166 / 255.0f, 166 / 255.0f, 166 / 255.0f, 1);

    sprite->runAction(FadeTo::create(1.0, 0));
    // Stepping by hand sets the fade's time exactly, and recorded() is then read directly because
    // drawFrame() would run another frame.
    director().stepWithDelta(0.5f);
    ASSERT_GT(sprite->getOpacity(), 0);
    ASSERT_LT(sprite->getOpacity(), 255);
    // Compared with the opacity the sprite reports, so the rounding of the fade does not matter;
    // the tint must stay as it was.
    expectColor(recorder_->recorded()[0].color, 166 / 255.0f, 166 / 255.0f, 166 / 255.0f,
                sprite->getOpacity() / 255.0f);
    director().stepWithDelta(0.5f);
    EXPECT_TRUE(recorder_->recorded().empty());  // fully faded: nothing drawn
}

TEST_F(DrawingTest, DrawNodeShapesKeepTheirAlphaUnderTheNodeOpacity) {
    auto dimmer = DrawNode::create();
    dimmer->drawRect(Rect(0, -150, 640, 1210), {0, 0, 0, 0.4f});
    dimmer->drawPolygon({{0, 0}, {10, 0}, {5, 8}}, {1, 1, 1, 1});
    dimmer->setPosition(0, 0);
    scene_->addChild(dimmer);
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, nullptr);
    // The top edge is at -150 + 1210 = 1060.
    EXPECT_EQ(draws[0].points, (std::vector<Vec2>{{0, -150}, {640, -150}, {640, 1060}, {0, 1060}}));
    expectColor(draws[0].color, 0, 0, 0, 0.4f);
    EXPECT_EQ(draws[1].points.size(), 3u);

    dimmer->setOpacity(128);
    dimmer->setColor({255, 0, 255});
    draws = drawFrame();
    // The shape's alpha is multiplied, not replaced: 0.4 x 128/255 is about 0.2. Black stays black
    // under the tint, while the white polygon below takes it whole.
    expectColor(draws[0].color, 0, 0, 0, 0.4f * 128 / 255.0f);
    expectColor(draws[1].color, 1, 0, 1, 128 / 255.0f);

    dimmer->clear();
    EXPECT_TRUE(drawFrame().empty());
    // The list was just cleared, so a count of 0 at the end means that neither shape was stored.
    dimmer->drawPolygon({{0, 0}, {1, 0}}, {1, 1, 1, 1});  // not a polygon
    dimmer->drawRect(Rect(0, 0, 5, 5), {1, 1, 1, 0});     // invisible
    EXPECT_EQ(dimmer->shapeCount(), 0u);
}

TEST_F(DrawingTest, ColourLayerFillsItsRectangleAtItsPosition) {
    auto layer = LayerColor::create({255, 128, 0}, 51, 100, 40);
    layer->setPosition(10, 20);
    scene_->addChild(layer);
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // The position is the layer's lower-left corner, not its middle: 10 + 100 = 110 and 20 + 40 =
    // 60. Its opacity of 51 gives the alpha 51/255 = 0.2.
    EXPECT_EQ(draws[0].points, (std::vector<Vec2>{{10, 20}, {110, 20}, {110, 60}, {10, 60}}));
    expectColor(draws[0].color, 1, 128 / 255.0f, 0, 0.2f);
    // Without a given size the layer covers the whole window.
    EXPECT_EQ(LayerColor::create({0, 0, 0}, 255)->getContentSize(), director().winSize());
}
