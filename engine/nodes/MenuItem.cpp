/*
 * A touchable rectangle with a call-back; it does its own hit test, while the owner decides when
 * to activate it.
 */
#include "engine/nodes/MenuItem.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    RefPtr<MenuItem> item(new MenuItem());
    if (!item->init()) return nullptr;
    item->callback_ = std::move(callback);
    return item;
}

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<Node> hold(this);  // the call-back may remove the item
    // The copy keeps the running function intact if the stored one is replaced during the call.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    // Testing in node space makes the item's rotation and scale count.
    Vec2 local = convertToNodeSpace(world);
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

}  // namespace engine
