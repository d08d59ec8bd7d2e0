/*
 * Plays a one-shot effect with a single sprite and no frame updates. initWithParamParent starts an
 * action sequence on the picture whose last step calls onDisappear, which takes the view out of
 * its parent.
 */
#include "field/MagicEffectBaseView.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;

RefPtr<MagicEffectBaseView> MagicEffectBaseView::createWithParamParent(const engine::Value& record,
                                                                       PelkaCallBack* callBack) {
    RefPtr<MagicEffectBaseView> view(new MagicEffectBaseView());
    return view->initWithParamParent(record, callBack) ? view : nullptr;
}

bool MagicEffectBaseView::initWithParamParent(const engine::Value& record, PelkaCallBack* callBack) {
    if (!AlphaLayer::init()) return false;
    callBack_ = callBack;
    magicId_ = record.get("magicId").asInt(0);
    auto picture = engine::Sprite::create("Images/products/product" + std::to_string(magicId_) + ".png");
    ViewHelper::setScale(picture, 100, 100);
    ViewHelper::setCenterAsHalfAnchor(picture, 160, 300);
    picture->setOpacity(0);
    addChild(picture, 0, kPictureTag);
    // The spawn ends with its longer branch: the fades take 0.2 + 0.5 = 0.7 s, the scaling 0.5 s.
    // ScaleBy multiplies the scale set above, so it must start after setScale.
    picture->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleBy::create(0.5, 10),
                                engine::Sequence::create({engine::FadeTo::create(0.2, 255), engine::FadeTo::create(0.5, 0)})}),
         engine::CallFunc::create([this] { onDisappear(); })}));
    return true;
}

void MagicEffectBaseView::onDisappear() {
    // The parent may own the last reference, so hold keeps the view alive until this call returns.
    RefPtr<MagicEffectBaseView> hold(this);
    removeFromParent();
}
