// Product pictures at their sizes and the product detail page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CreationFixture.h"
#include "creation/ProductDetailView.h"
#include "creation/ProductImageView.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "ui/MaterialTypeIcon.h"
#include "ui/ViewHelper.h"

using engine::Value;

namespace {

// Keeps the event names in order and drops their values, so a test can compare the whole list at
// once.
class CloseRecorder : public PelkaCallBack {
public:
    void eventFromView(const std::string& name, const Value&) override { events.push_back(name); }
    std::vector<std::string> events;
};

// Something under the page that would take any touch it is offered.
class TouchCounter : public engine::TouchDelegate {
public:
    // Returning true claims the touch. The counter therefore rises exactly when the dispatcher
    // gets as far as this delegate.
    bool onTouchBegan(engine::Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class ProductViewsTest : public creationtest::CreationFixture {
protected:
    // A view without a texture gives an empty path, so a missing picture shows up as a failed
    // comparison.
    std::string picturePath(ProductImageView* view) {
        engine::Texture* texture = view->getPicture()->getTexture();
        return texture ? texture->name() : "";
    }
    // Builds the page from an objId dictionary and puts it in a running scene. The listener may be
    // null, which changes how the page closes. The returned reference keeps the page alive after
    // it has left its parent, so tests can still question it.
    engine::RefPtr<ProductDetailView> openDetail(int id, PelkaCallBack* listener) {
        engine::Scene* running = runScene();
        Value param = Value::dictionary();
        param.set("objId", id);
        auto detail = ProductDetailView::createWithParamParent(param, listener);
        running->addChild(detail);
        return detail;
    }
};

}  // namespace

// The side is in design units; the test multiplies it by the layout scale before comparing.
struct SizeCase {
    int drawType;
    float side;
};

// Joins the fixture with googletest's parameter interface, so each SizeCase runs as a separate
// test with its own set-up.
class ProductImageSizeTest : public ProductViewsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ProductImageSizeTest, EachDrawTypeHasItsSizeOnTheWindowBackground) {
    const SizeCase c = GetParam();
    auto view = ProductImageView::createProductImageFromId(4, c.drawType);
    ASSERT_NE(view, nullptr);
    const float s = ViewHelper::layoutScale();
    EXPECT_EQ(view->getProductId(), 4);
    EXPECT_EQ(view->getContentSize(), engine::Size(c.side * s, c.side * s));
    // The view hangs from its upper left corner, which matters to anyone who places it by its
    // centre.
    EXPECT_EQ(view->getAnchorPoint(), engine::Vec2(0, 1));
    engine::Sprite* picture = view->getPicture();
    EXPECT_EQ(picturePath(view), "Images/products/product4.png");
    EXPECT_EQ(picture->boundingBox().size, engine::Size(c.side * s, c.side * s));
    EXPECT_EQ(picture->getPosition(), engine::Vec2(0, c.side * s));
    auto* window = dynamic_cast<engine::Sprite*>(view->getChildByTag(ProductImageView::kBackgroundTag));
    ASSERT_NE(window, nullptr);
    // The window background is 1.3 times the side, for example 182 design units for a side of 140,
    // and is centred on the view, so it sticks out evenly by 21 on each side. The tolerance
    // absorbs float rounding.
    EXPECT_NEAR(window->boundingBox().size.width, 1.3f * c.side * s, 0.01f);
    EXPECT_EQ(window->getPosition(), engine::Vec2(c.side * s / 2, c.side * s / 2));
}

INSTANTIATE_TEST_SUITE_P(DrawTypes, ProductImageSizeTest,
                         ::testing::Values(SizeCase{0, 140}, SizeCase{2, 60}, SizeCase{3, 54}, SizeCase{6, 50}));

// Id 0 has two pictures: a view created with 0 shows the dummy, while a view redrawn to 0 shows
// the question mark. The same view goes 0, 6, 0 to prove both.
TEST_F(ProductViewsTest, NoProductShowsTheDummyAndRedrawingZeroTheQuestionMark) {
    auto view = ProductImageView::createProductImageFromId(0, 3);
    EXPECT_EQ(view->getProductId(), 0);
    EXPECT_EQ(picturePath(view), "Images/products/product_dummy.png");
    view->reDrawProductImage(6);
    EXPECT_EQ(view->getProductId(), 6);
    EXPECT_EQ(picturePath(view), "Images/products/product6.png");
    view->reDrawProductImage(0);
    EXPECT_EQ(picturePath(view), "Images/util/common_hatena.png");
    const float s = ViewHelper::layoutScale();
    // Draw type 3 was given at creation, and its side of 54 still holds after two redraws with
    // other pictures.
    EXPECT_EQ(view->getPicture()->boundingBox().size, engine::Size(54 * s, 54 * s));
    view->setProductColor({80, 80, 80});
    EXPECT_EQ(view->getPicture()->getColor(), engine::Color3B(80, 80, 80));
}

TEST_F(ProductViewsTest, AMissingPictureLeavesNoStaleProductInAReusedView) {
    auto view = ProductImageView::createProductImageFromId(2, 6);
    // The capture has to be in place before the redraw, because that is the call that reports the
    // missing file.
    engine::LogCapture log;
    view->reDrawProductImage(555);
    EXPECT_EQ(view->getProductId(), 555);
    // A null texture proves that product 2's picture is gone, although the view already carries
    // the new id 555.
    EXPECT_EQ(view->getPicture()->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("product555.png"));
}

TEST_F(ProductViewsTest, DetailShowsNameExpAndOnlyTheNeededMaterials) {
    auto detail = openDetail(2, nullptr);  // 0+2+0+1, 60 Exp
    const float s = ViewHelper::layoutScale();
    const float y = 300;  // a 2:3 screen
    auto* name = dynamic_cast<engine::LabelTTF*>(detail->getChildByTag(ProductDetailView::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "放課後ギター");
    EXPECT_EQ(name->getPosition(), engine::Vec2(160 * s, (y - 27) * s));
    auto* exp = dynamic_cast<engine::LabelBMFont*>(detail->getChildByTag(ProductDetailView::kExpTag));
    EXPECT_EQ(exp->getString(), "60 Exp");
    EXPECT_EQ(exp->getColor(), engine::Color3B(255, 180, 180));
    auto* description = dynamic_cast<engine::LabelTTF*>(detail->getChildByTag(ProductDetailView::kDescriptionTag));
    EXPECT_EQ(description->getString(), "夕暮れの教室に響く\n軽やかなギターの曲。");
    EXPECT_EQ(description->getAnchorPoint(), engine::Vec2(0.5f, 1));

    // The recipe needs none of types 1 and 3, so no icon node exists for them at all, rather than
    // a hidden one.
    EXPECT_EQ(detail->getChildByTag(ProductDetailView::kMaterialIconTagBase + 1), nullptr);
    EXPECT_EQ(detail->getChildByTag(ProductDetailView::kMaterialIconTagBase + 3), nullptr);
    auto* guitar = dynamic_cast<MaterialTypeIcon*>(detail->getChildByTag(ProductDetailView::kMaterialIconTagBase + 2));
    auto* bass = dynamic_cast<MaterialTypeIcon*>(detail->getChildByTag(ProductDetailView::kMaterialIconTagBase + 4));
    ASSERT_NE(guitar, nullptr);
    ASSERT_NE(bass, nullptr);
    EXPECT_EQ(guitar->getIconType(), MaterialTypeIcon::kIconTypeProductDetail);
    // Icons are packed from the left, 48 units apart, by their place among the needed types. Type
    // 4 is the second one needed, so it stands at 80 + 48 = 128 and leaves no gap for type 3.
    EXPECT_EQ(guitar->getPosition(), engine::Vec2(80 * s, (y - 57) * s));
    EXPECT_EQ(bass->getPosition(), engine::Vec2(128 * s, (y - 57) * s));
    auto amount = [&](int type) {
        return dynamic_cast<engine::LabelBMFont*>(detail->getChildByTag(ProductDetailView::kMaterialAmountTagBase + type));
    };
    EXPECT_EQ(amount(2)->getString(), "x2");
    EXPECT_EQ(amount(4)->getString(), "x1");
    // The amount sits 33 right of its icon and 15 below it: 128 + 33 = 161, and 57 + 15 = 72.
    EXPECT_EQ(amount(4)->getPosition(), engine::Vec2(161 * s, (y - 72) * s));

    auto* picture = dynamic_cast<ProductImageView*>(detail->getChildByTag(ProductDetailView::kPictureTag));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getDrawType(), 0);
    // The picture is anchored at its upper left corner, so its centre is worked out from the
    // bounding box. With draw type 0 the side is 140, which puts the left edge at 90 and the
    // centre at 160.
    engine::Rect box = picture->boundingBox();
    EXPECT_EQ(box.minX() + box.size.width / 2, 160 * s);
    EXPECT_EQ(box.minY() + box.size.height / 2, (y + 75) * s);
}

TEST_F(ProductViewsTest, TheOpenPageSwallowsEveryTouchUntilClosed) {
    TouchCounter below;
    // Registered before the page opens, so the page must be asked ahead of an older delegate to
    // keep the touch from it.
    director().touchDispatcher().addTargetedDelegate(&below, 0, true);
    auto detail = openDetail(1, nullptr);
    tapPixel({10, 10});
    EXPECT_EQ(below.began, 0);
    detail->onCloseProductDetailView();
    // The same pixel is tapped again, so the closing is the one thing that can account for the
    // change from 0 to 1.
    tapPixel({10, 10});
    EXPECT_EQ(below.began, 1);
    // The counter is a local object, so its registration has to end before the test returns.
    director().touchDispatcher().removeDelegate(&below);
}

TEST_F(ProductViewsTest, ClosingWithAListenerLeavesRemovalToItWithoutOneTheViewGoes) {
    CloseRecorder listener;
    auto kept = openDetail(1, &listener);
    // The tag names the menu; the item that takes the tap is its first child.
    tapNode(kept->getChildByTag(ProductDetailView::kCloseButtonTag)->getChildren().front());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"onCloseProductDetailView"}));
    // With a listener the page just reports the closing and stays in place until the listener's
    // owner removes it.
    EXPECT_NE(kept->getParent(), nullptr);
    EXPECT_EQ(played("Sounds/se_button.mp3"), 1);

    auto alone = openDetail(1, nullptr);
    alone->onCloseProductDetailView();
    EXPECT_EQ(alone->getParent(), nullptr);
    // Removing itself must also end its touch registration, or the detached page would go on
    // taking touches.
    EXPECT_FALSE(director().touchDispatcher().isRegistered(alone.get()));
}

TEST_F(ProductViewsTest, AnUnknownProductStillGivesAPageThatCloses) {
    engine::LogCapture log;
    CloseRecorder listener;
    auto detail = openDetail(404, &listener);
    ASSERT_NE(detail, nullptr);
    // The unknown id is reported in the log, yet the page is built and its closing event still
    // arrives, so the listener is never left waiting.
    EXPECT_TRUE(log.contains("404"));
    detail->onCloseProductDetailView();
    EXPECT_EQ(listener.events.size(), 1u);
}
