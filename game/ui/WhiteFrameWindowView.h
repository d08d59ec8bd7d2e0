#pragma once
// The translucent white band with a ruled line above and below that every
// message window sits on: 320 x "sizeY" design units (default 300), white
// at "opacity" (default 0.8). Placed by its users with anchor (0.5, 0.5).
#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"

class WhiteFrameWindowView : public AlphaLayer {
public:
    static constexpr int kDefaultSizeY = 300;
    static constexpr float kDefaultOpacity = 0.8f;

    // `param` may be nothing, or a dictionary missing either key.
    static engine::RefPtr<WhiteFrameWindowView> createWithParam(const engine::Value& param);
    bool initWithParam(const engine::Value& param);

    int getSizeY() const { return sizeY_; }
    float getFillOpacity() const { return fillOpacity_; }

protected:
    WhiteFrameWindowView() = default;

private:
    int sizeY_ = kDefaultSizeY;
    float fillOpacity_ = kDefaultOpacity;
};
