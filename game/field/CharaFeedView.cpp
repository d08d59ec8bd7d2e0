/*
 * Builds a small plate node that carries its slot index and time stamp for the field, and once a
 * product is put on it, turns no longer free at once and then fades away before leaving its
 * parent.
 */
#include "field/CharaFeedView.h"

#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

RefPtr<CharaFeedView> CharaFeedView::createWithParam(const Value& record) {
    RefPtr<CharaFeedView> view(new CharaFeedView());
    return view->initWithParam(record) ? view : nullptr;
}

bool CharaFeedView::initWithParam(const Value& record) {
    if (!engine::Layer::init()) return false;
    targetIndex_ = record.get("targetIndex").asInt(0);
    timeStamp_ = TextNumber::toUnsigned(record.get("timeStamp").asString());
    parent_ = record.get("parent").asObject();
    productId_ = 0;

    ignoreAnchorPointForPosition(false);
    ViewHelper::setContentSize(this, 30, 30);
    setAnchorPoint({0.5f, 0.5f});
    RefPtr<engine::Sprite> plate = engine::Sprite::create(kPlateImage);
    ViewHelper::setScale(plate, 30, 30);
    ViewHelper::setCenterAsHalfAnchor(plate, 15, 15);
    addChild(plate, 0, kPlateImageTag);
    return true;
}

// The product id is stored before the fade starts, so isFree() turns false right away and
// GameScene's count of free plates leaves out a plate that is still fading.
void CharaFeedView::onPutProduct(int productId) {
    productId_ = productId;
    engine::Node* plate = getChildByTag(kPlateImageTag);
    if (!plate) {
        onDisappear();
        return;
    }
    plate->runAction(engine::Sequence::create(
        {engine::FadeTo::create(0.2, 0), engine::CallFunc::create([this] { onDisappear(); })}));
}

void CharaFeedView::onDisappear() {
    // The parent may hold the last reference, so this one keeps the object alive until the call
    // returns.
    RefPtr<CharaFeedView> hold(this);
    removeFromParent();
}
