/*
 * Shows one product picture on a window background, sized by draw type. Creation by id packs the
 * product row and draw type into a record, and the init method builds both sprites from it.
 * Redrawing keeps the sprites and swaps only the picture's texture, so pictureSize_, fixed at
 * init, serves each later fit as well.
 */
#include "creation/ProductImageView.h"

#include "core/PelkaGlobalData.h"
#include "core/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Graphics.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
// The window is 1.3 times the picture and shares its centre: for 140 x 140 it is 182 x 182 and
// stands out 21 units on each side.
constexpr float kBackgroundFactor = 1.3f;
}

std::string ProductImageView::productImagePath(int productId) {
    return "Images/products/product" + TextNumber::fromInt(productId) + ".png";
}

engine::Size ProductImageView::pictureSizeOf(int drawType) {
    switch (drawType) {
        case kDrawTypeDetail: return {140, 140};
        case kDrawTypeDictionary: return {60, 60};
        case kDrawTypeProductCell: return {54, 54};
        case kDrawTypeScoreBook: return {50, 50};
        default: return {140, 140};
    }
}

RefPtr<ProductImageView> ProductImageView::createWithParam(const Value& record) {
    RefPtr<ProductImageView> view(new ProductImageView());
    return view->initWithParam(record) ? view : nullptr;
}

RefPtr<ProductImageView> ProductImageView::createProductImageFromId(int id, int drawType) {
    Value record = Value::dictionary();
    // Id 0 means no product and is not looked up or logged. An id without a row is logged; both
    // leave "productInfo" out, which leads to the dummy picture.
    if (id != 0) {
        Value row = PelkaGlobalData::getProductInfoFromId(id);
        if (row.isArray()) {
            record.set("productInfo", row);
        } else {
            engine::log("ProductImageView: no product row for id %d", id);
        }
    }
    record.set("drawType", drawType);
    return createWithParam(record);
}

bool ProductImageView::initWithParam(const Value& record) {
    if (!AlphaLayer::init()) return false;
    const Value& row = record.get("productInfo");
    bool hasRow = row.isArray() && row.size() > 0;
    // The id comes from column 0 of the row, not from the caller, so a failed lookup leaves
    // getProductId() at 0. An empty array counts as no row.
    productId_ = hasRow ? TextNumber::toInt(row.at(0).asString()) : 0;
    drawType_ = record.get("drawType").asInt(kDrawTypeDetail);
    // This switch only logs. An unknown type such as 5 stays in drawType_, while its size becomes
    // 140 x 140.
    switch (drawType_) {
        case kDrawTypeDetail:
        case kDrawTypeDictionary:
        case kDrawTypeProductCell:
        case kDrawTypeScoreBook: break;
        default: engine::log("ProductImageView: draw type %d unknown; drawn like type 0", drawType_);
    }
    pictureSize_ = pictureSizeOf(drawType_);
    const float w = pictureSize_.width, h = pictureSize_.height;
    ViewHelper::setContentSize(this, w, h);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0, 1});

    // Every draw type in use sits on the window background.
    RefPtr<engine::Sprite> window = engine::Sprite::create(kWindowBackground);
    ViewHelper::setScale(window, w * kBackgroundFactor, h * kBackgroundFactor);
    ViewHelper::setCenterAsHalfAnchor(window, w / 2, h / 2);
    addChild(window, 0, kBackgroundTag);

    RefPtr<engine::Sprite> picture = engine::Sprite::create(hasRow ? productImagePath(productId_) : kDummyPicture);
    fitPicture(picture);
    addChild(picture, 1, kPictureTag);
    return true;
}

// Has to run again after each texture change, since the scale that gives the fixed size depends on
// the image.
void ProductImageView::fitPicture(engine::Sprite* picture) {
    ViewHelper::setScale(picture, pictureSize_.width, pictureSize_.height);
    ViewHelper::setSizeOriginFit(picture, pictureSize_);
}

engine::Sprite* ProductImageView::getPicture() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kPictureTag));
}

// The id is not checked against the product table; the path is built straight from it. Without a
// picture child, productId_ stays unchanged too.
void ProductImageView::reDrawProductImage(int id) {
    engine::Sprite* picture = getPicture();
    if (!picture) return;
    productId_ = id;
    // A missing picture leaves the sprite empty rather than showing the
    // product the reused cell had before.
    RefPtr<engine::Texture> texture =
        engine::Graphics::textureCache().addImage(id != 0 ? productImagePath(id) : kUnknownPicture);
    picture->setTexture(texture.get());
    fitPicture(picture);
}

// Redrawing sets no colour, so a reused cell that tints some products must set the colour for each
// one.
void ProductImageView::setProductColor(engine::Color3B colour) {
    if (engine::Sprite* picture = getPicture()) picture->setColor(colour);
}
