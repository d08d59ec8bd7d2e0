#pragma once
// The eating effect: the product's picture swells to ten times its size
// while it fades in and out over the middle of the field, then the view
// removes itself (0.7 s). Created with the record {"magicId": product id}
// and the field as its callback.
#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"
#include "ui/PelkaCallBack.h"

class MagicEffectBaseView : public AlphaLayer {
public:
    static constexpr int kPictureTag = 10024;

    static engine::RefPtr<MagicEffectBaseView> createWithParamParent(const engine::Value& record,
                                                                     PelkaCallBack* callBack);
    void onFrameCallBack() {}
    void onDisappear();
    int getMagicId() const { return magicId_; }

protected:
    MagicEffectBaseView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* callBack);

private:
    int magicId_ = 0;
    PelkaCallBack* callBack_ = nullptr;
};
