#pragma once
// A product's picture at one of the fixed sizes of the views that show
// products, optionally on the window background. Built from a parameter
// record {"productInfo": product row (optional), "drawType": integer}.
//
// Children: the window background (draw types with one) and the picture
// (kPictureTag). Content size = the picture size; anchor (0, 1), counting,
// so the view is placed by its top-left corner like every view.
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"

namespace engine {
class Sprite;
}

class ProductImageView : public AlphaLayer {
public:
    static constexpr int kPictureTag = 10024;
    static constexpr int kBackgroundTag = 10025;

    static constexpr int kDrawTypeDetail = 0;       // 140 x 140, product detail
    static constexpr int kDrawTypeDictionary = 2;   // 60 x 60, card dictionary
    static constexpr int kDrawTypeProductCell = 3;  // 54 x 54, product table cell of the field
    static constexpr int kDrawTypeScoreBook = 6;    // 50 x 50, score book cell

    static constexpr const char* kWindowBackground = "Images/common/common_bg_window.png";
    static constexpr const char* kDummyPicture = "Images/products/product_dummy.png";
    static constexpr const char* kUnknownPicture = "Images/util/common_hatena.png";

    // "Images/products/product%d.png".
    static std::string productImagePath(int productId);
    // The picture size of a draw type in design units; an unknown draw type
    // gets the detail size.
    static engine::Size pictureSizeOf(int drawType);

    static engine::RefPtr<ProductImageView> createWithParam(const engine::Value& record);
    // The record of `id` (its product row when id is not 0) and `drawType`.
    static engine::RefPtr<ProductImageView> createProductImageFromId(int id, int drawType);

    // Shows another product in the same view (reused table cells): its
    // picture, or the question mark for id 0.
    void reDrawProductImage(int id);
    // Tints the picture.
    void setProductColor(engine::Color3B colour);

    int getDrawType() const { return drawType_; }
    int getProductId() const { return productId_; }
    engine::Size getPictureSize() const { return pictureSize_; }
    engine::Sprite* getPicture() const;

protected:
    ProductImageView() = default;
    bool initWithParam(const engine::Value& record);

private:
    void fitPicture(engine::Sprite* picture);

    std::int32_t drawType_ = 0;
    std::int32_t productId_ = 0;
    engine::Size pictureSize_;
};
