#pragma once
// A plate of the field: a free place for one product. Created with the
// record {"timeStamp": "%u" text, "targetIndex": plate slot, "parent": the
// field}. Content 30 x 30 design units around its centre; the field places
// it by its top left. Putting a product on it fades the plate out and
// takes it off the field.
#include <cstdint>

#include "engine/base/Value.h"
#include "engine/scene/Scene.h"

class CharaFeedView : public engine::Layer {
public:
    static constexpr int kPlateImageTag = 10024;
    static constexpr const char* kPlateImage = "Images/common/feed_plate.png";

    static engine::RefPtr<CharaFeedView> createWithParam(const engine::Value& record);

    // Takes the product: fades out over 0.2 s, then leaves its parent.
    void onPutProduct(int productId);
    void onDisappear();

    int getTargetIndex() const { return targetIndex_; }
    std::uint32_t getTimeStamp() const { return timeStamp_; }
    int getProductId() const { return productId_; }
    bool isFree() const { return productId_ == 0; }

protected:
    CharaFeedView() = default;
    bool initWithParam(const engine::Value& record);

private:
    int targetIndex_ = 0;
    std::uint32_t timeStamp_ = 0;
    int productId_ = 0;
    engine::Ref* parent_ = nullptr;  // the field; never owned
};
